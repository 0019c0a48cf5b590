#pragma once

// The dialog "UebVorDlg" (caption "Voreinstellungen für den Überweisungsdruck") without
// its window: the kind of paper and the offsets of the forms, shown and checked over the
// dialog's fields by id. The window (payments/ui) only shows the fields and the two
// radio buttons and calls these.

#include "payments/transfer_form_settings.h"
#include "platform/field_access.h"
#include "platform/responder.h"

namespace payments {

inline constexpr const char* kTransferFormDialogResource = "UebVorDlg";
inline constexpr const char* kTransferFormDialogCaption =
    "Voreinstellungen für den Überweisungsdruck";

inline constexpr int kIdSingleSheets = 101;     // "DIN A4 Einzelblattformulare"
inline constexpr int kIdContinuousForms = 102;  // "DIN A6 Endlosformulare mit Durchschlag"
inline constexpr int kIdSheetX = 103;
inline constexpr int kIdSheetY = 104;
inline constexpr int kIdEndlessX = 105;
inline constexpr int kIdEndlessY = 106;
inline constexpr int kIdTransferFormOk = 107;

// Asked before OK writes over an "ueb_konf.dat" that could not be read at start.
inline constexpr const char* kDamagedSettingsText =
    "Die Datei \"ueb_konf.dat\" mit den Voreinstellungen ist beschädigt.\r"
    "Soll sie mit den neuen Einstellungen überschrieben werden?";
inline constexpr const char* kDamagedSettingsCaption = "Bitte überprüfen...";

// What the dialog's runner gets: the settings to show; after OK the accepted ones.
class TransferFormDialogData : public platform::DialogData {
public:
  TransferFormSettings settings;
};

// The four offsets with one decimal (decimal comma). The radio buttons follow
// settings.Endless.
void ShowTransferFormSettings(platform::FieldAccess& fields, const TransferFormSettings& settings);

// OK (107): each of the four fields a number with at most one decimal (the reader's
// messages on a fault, the focus on the field, false); an empty field takes 64
// (horizontal) or 14 (vertical). Then Endless := `continuous`, the lower form and the
// strip derived, and `settings` holds the result.
bool ReadTransferFormSettings(platform::FieldAccess& fields, bool continuous,
                              TransferFormSettings& settings);

// OK of the program's dialog after ReadTransferFormSettings: makes `settings` the
// program's and writes "ueb_konf.dat". When the file was found damaged at start, the
// user is asked first; "Nein" keeps the settings for the running program only. A file
// that cannot be written is not reported: the settings hold for the running program.
void AcceptTransferFormSettings(const TransferFormSettings& settings, platform::WindowHandle owner);

}  // namespace payments
