#include "datexj/learning/procedure_replay.h"

#include <optional>
#include <vector>

#include "datexj/learning/procedure_learner.h"
#include "datexj/learning/procedure_script.h"

namespace datexj {
namespace {

std::string Quoted(int dialogue) {
  return std::string("„") + kDialogueNames[dialogue - 1] + "“";
}

std::string CheckWithBank(const std::string& tan) {
  return " Die TAN " + tan +
         " wurde gesendet und ist aus der Liste gestrichen. Bitte prüfen Sie bei Ihrer Bank, "
         "ob die Überweisung ausgeführt wurde; die Buchung bleibt fällig.";
}

}  // namespace

ReplayOutcome ReplayProcedure(const LearnedProcedure& procedure, const TransferRecord& record,
                              LearningTerminal& terminal, TransactionNumberSupply& tans,
                              int answerMs) {
  ReplayOutcome outcome;
  const TanAccount account{record.senderBankCode, record.senderAccount};
  std::optional<std::string> tanOut;  // the TAN once it went out
  bool confirmed = false;
  // Every dialogue is read before the first key goes out.
  std::vector<ProcedureScript> scripts;
  for (int dialogue = 1; dialogue <= kLearnedDialogues; ++dialogue) {
    std::optional<ProcedureScript> script = ScriptOf(procedure, dialogue);
    if (!script) {
      outcome.message = "Der gelernte Dialog " + Quoted(dialogue) + " in BB.DAT ist beschädigt.";
      return outcome;
    }
    if (script->empty()) {
      outcome.message = "Für die Bankleitzahl " + BankCodeKey(record.senderBankCode) +
                        " ist der Dialog " + Quoted(dialogue) + " nicht gelernt.";
      return outcome;
    }
    scripts.push_back(std::move(*script));
  }
  for (int dialogue = 1; dialogue <= kLearnedDialogues; ++dialogue) {
    const ProcedureScript* script = &scripts[static_cast<std::size_t>(dialogue - 1)];
    for (std::size_t i = 0; i < script->size(); ++i) {
      const ScriptInput& input = (*script)[i];
      std::string tan;
      const bool withTan = NeedsTan(input.keys);
      if (withTan) {
        const std::optional<std::string> next = tans.Take(account);
        if (!next) {
          outcome.message = "Für das Konto ist keine Transaktionsnummer mehr vorhanden.";
          return outcome;
        }
        tan = *next;
      }
      std::string raw;
      if (!ExpandKeys(input.keys, record, tan, raw)) {
        if (withTan) tans.GiveBack(account, tan);
        outcome.message = "Der gelernte Dialog " + Quoted(dialogue) + " in BB.DAT ist beschädigt.";
        return outcome;
      }
      if (!terminal.Online()) {
        if (withTan) tans.GiveBack(account, tan);
        outcome.message =
            "Die Datex-J-Verbindung ist vor dem Dialog " + Quoted(dialogue) + " abgebrochen.";
        if (tanOut) outcome.message += CheckWithBank(*tanOut);
        outcome.carriedOut = confirmed;
        if (confirmed) outcome.message.clear();
        return outcome;
      }
      terminal.SendKeys(raw);
      if (withTan) {
        tanOut = tan;
        outcome.tanSpent = tans.Spent(account, tan);
      }
      const bool answered = terminal.WaitForAnswer(answerMs);
      const bool asLearned = answered && PageDigest(TerminalRows(terminal), record) == input.digest;
      if (asLearned && withTan) confirmed = true;
      if (asLearned) continue;
      if (confirmed) {  // the bank confirmed; only the way out differs
        outcome.carriedOut = true;
        return outcome;
      }
      outcome.message =
          (answered && terminal.Online())
              ? "Die Datex-J-Seite nach Eingabe " + std::to_string(i + 1) + " des Dialogs " +
                    Quoted(dialogue) + " antwortet nicht wie gelernt."
              : "Die Datex-J-Verbindung ist im Dialog " + Quoted(dialogue) + " abgebrochen.";
      if (tanOut) outcome.message += CheckWithBank(*tanOut);
      return outcome;
    }
  }
  outcome.carriedOut = tanOut ? confirmed : true;
  return outcome;
}

}  // namespace datexj
