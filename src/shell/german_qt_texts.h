#pragma once

#include <QTranslator>

namespace shell {

// German texts for the standard buttons and menus Qt draws itself (the buttons of the
// message boxes "&Ja", "&Nein", "Abbrechen", the edit and MDI window menus), so a
// program without installed Qt translations still speaks German throughout.
class TGermanQtTexts : public QTranslator {
  Q_OBJECT

public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
};

// Installs Qt's own German translations (the Debian package qt6-translations-l10n) and
// the German texts above on the application (once). Without the package Qt's own
// dialogs stay English; everything the program says itself is German either way.
void InstallGermanQtTexts();

}  // namespace shell
