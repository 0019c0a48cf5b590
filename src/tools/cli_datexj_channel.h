#pragma once

// The Datex-J channel of run-pending --execute --datexj LINE: the connection without a
// window on LINE ("tcp:HOST:PORT", a serial device, or "profil" for the line of the
// profile's section [Datex-J] for the COM port of the user's Datex-J parameters), with
// the user's parameter block (modem, dialling, log-in); the learning library of the
// data directory; the accounts' TAN lists; BB.DAT of the working directory.

#include <memory>
#include <string>
#include <string_view>

#include "datexj/transfers/datexj_transfer_channel.h"

namespace tools {

class TCliDataSet;

// The TANs come from the accounts' lists of the data set (KTO_TAN), unless a supply was
// installed (datexj::SetProgramTransactionNumbers).
std::unique_ptr<datexj::TDatexJTransferChannel> MakeCliDatexJChannel(TCliDataSet& set,
                                                                     std::string_view line);

}  // namespace tools
