#pragma once

// The installer's own German texts and captions.

#include <string>
#include <string_view>

namespace setup {

inline constexpr std::string_view kCaption = "RALO - Kassiopa";
inline constexpr std::string_view kScriptName = "DAT.LST";
// The main program's name inside the target folder that marks an installation.
inline constexpr std::string_view kProgramName = "kassiopa";

inline constexpr std::string_view kKeepDataQuestion =
    "Achtung!\nDieses Verzeichnis enthält eine Installation von Kassiopa.\nSollen die Daten "
    "und Einstel- lungen erhalten bleiben?";
inline constexpr std::string_view kReplaceGroupQuestion =
    "Achtung!\nEs besteht schon eine Programmgruppe für Kassiopa.\nSoll diese ersetzt werden?";
inline constexpr std::string_view kFileNotFound = "Datei kann nicht gefunden werden !";
inline constexpr std::string_view kFileNotWritten = "Datei kann nicht geschrieben werden !";
inline constexpr std::string_view kShareMissing =
    "Das Programm SHARE.EXE konnte auf Ihrem Rechner\r\nnicht gefunden werden.\r\n\n'RALO - "
    "Kassiopa' kann ohne SHARE.EXE nicht laufen!";
inline constexpr std::string_view kAutoexecPatched =
    "Die Datei C:\\AUTOEXEC.BAT wurde angepaßt.\r\n\nDie ursprüngliche Version wurde\r\n\nnach "
    "C:\\AUTOEXEC.KS0 kopiert.";
inline constexpr std::string_view kRestartNotice =
    "Nach Abschluß der Installation beenden\r\n\nSie bitte u n b e d i n g t Windows\r\n\nund "
    "starten Sie Ihren Rechner neu!";
inline constexpr std::string_view kAutoexecFileError =
    "Datei-Fehler beim Anpassen von C:\\AUTOEXEC.BAT!\r\nDer Aufruf von SHARE.EXE konnte nicht "
    "eingebaut werden. \r\n'RALO - Kassiopa' kann ohne SHARE.EXE nicht laufen!";

// "Diskette 2 einlegen!"
inline std::string InsertDiskText(int disk) {
  return "Diskette " + std::to_string(disk) + " einlegen!";
}

}  // namespace setup
