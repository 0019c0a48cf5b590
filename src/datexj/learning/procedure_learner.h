#pragma once

// ProcedureLearner: records one dialogue of a bank while the user performs it on the open
// connection: every input (the keys up to and with "#") and the digest of the page that
// answered it - taken when the next input begins or the dialogue ends. An input equal to
// a field of the test record, or to one of the paying account's TANs, is kept as the
// field's placeholder (procedure_script.h), so the replay puts another transfer's data in.
//
// Learning "Überweisung" really transfers: the TAN the user typed went to the bank and is
// spent from the list when the dialogue ends.

#include <optional>
#include <string>
#include <string_view>

#include "datexj/learned_procedures.h"
#include "datexj/learning/learning_terminal.h"
#include "datexj/learning/procedure_script.h"
#include "datexj/learning/transaction_number_supply.h"
#include "datexj/transfer_record.h"

namespace datexj {

inline constexpr const char* kDialogueNames[kLearnedDialogues] = {"Bankzugang", "Kontozugang",
                                                                  "Überweisung"};

class ProcedureLearner {
public:
  ProcedureLearner(LearningTerminal& terminal, TransactionNumberSupply* tans, TransferRecord record)
      : m_terminal(terminal), m_tans(tans), m_record(std::move(record)) {}

  void BeginStep(int dialogue);
  // Called with the keys before they go out on the line.
  void KeysSent(std::string_view bytes);
  // The script of the step; the keys of an input not yet ended count as one input.
  ProcedureScript EndStep();

  const TransferRecord& Record() const { return m_record; }

private:
  void CloseInput();
  void TakeAnswer();

  LearningTerminal& m_terminal;
  TransactionNumberSupply* m_tans;
  TransferRecord m_record;
  ProcedureScript m_script;
  int m_dialogue = 1;
  std::string m_input;           // raw bytes of the input being typed
  bool m_answerPending = false;  // the last script input still waits for its page
  std::optional<std::string> m_tanSent;
};

// Rows 1-24 of the terminal.
std::vector<std::string> TerminalRows(LearningTerminal& terminal);

// Puts `script` into the entry of `bankKey` (created at the end when missing) as
// dialogue `dialogue`; learning dialogue 1 anew keeps 2 and 3. False with `error` when
// the script does not fit into the entry's texts.
bool StoreScript(LearnedProcedures& list, const std::string& bankKey, int dialogue,
                 const ProcedureScript& script, std::string& error);
// The script of dialogue `dialogue`; nothing when it cannot be read; an empty script when
// it is not learned.
std::optional<ProcedureScript> ScriptOf(const LearnedProcedure& entry, int dialogue);

}  // namespace datexj
