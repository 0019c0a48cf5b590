// The program speaks German in Qt's own dialogs too: Qt's translations are loaded, and the
// program's own texts for the standard buttons still come first.

#include "shell/german_qt_texts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

TEST(GermanQtTextsTest, QtsDialogsAreGermanAndTheProgramsButtonTextsWin) {
  shell::InstallGermanQtTexts();
  const struct {
    const char* context;
    const char* source;
    const char* german;
  } cases[] = {
      {"QFileDialog", "Look in:", "Suchen in:"},
      {"QPrintDialog", "Print", "Drucken"},
      {"QPlatformTheme", "&Yes", "&Ja"},
      {"QPlatformTheme", "Restore Defaults", "Voreinstellungen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(QCoreApplication::translate(c.context, c.source).toStdString(), c.german);
  }
}

}  // namespace
