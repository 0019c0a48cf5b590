#pragma once

// The statement import in the program: command 150 "Kontoauszug einlesen..." of the
// Konten menu opens TStatementImportWindow.
//
//   statements::ui::InstallStatementImport({contextProvider, &accounts, katProvider});

#include <functional>
#include <optional>

#include "ledger/bookings/context.h"

namespace store {
class AccountCollection;
class TDbTable;
}  // namespace store

namespace statements::ui {

// The command id: the next free one of menu 100 after the planning and Datex-J commands
// (101 ... 145, 200 ... 206, 901 ... 999), kept in this subsystem so the shared id list
// is not touched.
inline constexpr int kCmdImportStatement = 150;

struct StatementSources {
  std::function<std::optional<ledger::BookingContext>()> context;
  const store::AccountCollection* accounts = nullptr;
  std::function<store::TDbTable*()> kat;
};

void InstallStatementImport(StatementSources sources);

}  // namespace statements::ui
