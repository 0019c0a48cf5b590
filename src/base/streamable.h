#pragma once

#include <cstdint>

namespace base {

class TObjectReader;
class TObjectWriter;

// An object that lives in an object stream: a 16-bit type number followed by its
// fields. The writer puts the type number in front (TObjectWriter::WriteObject); Write
// and Read handle only the fields behind it, always in the same order.
//
// Read may assume nothing about the bytes: it reads its fields through the reader,
// which answers zeros and sets a sticking status once the data run out or a text's
// length byte is out of range. Read sets kBadData itself when a field holds a value the
// object cannot hold; it never throws and never stops the program.
class TStreamable {
public:
  virtual ~TStreamable() = default;

  // The number this object's type is registered under (TStreamRegistry); never 0,
  // which stands for "missing object".
  virtual std::uint16_t TypeNumber() const = 0;
  virtual void Read(TObjectReader& in) = 0;
  virtual void Write(TObjectWriter& out) const = 0;
};

// Type number of the "missing object": written as the number alone, read as nullptr.
inline constexpr std::uint16_t kMissingObject = 0;

}  // namespace base
