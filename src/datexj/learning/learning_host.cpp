#include "datexj/learning/learning_host.h"

#include <algorithm>
#include <cstring>

namespace datexj {
namespace {

LearningHost& Self(void* context) {
  return *static_cast<LearningHost*>(context);
}

}  // namespace

LearningHost::LearningHost(LearningTerminal& terminal, TransactionNumberSupply& tans,
                           const std::filesystem::path& directory)
    : m_terminal(terminal), m_tans(tans) {
  const std::u8string path = directory.u8string();
  m_directory.assign(path.begin(), path.end());
  m_abi.context = this;
  m_abi.directory = m_directory.c_str();
  m_abi.sendKeys = [](void* c, const char* bytes, int count) {
    Self(c).m_terminal.SendKeys(std::string_view(bytes, static_cast<std::size_t>(count)));
  };
  m_abi.readRow = [](void* c, int row, std::uint8_t* out) {
    const std::string text = Self(c).m_terminal.Row(row);
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<std::uint8_t>(n);
    std::memcpy(out + 1, text.data(), n);
  };
  m_abi.waitForAnswer = [](void* c, int ms) {
    return Self(c).m_terminal.WaitForAnswer(ms) ? 1 : 0;
  };
  m_abi.online = [](void* c) { return Self(c).m_terminal.Online() ? 1 : 0; };
  m_abi.tanCount = [](void* c, double bank, double account) {
    return Self(c).m_tans.Count({bank, account});
  };
  m_abi.tanTake = [](void* c, double bank, double account, char* out) {
    const std::optional<std::string> tan = Self(c).m_tans.Take({bank, account});
    if (!tan || tan->size() != 6) {
      if (tan) Self(c).m_tans.GiveBack({bank, account}, *tan);
      return 0;
    }
    std::memcpy(out, tan->c_str(), 7);
    return 1;
  };
  m_abi.tanSpent = [](void* c, double bank, double account, const char* tan) {
    return Self(c).m_tans.Spent({bank, account}, tan) ? 1 : 0;
  };
  m_abi.tanGiveBack = [](void* c, double bank, double account, const char* tan) {
    Self(c).m_tans.GiveBack({bank, account}, tan);
  };
  m_abi.tanHolds = [](void* c, double bank, double account, const char* text) {
    return Self(c).m_tans.Holds({bank, account}, text) ? 1 : 0;
  };
}

}  // namespace datexj
