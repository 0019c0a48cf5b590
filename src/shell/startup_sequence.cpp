/*
 * Holds named start-up steps in order and runs them until one answers false. Names are unique,
 * which lets other code insert around a step or replace it by name. Each change answers false and
 * leaves the list alone when its name is taken or the step it refers to is absent.
 */
#include "shell/startup_sequence.h"

#include <algorithm>
#include <utility>

namespace shell {

std::vector<TStartupSequence::Entry>::iterator TStartupSequence::Find(std::string_view name) {
  return std::find_if(m_steps.begin(), m_steps.end(),
                      [&](const Entry& entry) { return entry.name == name; });
}

bool TStartupSequence::Contains(std::string_view name) const {
  return std::any_of(m_steps.begin(), m_steps.end(),
                     [&](const Entry& entry) { return entry.name == name; });
}

bool TStartupSequence::Add(std::string name, Step step) {
  if (Contains(name)) return false;
  m_steps.push_back(Entry{std::move(name), std::move(step)});
  return true;
}

bool TStartupSequence::InsertAfter(std::string_view existing, std::string name, Step step) {
  if (Contains(name)) return false;
  auto it = Find(existing);
  if (it == m_steps.end()) return false;
  // Of two steps inserted after the same one, the later insertion runs first.
  m_steps.insert(it + 1, Entry{std::move(name), std::move(step)});
  return true;
}

bool TStartupSequence::InsertBefore(std::string_view existing, std::string name, Step step) {
  if (Contains(name)) return false;
  auto it = Find(existing);
  if (it == m_steps.end()) return false;
  m_steps.insert(it, Entry{std::move(name), std::move(step)});
  return true;
}

bool TStartupSequence::Replace(std::string_view name, Step step) {
  auto it = Find(name);
  if (it == m_steps.end()) return false;
  // The step keeps its place and name; only the action changes.
  it->step = std::move(step);
  return true;
}

bool TStartupSequence::Run() {
  m_ran.clear();
  // Indexes, not iterators: a step may wire further steps in behind itself.
  for (std::size_t i = 0; i < m_steps.size(); ++i) {
    // An entry without an action is passed over and not recorded as run.
    if (!m_steps[i].step) continue;
    // Recorded before the call, so after a stop the last name is the step that failed.
    m_ran.push_back(m_steps[i].name);
    // Runs a copy, because a step that adds others may reallocate the list and destroy the
    // function being executed.
    const Step step = m_steps[i].step;
    if (!step()) return false;
  }
  return true;
}

std::vector<std::string> TStartupSequence::Names() const {
  std::vector<std::string> names;
  names.reserve(m_steps.size());
  for (const Entry& entry : m_steps) names.push_back(entry.name);
  return names;
}

}  // namespace shell
