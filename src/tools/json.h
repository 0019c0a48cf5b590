#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tools {

// A JSON value as kassiopa-cli reads and writes it. Objects keep the order of their
// members, so a dump lists the fields in the order the file holds them. Numbers are
// doubles: every integer field of the data files (at most 32 bits) is exact in one, and
// doubles are written in their shortest round-trip form, so a value survives a dump and
// a write bit for bit.
class Json {
public:
  using Array = std::vector<Json>;
  using Member = std::pair<std::string, Json>;
  using Object = std::vector<Member>;

  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool value) : m_value(value) {}
  Json(double value) : m_value(value) {}
  Json(int value) : m_value(static_cast<double>(value)) {}
  Json(long value) : m_value(static_cast<double>(value)) {}
  Json(long long value) : m_value(static_cast<double>(value)) {}
  Json(unsigned value) : m_value(static_cast<double>(value)) {}
  Json(unsigned long value) : m_value(static_cast<double>(value)) {}
  Json(std::string value) : m_value(std::move(value)) {}
  Json(std::string_view value) : m_value(std::string(value)) {}
  Json(const char* value) : m_value(std::string(value)) {}
  Json(Array value) : m_value(std::move(value)) {}
  Json(Object value) : m_value(std::move(value)) {}

  static Json MakeObject() { return Json(Object{}); }
  static Json MakeArray() { return Json(Array{}); }

  Type type() const { return static_cast<Type>(m_value.index()); }
  bool IsNull() const { return type() == Type::kNull; }
  bool IsBool() const { return type() == Type::kBool; }
  bool IsNumber() const { return type() == Type::kNumber; }
  bool IsString() const { return type() == Type::kString; }
  bool IsArray() const { return type() == Type::kArray; }
  bool IsObject() const { return type() == Type::kObject; }

  // Accessors for a value of the matching type; callers check the type first.
  bool AsBool() const { return std::get<bool>(m_value); }
  double AsNumber() const { return std::get<double>(m_value); }
  const std::string& AsString() const { return std::get<std::string>(m_value); }
  const Array& AsArray() const { return std::get<Array>(m_value); }
  Array& AsArray() { return std::get<Array>(m_value); }
  const Object& AsObject() const { return std::get<Object>(m_value); }
  Object& AsObject() { return std::get<Object>(m_value); }

  // Object members: Find answers nullptr when the member is missing (or this is no
  // object); Set replaces an existing member or appends a new one.
  const Json* Find(std::string_view key) const;
  void Set(std::string key, Json value);
  // Array elements.
  void Append(Json value) { AsArray().push_back(std::move(value)); }

  friend bool operator==(const Json& a, const Json& b) = default;

private:
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> m_value;
};

// Writes `value` as indented JSON text (two blanks a level) ending in a newline. Texts
// must be UTF-8; control characters are escaped. A number that is not finite cannot be
// written as JSON and comes out as null: callers encode such values as texts.
std::string WriteJson(const Json& value);

// Reads one JSON value (RFC 8259, UTF-8, nesting at most 256 deep) from `text`. On
// failure the answer is empty and `error` says what is wrong and where (line:column).
std::optional<Json> ParseJson(std::string_view text, std::string& error);

}  // namespace tools
