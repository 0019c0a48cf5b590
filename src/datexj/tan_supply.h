#pragma once

// The TANs of the Datex-J transfers: a transfer from an account needs at least two TANs
// in the account's list, and takes the first one.
//
// A TAN leaves the list when it is taken, before the transfer sends it: the file is
// rewritten at once (a data-set step of its own, or part of the caller's open step). So
// a TAN that may have reached the bank is never offered to a second transfer, whatever
// ends the program afterwards. The channel gives a TAN back only when it knows the bank
// cannot have taken it: the replay failed before the TAN's field was sent, or the bank's
// page refused the TAN's transfer. A line dropped after the TAN was sent leaves it taken:
// whether the bank took it cannot be known then, and offering a used TAN again would
// only make the next transfer fail. The booking stays due in both cases.
//
//   datexj::TakenTan taken;
//   switch (datexj::TakeNextTan(account, taken, &error)) {
//     case datexj::TakeResult::kTaken: ... send taken.tan ...; on a refusal:
//       datexj::GiveBackTan(account, taken, &error);
//     case datexj::TakeResult::kNotEnough: datexj::ShowNotEnoughTans(owner); ...
//   }

#include <string>
#include <string_view>

#include "platform/message_layer.h"

namespace store {
class Account;
}

namespace datexj {

inline constexpr int kMinTansForTransfer = 2;
inline constexpr std::string_view kNotEnoughTansText =
    "Nicht genügend TANn vorhanden, Buchung per Datex-J nicht möglich.";
inline constexpr std::string_view kNotEnoughTansCaption = "Achtung";

struct TakenTan {
  std::string tan;
  int position = 0;  // its place in the list when it was taken
};

enum class TakeResult : std::uint8_t {
  kTaken,
  kNotEnough,  // fewer than kMinTansForTransfer TANs, or no list
  kDamaged,    // the account's file is damaged (`error` names it); nothing taken
  kNotStored,  // the list could not be written (`error`); nothing taken
};

// Whether the account's list holds enough TANs for a transfer.
bool HasTansForTransfer(const store::Account& account);
// "Nicht genügend TANn vorhanden, ..." (caption "Achtung", exclamation icon).
void ShowNotEnoughTans(platform::WindowHandle owner = platform::kNoWindow);

// Takes the first TAN of the account's list when it holds at least two, and stores the
// list without it.
TakeResult TakeNextTan(const store::Account& account, TakenTan& taken,
                       std::string* error = nullptr);
// Puts a taken TAN back at its place (the end when the list is shorter now); a TAN the
// list holds again already is not added twice. False with `error` when the list cannot
// be read or stored.
bool GiveBackTan(const store::Account& account, const TakenTan& taken,
                 std::string* error = nullptr);

}  // namespace datexj
