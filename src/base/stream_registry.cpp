/*
 * Maps type numbers to factories that build empty objects for the stream reader. Register refuses
 * a number already taken, while Replace swaps the entry and hands back the old factory, which
 * TScopedTypeRegistration keeps until its destructor puts it back.
 */
#include "base/stream_registry.h"

#include <utility>

#include "base/collection.h"

namespace base {

bool TStreamRegistry::Register(std::uint16_t typeNumber, StreamFactory factory) {
  if (typeNumber == kMissingObject || !factory) return false;
  return m_factories.emplace(typeNumber, std::move(factory)).second;
}

StreamFactory TStreamRegistry::Replace(std::uint16_t typeNumber, StreamFactory factory) {
  StreamFactory previous;
  auto it = m_factories.find(typeNumber);
  if (it != m_factories.end()) {
    previous = std::move(it->second);
    m_factories.erase(it);
  }
  // emplace leaves an existing key alone, so the old entry had to be erased above; otherwise the
  // new factory would be dropped silently.
  if (factory && typeNumber != kMissingObject) m_factories.emplace(typeNumber, std::move(factory));
  return previous;
}

void TStreamRegistry::Unregister(std::uint16_t typeNumber) {
  m_factories.erase(typeNumber);
}

bool TStreamRegistry::Contains(std::uint16_t typeNumber) const {
  return m_factories.find(typeNumber) != m_factories.end();
}

std::unique_ptr<TStreamable> TStreamRegistry::Create(std::uint16_t typeNumber) const {
  auto it = m_factories.find(typeNumber);
  if (it == m_factories.end()) return nullptr;
  return it->second();
}

TStreamRegistry& StreamRegistry() {
  static TStreamRegistry registry;
  // Runs once, on the first call, so TCollection is registered before a caller gets the registry.
  static const bool baseTypesRegistered = registry.Register<TCollection>();
  (void)baseTypesRegistered;
  return registry;
}

TScopedTypeRegistration::TScopedTypeRegistration(std::uint16_t typeNumber, StreamFactory factory,
                                                 TStreamRegistry& registry)
    : m_registry(registry), m_typeNumber(typeNumber) {
  m_previous = m_registry.Replace(typeNumber, std::move(factory));
}

TScopedTypeRegistration::~TScopedTypeRegistration() {
  // An empty m_previous removes the entry, so a number that was free becomes free again. Nested
  // registrations of one number must end in reverse order.
  m_registry.Replace(m_typeNumber, std::move(m_previous));
}

}  // namespace base
