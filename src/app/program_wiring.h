#pragma once

// Puts the subsystems into the program: the data start and the shutdown of the tables,
// the agenda and the accounts, the stream types, and the dialogs, commands and frame
// hooks of the subsystems that exist. main() makes the data before the program, so they
// outlive it:
//
//   app::TProgramData data;
//   shell::TMainApp program(argc, argv);
//   app::WireProgram(program, data);
//   return program.Run();

#include <memory>

#include "store/account_collection.h"
#include "store/database.h"
#include "store/trans_coll.h"

namespace shell {
class TMainApp;
}

namespace app {

// What the program owns for the run: the session with the five tables, the agenda of
// TRANS.DAT and the accounts of KONTO.DAT. The database is declared last so that it goes
// first: the booking store refers to the agenda.
struct TProgramData {
  store::AccountCollection accounts;
  store::TransColl agenda;
  // The log lines of the database start, kept for the tables step.
  store::TStartupReport startReport;
  std::unique_ptr<store::TDatabase> database;
};

// The box shown when the agenda cannot be stored at shutdown (caption "RALO - Kassiopa").
inline constexpr const char* kTransCollNotStoredText =
    "Die Termine konnten nicht in TRANS.DAT gespeichert werden.\n"
    "Die zuletzt gespeicherte Fassung der Datei bleibt erhalten.";

// The place of the fatal-error box of the database start.
inline constexpr const char* kDbInitPlace = "Db-Init";

// Fills the start steps (stream types, database, tables, TRANS.DAT, KONTO.DAT) and the
// shutdown steps (accounts, TRANS.DAT, tables, database) of `program` with `data`.
// Headless: needs neither a QApplication nor a frame.
void WireStartAndStop(shell::TMainApp& program, TProgramData& data);

// Registers the dialogs and commands of the subsystems and fills the frame's hooks
// (login, lead time). Needs the QApplication; call it before the frame is made.
void WireSubsystems(TProgramData& data);

// Both of the above.
void WireProgram(shell::TMainApp& program, TProgramData& data);

}  // namespace app
