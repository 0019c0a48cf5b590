#pragma once

// LearningHost: the program's side of the learning library's host (learning_abi.h): the
// line and the page through a LearningTerminal, the TANs through a
// TransactionNumberSupply, BB.DAT in the working directory. Both must outlive the host.

#include <filesystem>
#include <string>

#include "datexj/learning/learning_abi.h"
#include "datexj/learning/learning_terminal.h"
#include "datexj/learning/transaction_number_supply.h"

namespace datexj {

class LearningHost {
public:
  LearningHost(LearningTerminal& terminal, TransactionNumberSupply& tans,
               const std::filesystem::path& directory);
  LearningHost(const LearningHost&) = delete;
  LearningHost& operator=(const LearningHost&) = delete;

  KassiopaLearningHost* Abi() { return &m_abi; }
  LearningTerminal& Terminal() { return m_terminal; }

private:
  LearningTerminal& m_terminal;
  TransactionNumberSupply& m_tans;
  std::string m_directory;
  KassiopaLearningHost m_abi{};
};

}  // namespace datexj
