#include "payments/transfer_form_printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/empty_values.h"
#include "payments/fake_printer.h"
#include "payments/printer_context.h"
#include "payments/transfer_form_dialog.h"
#include "platform/window_messages.h"
#include "recipients/recipient_sources.h"
#include "store/account_collection.h"
#include "store/adr_record.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "support/counting_beeper.h"
#include "support/golden_file.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace payments {
namespace {

using paymentstest::FakePrinterSystem;

constexpr base::TDate kDate{24, 12, 1996};

// A purpose of 58 characters: the second purpose line holds one character.
const std::string kPurpose58 = "Rechnung 4711 vom 01.12.1996 Kundennummer 0815 Dank Ihnen!";

TransferFormData SampleForm() {
  TransferFormData data;
  data.SenderBank = "Stadtsparkasse Musterstadt Hauptstelle am Markt";
  data.SenderBankCode = 37050198.0;
  data.Date = kDate;
  data.RecipientName = "Elektro Müller GmbH & Co. KG";
  data.RecipientAccount = 1234567897.0;
  data.RecipientBankCode = 20010020.0;
  data.RecipientBank = "Postbank Hamburg";
  data.Amount = 1234.5;
  data.Purpose = kPurpose58;
  data.SenderName = "Erika Mustermann";
  data.SenderAccount = 987654.0;
  return data;
}

std::string Mm(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

class TransferFormPrintingTest : public ::testing::Test {
protected:
  TransferFormPrintingTest() {
    m_system.ChooseLaser();
    store::TDatabaseOptions options;
    options.directory = m_dir.Path();
    options.createMissingTables = true;
    store::TStartupReport report;
    m_database = store::TDatabase::Start(options, &report);
    if (m_database) {
      m_recipients.emplace(
          recipients::RecipientSources{&m_database->Adr(), &m_database->Blz(), &m_accounts});
      EXPECT_TRUE(m_database->Buch().Acquire());
    }
    store::Account giro;
    giro.Name = "Girokonto";
    giro.BankName = "Stadtsparkasse Musterstadt";
    giro.BankCode = 37050198.0;
    giro.AccountNo = 987654.0;
    giro.Kind = store::AccountKind::Current;
    m_accounts.AddAccount(giro);
    store::Account savings = giro;
    savings.Name = "Sparbuch";
    savings.BankName = "Volksbank Musterstadt";
    savings.BankCode = 10010010.0;
    savings.AccountNo = 5555.0;
    m_accounts.AddAccount(savings);
  }
  ~TransferFormPrintingTest() override {
    if (Printer().Dc() != nullptr) Printer().EndPrintJob();
    if (m_database) m_database->Buch().Release();
    platform::UnpinTime();
  }
  void SetUp() override { ASSERT_NE(m_database, nullptr); }

  TransferFormSources Sources() {
    return {&m_database->Buch(), &m_accounts, "Erika Mustermann", &Printer(), &m_settings};
  }

  std::int32_t AddRecipient(const std::string& name, double code, double number) {
    EXPECT_TRUE(m_database->Adr().Acquire());
    store::TAdrRecord r;
    r.BEZEICHNER = name.substr(0, 8);
    r.NAME = name;
    r.BANKNAME = "Postbank Hamburg";
    r.BLZ = code;
    r.KONTONR = number;
    const std::int32_t key = m_database->Adr().AppendWithNewKey(r);
    m_database->Adr().Release();
    return key;
  }

  std::int32_t Book(std::int32_t recipient, double amount, std::string text,
                    std::uint8_t recipientKind = 1) {
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = 0;
    b.DATUM = kDate;
    b.BETRAG = amount;
    b.BUCHTEXT = std::move(text);
    b.EMPFTYPE = recipientKind;
    b.EMPFAENGER = recipient;
    b.AKTION = 3;
    return m_database->Buch().AppendWithNewKey(b);
  }

  // The page as the golden files show it: before each field a note with its name and
  // its paper position in millimetres, then what the printer context drew for it.
  std::string RecordPage(const TransferFormData& data) {
    EXPECT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, false));
    Printer().SelectNormalFont();
    for (const TransferFormField& field : TransferFormPage(m_settings, data)) {
      std::string note = "-- " + field.name + " at " + Mm(field.x) + " " + Mm(field.y) + " mm";
      if (field.width > 0.0) note += ", box " + Mm(field.width) + " x " + Mm(field.height) + " mm";
      m_system.dc.Note(note + " --");
      PrintTransferFormField(Printer(), field);
    }
    EXPECT_TRUE(Printer().EndPrintJob());
    return m_system.dc.Text();
  }

