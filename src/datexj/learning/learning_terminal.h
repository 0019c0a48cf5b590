#pragma once

// LearningTerminal: what learning and replaying a banking procedure need of the open
// Datex-J connection: keys out, the page's rows in, and waiting for the page that answers.

#include <string>
#include <string_view>

namespace datexj {

class LearningTerminal {
public:
  virtual ~LearningTerminal() = default;
  // The keys as typed (byte 19 for "*", byte 13 for "#").
  virtual void SendKeys(std::string_view bytes) = 0;
  // Row `row` (1-24), its 40 characters as UTF-8.
  virtual std::string Row(int row) = 0;
  // Waits until a page answered the keys sent last (it changed and is complete) or the
  // time ran out or the line closed; true for an answer.
  virtual bool WaitForAnswer(int timeoutMs) = 0;
  virtual bool Online() = 0;
};

}  // namespace datexj
