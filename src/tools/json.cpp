#include "tools/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "base/quoted_string.h"
#include "base/utf8.h"

namespace tools {

const Json* Json::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  for (const Member& member : AsObject()) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

void Json::Set(std::string key, Json value) {
  Object& members = AsObject();
  for (Member& member : members) {
    if (member.first == key) {
      member.second = std::move(value);
      return;
    }
  }
  members.emplace_back(std::move(key), std::move(value));
}

namespace {

void WriteString(std::string& out, const std::string& text) {
  out += base::QuotedString(text);
}

void WriteNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

bool IsScalar(const Json& value) {
  return !value.IsArray() && !value.IsObject();
}

void WriteValue(std::string& out, const Json& value, int depth) {
  const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
  const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
  switch (value.type()) {
    case Json::Type::kNull:
      out += "null";
      break;
    case Json::Type::kBool:
      out += value.AsBool() ? "true" : "false";
      break;
    case Json::Type::kNumber:
      WriteNumber(out, value.AsNumber());
      break;
    case Json::Type::kString:
      WriteString(out, value.AsString());
      break;
    case Json::Type::kArray: {
      const Json::Array& elements = value.AsArray();
      if (elements.empty()) {
        out += "[]";
        break;
      }
      // Short lists of plain values (the tiers of an account, a date's parts) stay on
      // one line; everything else gets a line per element.
      bool inline_list = elements.size() <= 8;
      for (const Json& e : elements) inline_list = inline_list && IsScalar(e);
      if (inline_list) {
        out += '[';
        for (std::size_t i = 0; i < elements.size(); ++i) {
          if (i > 0) out += ", ";
          WriteValue(out, elements[i], depth + 1);
        }
        out += ']';
        break;
      }
      out += "[\n";
      for (std::size_t i = 0; i < elements.size(); ++i) {
        out += indent;
        WriteValue(out, elements[i], depth + 1);
        out += i + 1 < elements.size() ? ",\n" : "\n";
      }
      out += closing;
      out += ']';
      break;
    }
    case Json::Type::kObject: {
      const Json::Object& members = value.AsObject();
      if (members.empty()) {
        out += "{}";
        break;
      }
      // Small records of plain values (an interest tier, an agenda event) stay on one
      // line when it is short.
      bool inline_record = members.size() <= 4;
      for (const Json::Member& m : members) inline_record = inline_record && IsScalar(m.second);
      if (inline_record) {
        std::string line = "{";
        for (std::size_t i = 0; i < members.size(); ++i) {
          if (i > 0) line += ", ";
          WriteString(line, members[i].first);
          line += ": ";
          WriteValue(line, members[i].second, depth + 1);
        }
        line += '}';
        if (line.size() <= 80) {
          out += line;
          break;
        }
      }
      out += "{\n";
      for (std::size_t i = 0; i < members.size(); ++i) {
        out += indent;
        WriteString(out, members[i].first);
        out += ": ";
        WriteValue(out, members[i].second, depth + 1);
        out += i + 1 < members.size() ? ",\n" : "\n";
      }
      out += closing;
      out += '}';
      break;
    }
  }
}

class Parser {
public:
  explicit Parser(std::string_view text) : m_text(text) {}

  std::optional<Json> ParseDocument(std::string& error) {
    SkipBlanks();
    std::optional<Json> value = ParseValue(0);
    if (value) {
      SkipBlanks();
      if (m_pos != m_text.size()) Fail("Zeichen hinter dem JSON-Wert");
    }
    if (!m_error.empty()) {
      error = m_error;
      return std::nullopt;
    }
    return value;
  }

private:
  static constexpr int kMaxDepth = 256;

  void Fail(std::string_view what) {
    if (!m_error.empty()) return;
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < m_pos && i < m_text.size(); ++i) {
      if (m_text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    m_error = std::string(what) + " (Zeile " + std::to_string(line) + ", Spalte " +
              std::to_string(column) + ")";
  }

  bool AtEnd() const { return m_pos >= m_text.size(); }
  char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }

  void SkipBlanks() {
    while (!AtEnd()) {
      const char c = m_text[m_pos];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++m_pos;
    }
  }

  bool Literal(std::string_view word) {
    if (m_text.substr(m_pos, word.size()) != word) return false;
    m_pos += word.size();
    return true;
  }

  std::optional<Json> ParseValue(int depth) {
    if (depth > kMaxDepth) {
      Fail("JSON zu tief verschachtelt");
      return std::nullopt;
    }
    switch (Peek()) {
      case '{':
        return ParseObject(depth);
      case '[':
        return ParseArray(depth);
      case '"': {
        std::optional<std::string> text = ParseString();
        if (!text) return std::nullopt;
        return Json(std::move(*text));
      }
      case 't':
        if (Literal("true")) return Json(true);
        break;
      case 'f':
        if (Literal("false")) return Json(false);
        break;
      case 'n':
        if (Literal("null")) return Json(nullptr);
        break;
      default:
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ParseNumber();
    }
    Fail(AtEnd() ? "unerwartetes Ende des JSON-Textes" : "unerwartetes Zeichen");
    return std::nullopt;
  }