  int Count(const std::string& prefix) const {
    const auto& lines = m_system.dc.Lines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }

  void ExpectSettingsDialog(int answer = platform::IDOK) {
    m_responder.ExpectDialog(kTransferFormDialogResource, answer);
  }

  testsupport::TempDataDir m_dir;
  testsupport::CountingBeeper m_beeps;
  FakePrinterSystem m_system;
  store::AccountCollection m_accounts;
  std::unique_ptr<store::TDatabase> m_database;
  std::optional<recipients::ScopedRecipientSources> m_recipients;
  TransferFormSettings m_settings;
  testsupport::ScriptedResponder m_responder;
};

TEST_F(TransferFormPrintingTest, AnA4SheetCarriesTwoFormsAndTheReceiptStrip) {
  const std::string page = RecordPage(SampleForm());
  EXPECT_MATCHES_GOLDEN("payments", "transfer_form_a4.draw.golden", page);
}

TEST_F(TransferFormPrintingTest, AnA6FormLiesAtTheContinuousOrigin) {
  m_settings.Endless = true;
  m_settings.EndlessX = 20.0;
  m_settings.EndlessY = 10.0;
  TransferFormData data = SampleForm();
  data.Purpose = "Miete Januar";
  const std::string page = RecordPage(data);
  EXPECT_MATCHES_GOLDEN("payments", "transfer_form_a6.draw.golden", page);
}

TEST_F(TransferFormPrintingTest, AmountsAndPurposeLinesAsTheFormWritesThem) {
  TransferFormData data = SampleForm();
  const std::vector<TransferFormField> page = TransferFormPage(m_settings, data);
  const auto text = [&](const std::string& name) {
    for (const TransferFormField& f : page) {
      if (f.name == name) return f.text;
    }
    return std::string("<none>");
  };
  for (const char* amount :
       {"upper.Amount", "upper.SenderAmount", "lower.Amount", "strip.Amount"}) {
    EXPECT_EQ(text(amount), "1.234,50") << amount;
  }
  EXPECT_EQ(text("upper.Date"), "<none>");
  EXPECT_EQ(text("lower.Date"), "24.12.1996");
  EXPECT_EQ(text("upper.Purpose1"), kPurpose58.substr(0, 57));
  EXPECT_EQ(text("upper.Purpose2"), "!");
  data.Purpose = kPurpose58.substr(0, 57);
  EXPECT_EQ(std::ranges::count_if(
                TransferFormPage(m_settings, data),
                [](const TransferFormField& f) { return f.name.ends_with(".Purpose2"); }),
            0);
  // Characters, not bytes: 57 umlauts fill one line.
  EXPECT_EQ(FormCharacters(std::string(60, 'x').replace(0, 2, "ä"), 0, 3), "äxx");
}

