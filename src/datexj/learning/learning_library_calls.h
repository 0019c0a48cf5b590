#pragma once

// LearningLibraryCalls: the learning library's entries (learning_abi.h) called with the
// program's types. The library must be bound (BindLearningLibrary).

#include <string>
#include <string_view>

#include "datexj/learning/learning_host.h"
#include "datexj/ordinal_library.h"
#include "datexj/transfer_record.h"

namespace datexj {

class LearningLibraryCalls {
public:
  explicit LearningLibraryCalls(const OrdinalLibrary& library) : m_library(library) {}

  // Ordinal 1; false when the library did not take the record. `connection` is read on
  // every later call: the flag of the open connection.
  bool Prepare(LearningHost& host, const TransferRecord& record, int& connection);
  // Ordinals 2, 3, 5 for dialogues 1, 2, 3.
  bool BeginDialogue(int dialogue);
  // Ordinal 4, before the keys go out.
  void KeysGoingOut(std::string_view keys);
  // Ordinal 6.
  bool EndDialogue();
  // Ordinal 8.
  bool Replay();
  // Ordinal 7.
  std::string LastMessage() const;

private:
  const OrdinalLibrary& m_library;
  TransferRecordBytes m_record{};
};

}  // namespace datexj
