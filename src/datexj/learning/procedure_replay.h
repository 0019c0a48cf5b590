#pragma once

// ReplayProcedure: performs the learned dialogues "Bankzugang", "Kontozugang" and
// "Überweisung" of the paying account's bank with a transfer record's fields put in, and
// checks after every input that the page answers as it did when learned.
//
// When the transfer counts as carried out: the page that answered the TAN input is the
// one learned (the bank's confirmation). Inputs after that (leaving the confirmation)
// may differ without undoing it. A procedure without a TAN counts as carried out when
// every page answered as learned.
//
// The TAN: taken from the supply right before the input that needs it; given back when
// it never went out; spent (removed) as soon as it went out on the line, whatever came
// back - a bank's page that differs from the learned one, or a line that dropped, cannot
// tell a refused TAN from a used one, and a TAN is never sent twice. Then the booking
// stays due and the message asks the user to check with the bank.

#include <string>

#include "datexj/learned_procedures.h"
#include "datexj/learning/learning_terminal.h"
#include "datexj/learning/transaction_number_supply.h"
#include "datexj/transfer_record.h"

namespace datexj {

struct ReplayOutcome {
  bool carriedOut = false;
  bool tanSpent = false;
  std::string message;  // German; empty on success
};

inline constexpr int kReplayAnswerMs = 15000;

ReplayOutcome ReplayProcedure(const LearnedProcedure& procedure, const TransferRecord& record,
                              LearningTerminal& terminal, TransactionNumberSupply& tans,
                              int answerMs = kReplayAnswerMs);

}  // namespace datexj
