#pragma once

// A way due payments leave the program: the printed transfer forms, the DTAUS diskette
// clearing, the Datex-J transfers. The pending-bookings run hands each channel the due
// bookings the user chose for it in "Fällige Zahlungen", inside one data-set step of its
// own per channel:
//
//   store::TDataSetTransaction step(session);
//   std::vector<std::int32_t> carried = channel.Execute(parent, chosen, step);
//   ... the run marks `carried` executed (with their split parts), saves the agenda ...
//   step.Commit();
//
// A channel saves the files it writes into the data set (a DTAUS file, a counter)
// through `step`, so they are stored together with the marks or not at all. It answers
// the bookings it carried out; a channel whose output failed or was cancelled answers
// none of those it did not finish, and they stay due.

#include <cstdint>
#include <vector>

#include "platform/message_layer.h"

namespace store {
class TDataSetTransaction;
}  // namespace store

namespace payments {

class TPaymentChannel {
public:
  virtual ~TPaymentChannel() = default;
  // `bookings`: INDEX values of top-level due bookings, in the order of the run (by
  // the account's bank code, then its account number). Answers those carried out, a
  // subset of `bookings`.
  virtual std::vector<std::int32_t> Execute(platform::WindowHandle parent,
                                            const std::vector<std::int32_t>& bookings,
                                            store::TDataSetTransaction& step) = 0;
};

}  // namespace payments
