#pragma once

// The data set as kassiopa-cli's booking commands open it: the object types registered,
// the user file, KONTO.DAT, TRANS.DAT and the five tables, each loaded as the program's
// start loads it, and a responder that writes every box to standard error. A writing
// command opens it for writing: the data directory's lock is taken first, so it never
// runs beside the program or another writer on the same data.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/responder.h"
#include "safety/user_record.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/trans_coll.h"

namespace tools {

// Boxes go to standard error as "Caption: Text"; a question is answered with its
// cautious button (Nein, Abbrechen), and every dialog ends with Abbrechen ("Schließen").
class TCliResponder : public platform::Responder {
public:
  int ShowMessageBox(const platform::MessageBoxRequest& request) override;
  int RunDialog(platform::DialogRequest& request) override;
  // How many boxes were shown with the stop or exclamation icon.
  int Warnings() const { return m_warnings; }

private:
  int m_warnings = 0;
};

class TCliDataSet {
public:
  enum class Access { kRead, kWrite };

  // What a damaged TRANS.DAT means: the command cannot run (every command but plan), or
  // the agenda starts empty to be planned anew (plan, the one command that repairs it).
  enum class DamagedAgenda { kRefuse, kStartEmpty };

  // Whether BUCH is acquired for the whole command (as the program holds it), or opened
  // only where a command reads it through a cursor (ForEachBooking): then a command that
  // answers from the indexes in BUCH's file never loads its rows.
  enum class Bookings { kAcquired, kOnDemand };

  // nullptr after a German message on standard error.
  static std::unique_ptr<TCliDataSet> Open(Access access,
                                           DamagedAgenda damaged = DamagedAgenda::kRefuse,
                                           Bookings bookings = Bookings::kAcquired);
  ~TCliDataSet();
  TCliDataSet(const TCliDataSet&) = delete;
  TCliDataSet& operator=(const TCliDataSet&) = delete;

  safety::UserRecord& User() { return m_user; }
  store::AccountCollection& Accounts() { return m_accounts; }
  store::TransColl& Agenda() { return m_agenda; }
  // True when Open found TRANS.DAT damaged and started an empty agenda (kStartEmpty).
  bool AgendaWasDamaged() const { return m_agendaDamaged; }
  store::TDatabase& Database() { return *m_database; }
  store::TBookingStore& Buch() { return static_cast<store::TBookingStore&>(m_database->Buch()); }
  TCliResponder& Responder() { return m_responder; }

  // The name of account `number` in the user file's account list, else in KONTO.DAT.
  std::string AccountName(std::int32_t number);

  // Calls `visit` for every record of BUCH in INDEX order; false when the table cannot be
  // read (said on standard error).
  bool ForEachBooking(const std::function<void(const store::TBuchRecord&)>& visit);

private:
  TCliDataSet() = default;

  TCliResponder m_responder;
  std::unique_ptr<platform::ScopedResponder> m_scopedResponder;
  safety::UserRecord m_user;
  store::AccountCollection m_accounts;
  store::TransColl m_agenda;
  bool m_agendaDamaged = false;
  std::unique_ptr<store::TDatabase> m_database;
};

}  // namespace tools
