#include "datexj/learning/procedure_learner.h"

#include "datexj/text_list_file.h"

namespace datexj {
namespace {

constexpr std::size_t kKeyLength = 8;

bool EndsInput(char c) {
  return c == '\x0D' || c == '\x1C' || c == '\x1A';
}

bool SixDigits(const std::string& s) {
  if (s.size() != 6) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

TanAccount AccountOf(const TransferRecord& r) {
  return {r.senderBankCode, r.senderAccount};
}

}  // namespace

std::vector<std::string> TerminalRows(LearningTerminal& terminal) {
  std::vector<std::string> rows;
  rows.reserve(24);
  for (int r = 1; r <= 24; ++r) rows.push_back(terminal.Row(r));
  return rows;
}

void ProcedureLearner::BeginStep(int dialogue) {
  m_dialogue = dialogue;
  m_script.clear();
  m_input.clear();
  m_answerPending = false;
  m_tanSent.reset();
}

void ProcedureLearner::TakeAnswer() {
  if (!m_answerPending) return;
  m_script.back().digest = PageDigest(TerminalRows(m_terminal), m_record);
  m_answerPending = false;
}

void ProcedureLearner::CloseInput() {
  std::size_t begin = 0;
  while (begin < m_input.size() && m_input[begin] == '\x13') ++begin;
  std::string body = m_input.substr(begin);
  while (!body.empty() && EndsInput(body.back())) body.pop_back();
  std::string tan;
  if (m_tans != nullptr && SixDigits(body) && m_tans->Holds(AccountOf(m_record), body)) {
    tan = body;
    m_tanSent = body;
  }
  m_script.push_back({EncodeInput(m_input, m_record, tan, m_dialogue), 0});
  m_answerPending = true;
  m_input.clear();
}

void ProcedureLearner::KeysSent(std::string_view bytes) {
  for (const char c : bytes) {
    if (m_input.empty()) TakeAnswer();
    m_input += c;
    if (EndsInput(c)) CloseInput();
  }
}

ProcedureScript ProcedureLearner::EndStep() {
  if (!m_input.empty()) CloseInput();
  TakeAnswer();
  if (m_tanSent && m_tans != nullptr) m_tans->Spent(AccountOf(m_record), *m_tanSent);
  m_tanSent.reset();
  return m_script;
}

bool StoreScript(LearnedProcedures& list, const std::string& bankKey, int dialogue,
                 const ProcedureScript& script, std::string& error) {
  const std::string text = EncodeScript(script);
  LearnedProcedure* entry = FindProcedure(list, bankKey);
  LearnedProcedure added;
  if (entry == nullptr) {
    added.texts[0] = bankKey;
    entry = &added;
  }
  const std::size_t room = kListTextCapacity;
  const std::string tooLong = std::string("Der Dialog „") + kDialogueNames[dialogue - 1] +
                              "“ ist zu lang, um gespeichert zu werden.";
  switch (dialogue) {
    case 1:
      if (text.size() > room - kKeyLength) {
        error = tooLong;
        return false;
      }
      entry->texts[0] = bankKey + text;
      break;
    case 2:
    case 3: {
      if (text.size() > 2 * room) {
        error = tooLong;
        return false;
      }
      const std::size_t first = dialogue == 2 ? 1 : 3;
      entry->texts[first] = text.substr(0, room);
      entry->texts[first + 1] = text.size() > room ? text.substr(room) : std::string();
      break;
    }
    default:
      error = "Unbekannter Dialog.";
      return false;
  }
  if (entry == &added) list.entries.push_back(std::move(added));
  return true;
}

std::optional<ProcedureScript> ScriptOf(const LearnedProcedure& entry, int dialogue) {
  switch (dialogue) {
    case 1:
      return DecodeScript(entry.texts[0].size() > kKeyLength ? entry.texts[0].substr(kKeyLength)
                                                             : std::string());
    case 2:
      return DecodeScript(entry.texts[1] + entry.texts[2]);
    case 3:
      return DecodeScript(entry.texts[3] + entry.texts[4]);
    default:
      return std::nullopt;
  }
}

}  // namespace datexj
