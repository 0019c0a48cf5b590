#include "shell/german_qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>

namespace shell {
namespace {

struct Text {
  const char* context;  // nullptr: any context
  const char* source;
  const char* german;
};

constexpr Text kTexts[] = {
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Speichern"},
    {"QPlatformTheme", "Save All", "Alle speichern"},
    {"QPlatformTheme", "Open", "Öffnen"},
    {"QPlatformTheme", "&Yes", "&Ja"},
    {"QPlatformTheme", "Yes to &All", "Ja, &alle"},
    {"QPlatformTheme", "&No", "&Nein"},
    {"QPlatformTheme", "N&o to All", "N&ein, keine"},
    {"QPlatformTheme", "Abort", "Abbrechen"},
    {"QPlatformTheme", "Retry", "Wiederholen"},
    {"QPlatformTheme", "Ignore", "Ignorieren"},
    {"QPlatformTheme", "Close", "Schließen"},
    {"QPlatformTheme", "Cancel", "Abbrechen"},
    {"QPlatformTheme", "Discard", "Verwerfen"},
    {"QPlatformTheme", "Help", "Hilfe"},
    {"QPlatformTheme", "Apply", "Anwenden"},
    {"QPlatformTheme", "Reset", "Zurücksetzen"},
    {"QPlatformTheme", "Restore Defaults", "Voreinstellungen"},
    {nullptr, "&Undo", "&Rückgängig"},
    {nullptr, "&Redo", "Wieder&herstellen"},
    {nullptr, "Cu&t", "&Ausschneiden"},
    {nullptr, "&Copy", "&Kopieren"},
    {nullptr, "&Paste", "Einf&ügen"},
    {nullptr, "Delete", "Löschen"},
    {nullptr, "Select All", "Alles auswählen"},
    {"QMdiSubWindow", "&Restore", "&Wiederherstellen"},
    {"QMdiSubWindow", "&Move", "Ver&schieben"},
    {"QMdiSubWindow", "&Size", "&Größe ändern"},
    {"QMdiSubWindow", "Mi&nimize", "Mi&nimieren"},
    {"QMdiSubWindow", "Ma&ximize", "Ma&ximieren"},
    {"QMdiSubWindow", "Stay on &Top", "Im &Vordergrund"},
    {"QMdiSubWindow", "&Close", "&Schließen"},
    {"QMdiSubWindow", "Minimize", "Minimieren"},
    {"QMdiSubWindow", "Maximize", "Maximieren"},
    {"QMdiSubWindow", "Restore Down", "Wiederherstellen"},
    {"QMdiSubWindow", "Close", "Schließen"},
    {"QMdiSubWindow", "Restore", "Wiederherstellen"},
    {"QMdiArea", "(Untitled)", "(Unbenannt)"},
};

}  // namespace

QString TGermanQtTexts::translate(const char* context, const char* sourceText, const char*,
                                  int) const {
  if (sourceText == nullptr) return {};
  for (const Text& text : kTexts) {
    if (std::strcmp(text.source, sourceText) != 0) continue;
    if (text.context != nullptr &&
        (context == nullptr || std::strcmp(text.context, context) != 0)) {
      continue;
    }
    return QString::fromUtf8(text.german);
  }
  return {};
}

bool InstallQtGermanTranslations() {
  auto* translations = new QTranslator(QCoreApplication::instance());
  if (!translations->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translations;
    return false;
  }
  QCoreApplication::installTranslator(translations);
  return true;
}

void InstallGermanQtTexts() {
  static TGermanQtTexts* texts = nullptr;
  if (texts != nullptr || QCoreApplication::instance() == nullptr) return;
  // Qt's own German translations cover its print, page-setup and file dialogs; the texts
  // above are installed after them, so they are asked first and keep their wording.
  InstallQtGermanTranslations();
  texts = new TGermanQtTexts(QCoreApplication::instance());
  QCoreApplication::installTranslator(texts);
}

}  // namespace shell
