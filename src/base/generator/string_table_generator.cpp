// Build-time generator: turns resources/strings.tsv into the C++ table of kassiopa_base.
// Usage: string_table_generator <strings.tsv> <output.cpp>
//
// A malformed table fails the build with "file:line: reason" rather than losing a text at
// run time. The output is written to a temporary file and renamed, so an interrupted run
// never leaves half a table behind.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "base/utf8.h"

namespace {

struct Failure {
  int line;
  std::string reason;
};

// Resolves the escapes of one text; answers false with `reason` set on a bad escape.
bool Unescape(const std::string& raw, std::string& out, std::string& reason) {
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out += raw[i];
      continue;
    }
    if (i + 1 == raw.size()) {
      reason = "text ends in a lone backslash";
      return false;
    }
    switch (raw[++i]) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 's':
        out += ' ';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        reason = std::string("unknown escape \\") + raw[i];
        return false;
    }
  }
  return true;
}

bool ParseTable(std::istream& in, std::map<int, std::string>& table, Failure& failure) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // tolerate CRLF files
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      failure = {number, "no TAB between id and text"};
      return false;
    }
    const std::string idText = line.substr(0, tab);
    if (idText.empty() || idText.size() > 9 ||
        idText.find_first_not_of("0123456789") != std::string::npos) {
      failure = {number, "id \"" + idText + "\" is not a non-negative number"};
      return false;
    }
    const int id = std::stoi(idText);
    const std::string raw = line.substr(tab + 1);
    if (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) {
      failure = {number, "text ends in a raw blank or tab; write it as \\s or \\t"};
      return false;
    }
    if (!base::IsValidUtf8(raw)) {
      failure = {number, "text is not valid UTF-8"};
      return false;
    }
    std::string text;
    std::string reason;
    if (!Unescape(raw, text, reason)) {
      failure = {number, reason};
      return false;
    }
    if (!table.emplace(id, text).second) {
      failure = {number, "id " + idText + " appears twice"};
      return false;
    }
  }
  return true;
}

// Octal escapes for everything outside printable ASCII: they never run into the next
// character the way \x escapes do.
std::string CppLiteral(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '?') {
      out += "\\?";  // no trigraphs
    } else if (c >= 0x20 && c < 0x7F) {
      out += ch;
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: string_table_generator <strings.tsv> <output.cpp>\n";
    return 2;
  }
  const std::string input = argv[1];
  const std::filesystem::path output = argv[2];
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << input << ": cannot be read\n";
    return 1;
  }
  std::map<int, std::string> table;
  Failure failure{};
  if (!ParseTable(in, table, failure)) {
    std::cerr << input << ":" << failure.line << ": " << failure.reason << "\n";
    return 1;
  }

  std::ostringstream code;
  code << "// Generated from " << input << " by string_table_generator. Do not edit.\n"
       << "#include \"base/string_table_p.h\"\n\n"
       << "namespace base::detail {\n\n"
       << "const StringEntry kStringTable[] = {\n";
  for (const auto& [id, text] : table) {
    code << "    {" << id << ", " << CppLiteral(text) << ", " << text.size() << "},\n";
  }
  if (table.empty()) code << "    {0, \"\", 0},\n";  // an array needs one element
  code << "};\n"
       << "const std::size_t kStringTableSize = " << table.size() << ";\n\n"
       << "}  // namespace base::detail\n";

  std::filesystem::path temporary = output;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << code.str();
    if (!out.flush()) {
      std::cerr << temporary.string() << ": cannot be written\n";
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, output, error);
  if (error) {
    std::cerr << output.string() << ": " << error.message() << "\n";
    return 1;
  }
  return 0;
}