  std::optional<Json> ParseObject(int depth) {
    ++m_pos;  // '{'
    Json object = Json::MakeObject();
    SkipBlanks();
    if (Peek() == '}') {
      ++m_pos;
      return object;
    }
    while (true) {
      SkipBlanks();
      if (Peek() != '"') {
        Fail("Name eines Objektfeldes erwartet");
        return std::nullopt;
      }
      const std::size_t keyStart = m_pos;
      std::optional<std::string> key = ParseString();
      if (!key) return std::nullopt;
      if (object.Find(*key) != nullptr) {
        m_pos = keyStart;
        Fail("Feld \"" + *key + "\" doppelt");
        return std::nullopt;
      }
      SkipBlanks();
      if (Peek() != ':') {
        Fail("':' erwartet");
        return std::nullopt;
      }
      ++m_pos;
      SkipBlanks();
      std::optional<Json> value = ParseValue(depth + 1);
      if (!value) return std::nullopt;
      object.AsObject().emplace_back(std::move(*key), std::move(*value));
      SkipBlanks();
      if (Peek() == ',') {
        ++m_pos;
        continue;
      }
      if (Peek() == '}') {
        ++m_pos;
        return object;
      }
      Fail("',' oder '}' erwartet");
      return std::nullopt;
    }
  }

  std::optional<Json> ParseArray(int depth) {
    ++m_pos;  // '['
    Json array = Json::MakeArray();
    SkipBlanks();
    if (Peek() == ']') {
      ++m_pos;
      return array;
    }
    while (true) {
      SkipBlanks();
      std::optional<Json> value = ParseValue(depth + 1);
      if (!value) return std::nullopt;
      array.Append(std::move(*value));
      SkipBlanks();
      if (Peek() == ',') {
        ++m_pos;
        continue;
      }
      if (Peek() == ']') {
        ++m_pos;
        return array;
      }
      Fail("',' oder ']' erwartet");
      return std::nullopt;
    }
  }

  std::optional<Json> ParseNumber() {
    // The JSON grammar first (from_chars alone would also take "01" or "1."), then
    // from_chars for the correctly rounded value.
    const std::size_t start = m_pos;
    if (Peek() == '-') ++m_pos;
    if (Peek() == '0') {
      ++m_pos;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Peek() >= '0' && Peek() <= '9') ++m_pos;
    } else {
      Fail("Ziffer erwartet");
      return std::nullopt;
    }
    if (Peek() == '.') {
      ++m_pos;
      if (!(Peek() >= '0' && Peek() <= '9')) {
        Fail("Ziffer nach dem Dezimalpunkt erwartet");
        return std::nullopt;
      }
      while (Peek() >= '0' && Peek() <= '9') ++m_pos;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++m_pos;
      if (Peek() == '+' || Peek() == '-') ++m_pos;
      if (!(Peek() >= '0' && Peek() <= '9')) {
        Fail("Ziffer im Exponenten erwartet");
        return std::nullopt;
      }
      while (Peek() >= '0' && Peek() <= '9') ++m_pos;
    }
    double value = 0;
    const char* first = m_text.data() + start;
    const char* last = m_text.data() + m_pos;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || result.ptr != last) {
      m_pos = start;
      Fail("Zahl außerhalb des darstellbaren Bereichs");
      return std::nullopt;
    }
    return Json(value);
  }

  std::optional<unsigned> ParseHex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Peek();
      unsigned digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        Fail("vier Hexadezimalziffern nach \\u erwartet");
        return std::nullopt;
      }
      value = value * 16 + digit;
      ++m_pos;
    }
    return value;
  }

  std::optional<std::string> ParseString() {
    ++m_pos;  // opening quote
    std::string out;
    while (true) {
      if (AtEnd()) {
        Fail("Text ohne schließendes Anführungszeichen");
        return std::nullopt;
      }
      const auto c = static_cast<unsigned char>(m_text[m_pos]);
      if (c == '"') {
        ++m_pos;
        return out;
      }
      if (c < 0x20) {
        Fail("Steuerzeichen im Text");
        return std::nullopt;
      }
      if (c == '\\') {
        ++m_pos;
        const char e = Peek();
        ++m_pos;
        switch (e) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u': {
            std::optional<unsigned> unit = ParseHex4();
            if (!unit) return std::nullopt;
            std::uint32_t cp = *unit;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              if (!Literal("\\u")) {
                Fail("unvollständiges Surrogatpaar");
                return std::nullopt;
              }
              std::optional<unsigned> low = ParseHex4();
              if (!low) return std::nullopt;
              if (*low < 0xDC00 || *low > 0xDFFF) {
                Fail("ungültiges Surrogatpaar");
                return std::nullopt;
              }
              cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
              Fail("ungültiges Surrogatpaar");
              return std::nullopt;
            }
            base::AppendUtf8(out, cp);
            break;
          }
          default:
            --m_pos;
            Fail("unbekannte Escape-Folge");
            return std::nullopt;
        }
        continue;
      }
      if (c < 0x80) {
        out += static_cast<char>(c);
        ++m_pos;
        continue;
      }
      const std::size_t length = base::DecodeUtf8At(m_text, m_pos).length;
      if (length == 0) {
        Fail("ungültiges UTF-8");
        return std::nullopt;
      }
      out.append(m_text.substr(m_pos, length));
      m_pos += length;
    }
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
  std::string m_error;
};

}  // namespace

std::string WriteJson(const Json& value) {
  std::string out;
  WriteValue(out, value, 0);
  out += '\n';
  return out;
}

std::optional<Json> ParseJson(std::string_view text, std::string& error) {
  return Parser(text).ParseDocument(error);
}

}  // namespace tools
