#pragma once

// The table of streamable types: type number -> factory of an empty object of that
// type. TObjectReader::ReadObject looks every type number up here, makes the object and
// lets it read its fields. The program registers all its types once at start (each
// subsystem offers a Register...Types(TStreamRegistry&) function); tests either use a
// registry of their own (TObjectReader::SetRegistry) or a TScopedTypeRegistration.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "base/streamable.h"

namespace base {

using StreamFactory = std::function<std::unique_ptr<TStreamable>()>;

class TStreamRegistry {
public:
  TStreamRegistry() = default;

  // Registers `factory` under `typeNumber`. Answers false and changes nothing when the
  // number is 0 (the missing object), already taken, or the factory is empty.
  bool Register(std::uint16_t typeNumber, StreamFactory factory);
  // Registers T, default-constructed, under its T::kTypeNumber.
  template <class T>
  bool Register() {
    return Register(T::kTypeNumber, [] { return std::unique_ptr<TStreamable>(new T()); });
  }
  // Puts `factory` under `typeNumber` whatever was there and answers the previous
  // factory (empty when there was none); an empty `factory` removes the entry.
  StreamFactory Replace(std::uint16_t typeNumber, StreamFactory factory);
  void Unregister(std::uint16_t typeNumber);

  bool Contains(std::uint16_t typeNumber) const;
  // A new empty object of that type, or nullptr when the number is not registered.
  std::unique_ptr<TStreamable> Create(std::uint16_t typeNumber) const;

private:
  std::map<std::uint16_t, StreamFactory> m_factories;
};

// The program's registry. It starts with base's own types (the generic collection, 50).
TStreamRegistry& StreamRegistry();

// Registers a factory for the lifetime of this object and restores the previous state
// afterwards (for tests that need a type in the program's registry).
class TScopedTypeRegistration {
public:
  TScopedTypeRegistration(std::uint16_t typeNumber, StreamFactory factory,
                          TStreamRegistry& registry = StreamRegistry());
  ~TScopedTypeRegistration();
  TScopedTypeRegistration(const TScopedTypeRegistration&) = delete;
  TScopedTypeRegistration& operator=(const TScopedTypeRegistration&) = delete;

private:
  TStreamRegistry& m_registry;
  std::uint16_t m_typeNumber;
  StreamFactory m_previous;
};

}  // namespace base
