#pragma once

// Counts the default beeps (base::Beep) for the lifetime of the object, then puts the
// previous beeper back.

#include "base/beep.h"

namespace testsupport {

class CountingBeeper : public base::Beeper {
public:
  CountingBeeper() : m_previous(base::SetBeeper(this)) {}
  ~CountingBeeper() override { base::SetBeeper(m_previous); }
  CountingBeeper(const CountingBeeper&) = delete;
  CountingBeeper& operator=(const CountingBeeper&) = delete;

  void Beep() override { ++m_count; }
  int Count() const { return m_count; }

private:
  base::Beeper* m_previous;
  int m_count = 0;
};

}  // namespace testsupport
