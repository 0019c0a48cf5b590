#pragma once

// A category typed into the booking dialog's category field, found in KAT: by its key
// (ALPHAINDEX) exactly, else by its name whatever the case. The category picker hands
// over its choices directly; this serves the typed form and the command-line import.

#include <cstdint>
#include <optional>
#include <string_view>

#include "ledger/bookings/entry.h"

namespace store {
class TDbTable;
}

namespace ledger {

std::optional<CategoryRef> FindCategory(store::TDbTable& kat, std::string_view typed);

// The category of KAT INDEX `index` (what the picker hands over names only INDEX and
// NAME; a booking also stores ALPHAINDEX and STEUERRELEVANT).
std::optional<CategoryRef> CategoryByIndex(store::TDbTable& kat, std::int32_t index);

}  // namespace ledger
