#pragma once

// The texts of backup, restore and the start-up check, exactly as the user reads them
// (their spellings kept). "\n" is the line break of the old boxes' "\r".

#include <string>

namespace safety {

inline constexpr const char* kBackupDoneText =
    "Sicherungskopie wurde erstellt.\nBitte merken Sie sich unbedingt Ihr Passwort und Ihren "
    "Namen, um die Sicherungskopie später wieder aktivieren zu können.";
inline constexpr const char* kBackupFailedText = "Sicherungskopie konnte nicht erstellt werden.";
inline constexpr const char* kRestoreLoadedQuestion =
    "Sicherungskopie wurde geladen.\nWollen Sie die geladene Sicherungskopie wirksam machen?";
inline constexpr const char* kRestoreNotEffectiveText =
    "Sicherungskopie wurde nicht wirksam gemacht.";
inline constexpr const char* kRestoreSwitchFailedText =
    "Sicherungskopie konnte nicht wirksam gemacht werden.";
inline constexpr const char* kRestoreEffectiveText =
    "Die Sicherungskopie wurde wirksam gemacht.\nAb jetzt sind Name und Passwort der geladenen "
    "Sicherungskopie wirksam!";
inline constexpr const char* kRestoreIncompleteText =
    "Sicherungskopie konnte nicht vollständig geladen werden.";
inline constexpr const char* kMediumReadErrorText = "Lesefehler auf der Diskette.";
inline constexpr const char* kDiskWriteErrorText =
    "Schreibfehler auf der Festplatte. Möglicherweise Ist IhrePartition zu klein.";
inline constexpr const char* kDiskReadErrorText = "Lesefehler auf der Festplatte.";
inline constexpr const char* kProgramFilesMissingText =
    "RALO - Kassiopa\nist aufgrund von Datenverlusten nicht mehr lauffähig.Bitte neu installieren "
    "und (falls vorhanden) eine Sicherungskopie laden!";
inline constexpr const char* kDataFilesMissingText =
    "RALO - Kassiopa\nist aufgrund von Datenverlusten nicht mehr lauffähig.Bitte eine "
    "Sicherungskopie laden!";
inline constexpr const char* kStartupCheckCaption = "Achtung: Fehler";
inline constexpr const char* kHintCaption = "Hinweis";
inline constexpr const char* kQuestionCaption = "Frage";

// "Schreibfehler auf dem Zielmedium ( 28). Es ist möglicherweise schreibgeschützt."
std::string TargetWriteErrorText(int error);

// The two lines of NoMedia and NextMedia by mode, and the line before the drive.
struct MediaBoxTexts {
  std::string first;
  std::string second;
};
inline constexpr const char* kMediaBoxDriveLead = "in Laufwerk";
inline constexpr const char* kMediaBoxTail = "und betätigen Sie den Ok - Schalter.";

// Help contexts of the dialogs.
inline constexpr int kHelpExportDialog = 2710;
inline constexpr int kHelpPathDialog = 2711;
inline constexpr int kHelpNoMedia = 2712;
inline constexpr int kHelpNextMedia = 2713;
inline constexpr int kHelpImportDialog = 2714;

}  // namespace safety
