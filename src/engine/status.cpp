/*
 * Maps an engine status code to the German text that describes it. A single switch does the work:
 * each listed code returns its own fixed sentence, and anything else ends in the default branch,
 * which puts the number into the text. The function keeps no state, so calls need no order.
 */
#include "engine/status.h"

namespace engine {

// Returns a new string by value, so the caller owns the text and may change or extend it. Success
// has a text as well, so a result that isn't empty doesn't signal an error.
std::string StatusMessage(Status status) {
  switch (status) {
    case kOk:
      return "Kein Fehler";
    case kDirectoryNotFound:
      return "Datenverzeichnis nicht gefunden";
    case kTableBusy:
      return "Tabelle ist geöffnet und kann so nicht bearbeitet werden";
    case kTableDamaged:
      return "Tabellendatei ist beschädigt oder keine Datenbank";
    case kSchemaMismatch:
      return "Datei ist keine Tabelle von Kassiopa";
    case kIoError:
      return "Lese- oder Schreibfehler";
    case kDiskFull:
      return "Kein Platz mehr auf dem Datenträger";
    case kAccessDenied:
      return "Kein Zugriff auf die Tabellendatei";
    case kDirectoryLocked:
      return "Das Datenverzeichnis wird von einem anderen Programm benutzt";
    // Kept apart from the text for kRecordNotFound further down: this one says that the row is
    // gone from the table file and names a change by another program as the reason, while the
    // other only says that no record was found.
    case kRowMissing:
      return "Datensatz fehlt in der Tabellendatei (von einem anderen Programm geändert)";
    case kNotInitialized:
      return "Datenbank-Engine nicht gestartet";
    case kAlreadyInitialized:
      return "Datenbank-Engine schon gestartet";
    case kInvalidParameter:
      return "Ungültiger Parameter";
    case kInvalidTableName:
      return "Ungültiger Tabellenname";
    case kInvalidTableHandle:
      return "Ungültiges Tabellen-Handle";
    case kInvalidRecordHandle:
      return "Ungültiger Satzpuffer";
    case kInvalidFieldNumber:
      return "Ungültige Feldnummer";
    case kFieldTypeMismatch:
      return "Feldtyp paßt nicht";
    case kInvalidDate:
      return "Ungültiges Datum";
    case kInvalidFieldDefinition:
      return "Ungültige Felddefinition";
    case kInvalidRecordNumber:
      return "Ungültige Satznummer";
    case kRecordHandleOfOtherTable:
      return "Satzpuffer gehört zu einer anderen Tabelle";
    case kOutOfMemory:
      return "Nicht genug Speicher";
    case kRecordLocked:
      return "Satz ist gesperrt";
    case kKeyViolation:
      return "Schlüssel ist schon vorhanden";
    case kIndexNotFound:
      return "Index nicht gefunden";
    case kIndexInUse:
      return "Index wird benutzt";
    case kInvalidIndex:
      return "Ungültige Indexdefinition";
    case kNoCurrentRecord:
      return "Kein aktueller Satz";
    case kTransactionActive:
      return "Transaktion läuft schon";
    case kNoTransaction:
      return "Keine Transaktion offen";
    case kIncompatibleTables:
      return "Tabellen haben verschiedene Felder";
    case kBlobNotOpen:
      return "Memofeld nicht geöffnet";
    case kTransactionAborted:
      return "Transaktion wurde nach einem Fehler zurückgenommen";
    case kPasswordRequired:
      return "Tabelle ist durch ein Paßwort geschützt";
    case kNotProtected:
      return "Tabelle ist nicht geschützt";
    case kAlreadyProtected:
      return "Tabelle ist schon geschützt";
    case kRecordNotFound:
      return "Satz nicht gefunden";
    case kEndOfTable:
      return "Ende der Tabelle";
    case kStartOfTable:
      return "Anfang der Tabelle";
    case kTableNotFound:
      return "Tabelle nicht gefunden";
    case kTableExists:
      return "Tabelle existiert bereits";
    case kLimitExceeded:
      return "Zu viele Tabellen oder Satzpuffer geöffnet";
    case kShareNotLoaded:
      return "Dateisperren nicht verfügbar";
    case kRealMode:
      return "Betriebsart nicht unterstützt";
    // Catches codes without a case above and keeps their number visible, so an unlisted 9999 would
    // read "Unbekannter Fehler 9999". Because of this branch a status added without its own case
    // still compiles and shows up only as this generic text. The conversion needs a status type
    // that turns into a number implicitly; a scoped enum would not compile here.
    default:
      return "Unbekannter Fehler " + std::to_string(status);
  }
}

}  // namespace engine
