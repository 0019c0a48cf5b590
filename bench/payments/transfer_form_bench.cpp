// 1,000 due transfers printed onto transfer forms by PrintTransferForms to the PDF
// printer at 600 dpi, on DIN A4 sheets (two forms and the receipt strip a page) and on
// DIN A6 continuous forms: forms per second, gathering included (each booking, its
// account and its recipient read from the tables). Aim: at least 50 forms a second.
//
// The tables are made once under $TMPDIR/kassiopa-bench-transfer-forms.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "payments/printer_context.h"
#include "payments/transfer_form_dialog.h"
#include "payments/transfer_form_printing.h"
#include "payments/ui/qt_printer_system.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "recipients/recipient_sources.h"
#include "store/account_collection.h"
#include "store/adr_record.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "support/bench_data_set.h"

namespace {

constexpr int kForms = 1000;

void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "payments_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (QGuiApplication::instance() == nullptr) static QGuiApplication application(argc, argv);
}

// The settings dialog answered with OK, every box with its first button.
class OkResponder : public platform::Responder {
public:
  int ShowMessageBox(const platform::MessageBoxRequest&) override { return platform::IDOK; }
  int RunDialog(platform::DialogRequest&) override { return platform::IDOK; }
};

std::filesystem::path DataSet() {
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(ec) / "kassiopa-bench-transfer-forms";
  if (std::filesystem::exists(folder / "FRIST.DB")) return folder;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  std::unique_ptr<store::TDatabase> db = benchsupport::StartBookingDataSet(folder, true);
  db->Adr().Acquire();
  std::vector<std::int32_t> recipients;
  for (int r = 0; r < 20; ++r) {
    store::TAdrRecord a;
    a.BEZEICHNER = "Empf" + std::to_string(r);
    a.NAME = "Handwerksbetrieb Nummer " + std::to_string(r) + " GmbH & Co. KG";
    a.BANKNAME = "Sparkasse KölnBonn";
    a.BLZ = 37050198.0;
    a.KONTONR = 1000000 + r;
    recipients.push_back(db->Adr().AppendWithNewKey(a));
  }
  db->Adr().Release();
  auto& buch = static_cast<store::TBookingStore&>(db->Buch());
  buch.Acquire();
  db->Session().BeginTransaction();
  for (int i = 0; i < kForms; ++i) {
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = 0;
    b.DATUM = {static_cast<std::uint8_t>(1 + i % 28), 3, 1995};
    b.BETRAG = -(100.0 + i);
    b.EMPFTYPE = 1;
    b.EMPFAENGER = recipients[static_cast<std::size_t>(i) % recipients.size()];
    b.BUCHTEXT = "Rechnung " + std::to_string(4000 + i) +
                 " vom 01.03.1995, Kundennummer 0815-4711, Auftrag Badsanierung Erdgeschoss";
    b.AKTION = 3;
    buch.AppendWithNewKey(b);
  }
  db->Session().CommitTransaction();
  buch.Release();
  return folder;
}

void BM_TransferFormsToPdf(benchmark::State& state) {
  EnsureGuiApplication();
  const std::filesystem::path folder = DataSet();
  std::unique_ptr<store::TDatabase> db = benchsupport::StartBookingDataSet(folder, false);
  store::AccountCollection accounts;
  store::Account giro;
  giro.Name = "Girokonto";
  giro.BankName = "Stadtsparkasse Köln";
  giro.BankCode = 37050198.0;
  giro.AccountNo = 987654.0;
  giro.Kind = store::AccountKind::Current;
  accounts.AddAccount(giro);
  recipients::ScopedRecipientSources recipientSources(
      recipients::RecipientSources{&db->Adr(), &db->Blz(), &accounts});
  OkResponder responder;
  platform::ScopedResponder scoped(&responder);

  const std::filesystem::path pdf = folder / "forms.pdf";
  paymentsui::TQtPrinterSystem printers(false);
  printers.SetPdfFileChooser([pdf](const std::filesystem::path&) { return pdf; });
  payments::SetPrinterSystem(&printers);
  payments::Printer().ChoosePrinter(
      {paymentsui::kPdfPrinterName, paymentsui::kPdfDriver, paymentsui::kPdfPort});
  payments::TransferFormSettings settings;
  settings.Endless = state.range(0) != 0;
  db->Buch().Acquire();
  const payments::TransferFormSources sources{&db->Buch(), &accounts, "Erika Mustermann",
                                              &payments::Printer(), &settings};
  std::vector<std::int32_t> entries;
  for (std::int32_t index = 1; index <= kForms; ++index) entries.push_back(index);

  std::int64_t forms = 0;
  for (auto _ : state) {
    const std::vector<std::int32_t> printed =
        payments::PrintTransferForms(sources, platform::kNoWindow, entries);
    if (printed.size() != entries.size()) {
      state.SkipWithError("the forms were not printed");
      break;
    }
    forms += static_cast<std::int64_t>(printed.size());
  }
  state.counters["forms_per_s"] =
      benchmark::Counter(static_cast<double>(forms), benchmark::Counter::kIsRate);
  std::error_code ec;
  state.counters["pdf_KiB"] =
      benchmark::Counter(static_cast<double>(std::filesystem::file_size(pdf, ec)) / 1024);
  db->Buch().Release();
  payments::SetPrinterSystem(nullptr);
}
// 0: DIN A4 sheets, 1: DIN A6 continuous forms.
BENCHMARK(BM_TransferFormsToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
