#pragma once

// One Acquire of a table for the time of a scope. An operation called on a released table
// opens it and closes it again at the end; one called while the table is already acquired
// only counts up and down.

#include "store/db_table.h"

namespace store {

class TAcquired {
public:
  explicit TAcquired(TDbTable& table) : m_table(table), m_held(table.Acquire()) {}
  // A failed Acquire left the count as it was, so there is nothing to give back: a
  // Release then would end somebody else's hold.
  ~TAcquired() {
    if (m_held) m_table.Release();
  }
  TAcquired(const TAcquired&) = delete;
  TAcquired& operator=(const TAcquired&) = delete;

  // Whether the table was acquired (its cursor and extras are open).
  bool Held() const { return m_held; }

private:
  TDbTable& m_table;
  bool m_held;
};

}  // namespace store
