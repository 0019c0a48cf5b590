#include "datexj/learning/procedure_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/cp1252.h"
#include "datexj/learned_procedures.h"

namespace datexj {
namespace {

constexpr char kIni = '\x13';
constexpr char kTer = '\x0D';
constexpr char kTerAlt = '\x1C';
constexpr char kDct = '\x1A';
constexpr std::size_t kMinSubstituted = 3;  // shorter field texts would be found anywhere

bool Terminator(char c) {
  return c == kTer || c == kTerAlt || c == kDct;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", std::fabs(value));
  return text;
}

std::string AmountText(double amount, char separator) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", std::fabs(amount));
  std::string out = text;
  std::replace(out.begin(), out.end(), '.', separator);
  return out;
}

void EncodeByte(std::string& out, unsigned char c) {
  static const char* hex = "0123456789abcdef";
  if (c == static_cast<unsigned char>(kIni)) {
    out += '*';
  } else if (c == static_cast<unsigned char>(kTer)) {
    out += '#';
  } else if (c < 0x20 || c >= 0x7F || c == '\\' || c == '=' || c == ';' || c == '{' || c == '*' ||
             c == '#') {
    out += '\\';
    out += hex[c >> 4];
    out += hex[c & 15];
  } else {
    out += static_cast<char>(c);
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool ValidKeys(const std::string& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\\') {
      if (i + 2 >= keys.size() || HexValue(keys[i + 1]) < 0 || HexValue(keys[i + 2]) < 0) {
        return false;
      }
      i += 2;
    } else if (keys[i] == '{') {
      if (i + 2 >= keys.size() || keys[i + 2] != '}') return false;
      i += 2;
    }
  }
  return true;
}

}  // namespace

std::string EncodeScript(const ProcedureScript& script) {
  std::string out;
  for (const ScriptInput& input : script) {
    char digest[16];
    std::snprintf(digest, sizeof digest, "%08x", static_cast<unsigned>(input.digest));
    out += input.keys + "=" + digest + ";";
  }
  return out;
}

std::optional<ProcedureScript> DecodeScript(const std::string& text) {
  ProcedureScript script;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find(';', at);
    if (end == std::string::npos) return std::nullopt;
    const std::string item = text.substr(at, end - at);
    const std::size_t eq = item.rfind('=');
    if (eq == std::string::npos || item.size() - eq - 1 != 8) return std::nullopt;
    ScriptInput input;
    input.keys = item.substr(0, eq);
    if (!ValidKeys(input.keys)) return std::nullopt;
    for (std::size_t i = eq + 1; i < item.size(); ++i) {
      const int v = HexValue(item[i]);
      if (v < 0) return std::nullopt;
      input.digest = (input.digest << 4) | static_cast<std::uint32_t>(v);
    }
    script.push_back(std::move(input));
    at = end + 1;
  }
  return script;
}

std::vector<FieldText> RecordFieldTexts(const TransferRecord& record) {
  std::vector<FieldText> fields = {
      {'B', BankCodeKey(record.recipientBankCode)},
      {'K', Number(record.recipientAccount)},
      {'D', AmountText(record.amount, ',')},
      {'d', AmountText(record.amount, '.')},
      {'E', record.recipientName},
      {'V', record.purpose},
      {'S', Number(record.senderAccount)},
  };
  std::erase_if(fields, [](const FieldText& f) { return f.text.empty(); });
  return fields;
}

std::uint32_t PageDigest(const std::vector<std::string>& rows, const TransferRecord& record) {
  std::vector<std::string> variable;
  for (const FieldText& f : RecordFieldTexts(record)) variable.push_back(f.text);
  for (const std::string* t : {&record.senderName, &record.senderBank, &record.recipientBank}) {
    variable.push_back(*t);
  }
  std::erase_if(variable, [](const std::string& t) { return t.size() < kMinSubstituted; });
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string row = rows[r];
    row.erase(row.find_last_not_of(' ') + 1);
    if (std::any_of(row.begin(), row.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    if (std::any_of(variable.begin(), variable.end(),
                    [&row](const std::string& t) { return row.find(t) != std::string::npos; })) {
      continue;
    }
    const std::string item = std::to_string(r + 1) + ":" + row + "\n";
    for (const char c : item) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
  }
  return hash;
}

std::string EncodeInput(const std::string& raw, const TransferRecord& record,
                        const std::string& tan, int dialogue) {
  std::size_t begin = 0;
  while (begin < raw.size() && raw[begin] == kIni) ++begin;
  std::size_t end = raw.size();
  while (end > begin && Terminator(raw[end - 1])) --end;
  const std::string body = raw.substr(begin, end - begin);
  std::string out;
  for (std::size_t i = 0; i < begin; ++i) EncodeByte(out, static_cast<unsigned char>(raw[i]));
  char placeholder = 0;
  if (!body.empty()) {
    if (!tan.empty() && body == tan) {
      placeholder = 'T';
    } else {
      for (const FieldText& f : RecordFieldTexts(record)) {
        if (dialogue < 3 && f.placeholder != 'S') continue;
        if (body == base::Utf8ToCp1252(f.text)) {
          placeholder = f.placeholder;
          break;
        }
      }
    }
  }
  if (placeholder != 0) {
    out += std::string("{") + placeholder + "}";
  } else {
    for (const char c : body) EncodeByte(out, static_cast<unsigned char>(c));
  }
  for (std::size_t i = end; i < raw.size(); ++i) {
    EncodeByte(out, static_cast<unsigned char>(raw[i]));
  }
  return out;
}

bool ExpandKeys(const std::string& keys, const TransferRecord& record, const std::string& tan,
                std::string& raw) {
  raw.clear();
  const std::vector<FieldText> fields = RecordFieldTexts(record);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char c = keys[i];
    if (c == '*') {
      raw += kIni;
    } else if (c == '#') {
      raw += kTer;
    } else if (c == '\\') {
      if (i + 2 >= keys.size()) return false;
      const int hi = HexValue(keys[i + 1]);
      const int lo = HexValue(keys[i + 2]);
      if (hi < 0 || lo < 0) return false;
      raw += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (c == '{') {
      if (i + 2 >= keys.size() || keys[i + 2] != '}') return false;
      const char p = keys[i + 1];
      i += 2;
      if (p == 'T') {
        raw += tan;
        continue;
      }
      const auto f = std::find_if(fields.begin(), fields.end(),
                                  [p](const FieldText& t) { return t.placeholder == p; });
      if (f != fields.end()) {
        raw += base::Utf8ToCp1252(f->text);
      } else if (p != 'E' && p != 'V') {
        return false;  // only texts may be empty
      }
    } else {
      raw += c;
    }
  }
  return true;
}

bool NeedsTan(const std::string& keys) {
  return keys.find("{T}") != std::string::npos;
}

}  // namespace datexj
