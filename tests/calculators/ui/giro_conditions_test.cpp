// The delivered giro conditions library, loaded as command 139 loads it.

#include <QApplication>
#include <QDialog>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

#include "calculators/giro_conditions_library.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace calculators {
namespace {

// Finds the library's window by its exact title among the visible top-level dialogs. Hidden
// dialogs are skipped, so nullptr also means that the window was closed, which the test relies on
// at its end.
QDialog* GiroWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible() &&
        dialog->windowTitle() == QStringLiteral("RALO-Girokonten-Konditionen-Datenbank")) {
      return dialog;
    }
  }
  return nullptr;
}

TEST(GiroConditionsTest, DeliveredLibraryShowsItsTableUntilClosed) {
  testsupport::TempDataDir dir;
  std::filesystem::copy_file(KASSIOPA_GIRO_LIBRARY, dir.Path() / kGiroLibraryFileName);
  testsupport::ScriptedResponder responder;
  TGiroConditionsLibrary library;
  int rows = -1;
  // Starts with a value the second call must not return, so a callback that never ran fails the
  // check below; rows does the same with -1.
  TGiroConditionsLibrary::Outcome again = TGiroConditionsLibrary::Outcome::kMissing;
  // Runs inside entry 1's event loop, as the user would act while the window is open.
  QTimer::singleShot(0, [&] {
    QDialog* window = GiroWindow();
    ASSERT_NE(window, nullptr);
    if (auto* table = window->findChild<QTableWidget*>(QStringLiteral("giroTable"))) {
      rows = table->rowCount();
      EXPECT_EQ(table->item(0, 0)->text().toStdString(), "Allgäuer Raiffeisenbank");
    }
    // A second Run() must return while the first is still inside its event loop. Only then does
    // reject() close the window, which lets the outer Run() return.
    again = library.Run();
    window->reject();
  });
  EXPECT_EQ(library.Run(), TGiroConditionsLibrary::Outcome::kShown);
  EXPECT_EQ(rows, 8);
  EXPECT_EQ(again, TGiroConditionsLibrary::Outcome::kBroughtToFront);
  EXPECT_EQ(GiroWindow(), nullptr);
  EXPECT_TRUE(library.Loaded());
}

}  // namespace
}  // namespace calculators