TEST_F(TransferFormPrintingTest, FormsThatCannotCarryTheirDataAreRefused) {
  struct Case {
    const char* name;
    void (*change)(TransferFormData&);
    const char* fault;
  };
  const Case cases[] = {
      {"fits", [](TransferFormData&) {}, ""},
      {"no bank code", [](TransferFormData& d) { d.RecipientBankCode = 0.0; },
       "Beim Empfänger fehlt die Bankleitzahl oder die Kontonummer."},
      {"no account", [](TransferFormData& d) { d.RecipientAccount = base::EmptyDouble; },
       "Beim Empfänger fehlt die Bankleitzahl oder die Kontonummer."},
      {"largest amount", [](TransferFormData& d) { d.Amount = 9999999.99; }, ""},
      {"amount too wide", [](TransferFormData& d) { d.Amount = 10000000.0; },
       "Der Betrag 10.000.000,00 paßt nicht in das Betragsfeld des Formulars (höchstens "
       "9.999.999,99)."},
      {"114 characters", [](TransferFormData& d) { d.Purpose = std::string(114, 'a'); }, ""},
      {"115 characters", [](TransferFormData& d) { d.Purpose = std::string(115, 'a'); },
       "Der Buchungstext ist länger als die zwei Zeilen des Verwendungszwecks (114 Zeichen)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferFormData data = SampleForm();
    c.change(data);
    EXPECT_EQ(TransferFormFault(data), c.fault);
  }
}

TEST_F(TransferFormPrintingTest, EachBookingGetsAPageWithItsRecipientAndAllArePrinted) {
  const std::int32_t mueller = AddRecipient("Elektro Müller", 20010020.0, 1234567897.0);
  const std::int32_t first = Book(mueller, -1234.5, "Rechnung 4711");
  const std::int32_t second = Book(mueller, -20.0, "Rechnung 4712");
  // A transfer to the own savings account: its bank data and the owner's name.
  const std::int32_t third = Book(1, -300.0, "Sparen", 0);
  ExpectSettingsDialog();
  const std::vector<std::int32_t> printed =
      PrintTransferForms(Sources(), platform::kNoWindow, {first, second, third});
  EXPECT_EQ(printed, (std::vector<std::int32_t>{first, second, third}));
  EXPECT_EQ(Count("EndPage"), 3);
  EXPECT_EQ(Count("EndDoc"), 1);
  const std::string text = m_system.dc.Text();
  for (const char* shown : {"\"Elektro Müller\"", "\"1.234,50\"", "\"20,00\"", "\"Sparen\"",
                            "\"5555\"", "\"10010010\"", "\"Erika Mustermann\""}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
  std::size_t dates = 0;
  for (std::size_t at = text.find("\"24.12.1996\""); at != std::string::npos;
       at = text.find("\"24.12.1996\"", at + 1)) {
    ++dates;
  }
  EXPECT_EQ(dates, 3u);  // one per page: the lower form's
}

TEST_F(TransferFormPrintingTest, ACancelledOrFailedPrintoutPrintsNoneAndRetryStartsAgain) {
  const std::int32_t mueller = AddRecipient("Elektro Müller", 20010020.0, 1234567897.0);
  const std::vector<std::int32_t> entries = {Book(mueller, -1.0, "a"), Book(mueller, -2.0, "b"),
                                             Book(mueller, -3.0, "c")};
  // Cancel in the settings dialog: nothing is printed, nothing asked.
  const int devices = m_system.devicesMade;
  ExpectSettingsDialog(platform::IDCANCEL);
  EXPECT_TRUE(PrintTransferForms(Sources(), platform::kNoWindow, entries).empty());
  EXPECT_EQ(m_system.devicesMade, devices);

  // The second page fails: the question, Cancel, and no booking counts as printed.
  m_system.failPage = 2;
  ExpectSettingsDialog();
  m_responder.ExpectBox(kPrintErrorCaption, kPrintAbortedText, platform::IDCANCEL);
  EXPECT_TRUE(PrintTransferForms(Sources(), platform::kNoWindow, entries).empty());

  // Retry starts again with the dialog and prints the whole list; this time it works.
  ExpectSettingsDialog();
  m_responder.ExpectBox(kPrintErrorCaption, kPrintAbortedText, platform::IDRETRY);
  m_responder.ExpectDialog(kTransferFormDialogResource, platform::IDOK,
                           [this](platform::DialogRequest&) { m_system.failPage = 0; });
  m_system.dc.Clear();
  EXPECT_EQ(PrintTransferForms(Sources(), platform::kNoWindow, entries), entries);
  EXPECT_EQ(Count("AbortDoc"), 1);
  EXPECT_EQ(Count("EndDoc"), 1);

  // Cancel in the abort dialog between two pages: nothing counts as printed.
  int opened = 0;
  SetAbortDialogMaker([&opened](platform::WindowHandle) {
    return std::make_unique<paymentstest::CancellingAbortDialog>(1, &opened);
  });
  ExpectSettingsDialog();
  m_responder.ExpectBox(kPrintErrorCaption, kPrintAbortedText, platform::IDCANCEL);
  EXPECT_TRUE(PrintTransferForms(Sources(), platform::kNoWindow, entries).empty());
  EXPECT_EQ(opened, 1);
}

TEST_F(TransferFormPrintingTest, NoPrinterOrAMissingBookingEndsTheAttemptWithItsMessage) {
  const std::int32_t mueller = AddRecipient("Elektro Müller", 20010020.0, 1234567897.0);
  const std::int32_t booking = Book(mueller, -1.0, "a");
  m_system.reachable = false;
  Printer().ChoosePrinter({"Laser 4", "LASDRV", "LPT1:"});
  ExpectSettingsDialog();
  m_responder.ExpectBox(kPrintErrorCaption, kNoPrinterText);
  m_responder.ExpectBox(kPrintErrorCaption, kPrintAbortedText, platform::IDCANCEL);
  EXPECT_TRUE(PrintTransferForms(Sources(), platform::kNoWindow, {booking}).empty());

  m_system.reachable = true;
  Printer().ChoosePrinter({"Laser 4", "LASDRV", "LPT1:"});
  const int devices = m_system.devicesMade;
  ExpectSettingsDialog();
  m_responder.ExpectBox(kErrorCaption, kBookingMissingText);
  m_responder.ExpectBox(kPrintErrorCaption, kPrintAbortedText, platform::IDCANCEL);
  EXPECT_TRUE(PrintTransferForms(Sources(), platform::kNoWindow, {booking, 999}).empty());
  EXPECT_EQ(m_system.devicesMade, devices);  // no job begun
}

TEST_F(TransferFormPrintingTest, AMissingOwnAccountAsRecipientIsToldAndLeavesTheFieldsEmpty) {
  const std::int32_t booking = Book(7, -10.0, "an ein Konto, das es nicht gibt", 0);
  m_responder.ExpectBox(kErrorCaption, kRecipientAccountMissingText);
  const std::optional<TransferFormData> data =
      GatherTransferFormData(Sources(), booking, platform::kNoWindow);
  ASSERT_TRUE(data.has_value());  // the booking and its account exist
  EXPECT_EQ(data->RecipientName, "");
  EXPECT_EQ(data->RecipientBankCode, 0.0);
  EXPECT_EQ(data->SenderBank, "Stadtsparkasse Musterstadt");
  EXPECT_EQ(data->Amount, 10.0);
  EXPECT_EQ(TransferFormFault(*data),
            "Beim Empfänger fehlt die Bankleitzahl oder die Kontonummer.");
}

TEST_F(TransferFormPrintingTest, ABookingThatDoesNotFitIsLeftOutAndTheOthersPrint) {
  const std::int32_t mueller = AddRecipient("Elektro Müller", 20010020.0, 1234567897.0);
  const std::int32_t noBank = AddRecipient("Ohne Bank", base::EmptyDouble, base::EmptyDouble);
  const std::int32_t good = Book(mueller, -10.0, "gut");
  const std::int32_t bad = Book(noBank, -10.0, "ohne Bankverbindung");
  const std::int32_t wide = Book(mueller, -12345678.0, "zu groß");
  ExpectSettingsDialog();
  m_responder.ExpectBox(kNotOnFormCaption,
                        "Beim Empfänger fehlt die Bankleitzahl oder die Kontonummer.\rDie "
                        "Zahlung an \"Ohne Bank\" vom 24.12.1996 wird nicht gedruckt und bleibt "
                        "fällig.");
  m_responder.ExpectBox(kNotOnFormCaption,
                        "Der Betrag 12.345.678,00 paßt nicht in das Betragsfeld des Formulars "
                        "(höchstens 9.999.999,99).\rDie Zahlung an \"Elektro Müller\" vom "
                        "24.12.1996 wird nicht gedruckt und bleibt fällig.");
  EXPECT_EQ(PrintTransferForms(Sources(), platform::kNoWindow, {good, bad, wide}),
            (std::vector<std::int32_t>{good}));
  EXPECT_EQ(Count("EndPage"), 1);
}

}  // namespace
}  // namespace payments
