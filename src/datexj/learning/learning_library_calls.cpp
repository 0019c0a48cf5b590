#include "datexj/learning/learning_library_calls.h"

#include <algorithm>
#include <cstring>

namespace datexj {

bool LearningLibraryCalls::Prepare(LearningHost& host, const TransferRecord& record,
                                   int& connection) {
  m_record = SerializeTransferRecord(record);
  int status = 1;
  m_library.As<void (*)(KassiopaLearningHost*, const std::uint8_t*, int*, int*)>(1)(
      host.Abi(), m_record.data(), &status, &connection);
  return status == 0;
}

bool LearningLibraryCalls::BeginDialogue(int dialogue) {
  static constexpr int kOrdinals[] = {2, 3, 5};
  if (dialogue < 1 || dialogue > 3) return false;
  return m_library.As<int (*)()>(kOrdinals[dialogue - 1])() != 0;
}

void LearningLibraryCalls::KeysGoingOut(std::string_view keys) {
  auto call = m_library.As<void (*)(const std::uint8_t*)>(4);
  while (!keys.empty()) {  // in pieces of at most 255 bytes
    std::uint8_t text[256];
    const std::size_t n = std::min<std::size_t>(keys.size(), 255);
    text[0] = static_cast<std::uint8_t>(n);
    std::memcpy(text + 1, keys.data(), n);
    call(text);
    keys.remove_prefix(n);
  }
}

bool LearningLibraryCalls::EndDialogue() {
  return m_library.As<int (*)()>(6)() != 0;
}

bool LearningLibraryCalls::Replay() {
  return m_library.As<int (*)()>(8)() != 0;
}

std::string LearningLibraryCalls::LastMessage() const {
  std::uint8_t out[256] = {};
  m_library.As<void (*)(std::uint8_t*)>(7)(out);
  return std::string(reinterpret_cast<const char*>(out + 1), out[0]);
}

}  // namespace datexj
