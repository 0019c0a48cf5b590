// KSGKDATA.DLL: the giro conditions database.
//
//   kassiopa_ordinal_1  shows the conditions in a window of their own and returns when the
//                       user closes it; the program's other windows stay usable meanwhile
//   kassiopa_ordinal_2  brings that window to the front (the program calls it when the
//                       command comes again while entry 1 runs)

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "plugins/giro_conditions/giro_conditions_table.h"

namespace {

// The pointer turns null by itself when the dialog is destroyed, so both entry points can test it
// even after a parent window has taken the dialog down with it.
QPointer<QDialog> g_window;

// The locale is fixed rather than taken from the system, so 4.5 becomes "4,50" on any machine.
QString Amount(double value, int decimals = 2) {
  return QLocale(QLocale::German, QLocale::Germany).toString(value, 'f', decimals);
}

QDialog* MakeWindow() {
  auto* window = new QDialog(QApplication::activeWindow());
  window->setWindowTitle(QStringLiteral("RALO-Girokonten-Konditionen-Datenbank"));
  window->setWindowModality(Qt::NonModal);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(new QLabel(QStringLiteral(
      "Konditionen für private Girokonten, Stand: Dezember 1996 (Beispielangebote)")));
  const auto offers = giroconditions::GiroOffers();
  auto* table = new QTableWidget(static_cast<int>(offers.size()), 7, window);
  table->setObjectName(QStringLiteral("giroTable"));
  table->setHorizontalHeaderLabels({QStringLiteral("Bank"), QStringLiteral("Kontoführung mtl. DM"),
                                    QStringLiteral("je Buchung DM"),
                                    QStringLiteral("Freiposten mtl."),
                                    QStringLiteral("Dispozins %"), QStringLiteral("Guthabenzins %"),
                                    QStringLiteral("ec-Karte jährl. DM")});
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Rows must be filled with sorting off: otherwise setting a cell in the sort column could move
  // the row, and its remaining cells would land in another bank's row.
  table->setSortingEnabled(false);
  int row = 0;
  for (const giroconditions::GiroOffer& offer : offers) {
    const QString cells[] = {QString::fromUtf8(offer.bank), Amount(offer.monthlyFee),
                             Amount(offer.postingFee),      QString::number(offer.freePostings),
                             Amount(offer.overdraftRate),   Amount(offer.creditRate),
                             Amount(offer.cardFee)};
    for (int column = 0; column < 7; ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(row, column, item);
    }
    ++row;
  }
  table->resizeColumnsToContents();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setSortingEnabled(true);
  table->sortByColumn(0, Qt::AscendingOrder);
  layout->addWidget(table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
  // Close has the reject role, so the button ends in QDialog::reject, whose finished signal stops
  // the event loop in kassiopa_ordinal_1.
  QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
  layout->addWidget(buttons);
  window->resize(760, 320);
  return window;
}

}  // namespace

// A nested event loop keeps this call from returning while the rest of the program goes on
// handling events. A second call during that time finds g_window set and returns at once.
extern "C" __attribute__((visibility("default"))) void kassiopa_ordinal_1() {
  if (QApplication::instance() == nullptr || g_window) return;
  QDialog* window = MakeWindow();
  g_window = window;
  QEventLoop loop;
  QObject::connect(window, &QDialog::finished, &loop, &QEventLoop::quit);
  // The window goes with its parent when the program closes that meanwhile.
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  loop.exec();
  // Closing only hides the dialog, so it is deleted here, which also clears g_window and lets a
  // later call open a new one. If the parent already destroyed it, the pointer is null and the
  // delete does nothing.
  delete g_window.data();
}

// showNormal brings the window back from the minimized state; raise and activateWindow then put it
// on top and give it the focus.
extern "C" __attribute__((visibility("default"))) void kassiopa_ordinal_2() {
  if (!g_window) return;
  g_window->showNormal();
  g_window->raise();
  g_window->activateWindow();
}
