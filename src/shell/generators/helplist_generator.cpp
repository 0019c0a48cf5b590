// Makes the delivered "HelpList.DAT" from its text source:
//
//   kassiopa_helplist_generator <helplist.tsv> <HelpList.DAT>
//
// The source holds exactly 43 lines "<command id><TAB><hint>" (UTF-8; # comments and empty
// lines ignored). A wrong count, a bad id, an id used twice or a hint longer than 255
// characters fails the build with the line named.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "base/object_stream.h"
#include "shell/help_list.h"
#include "shell/text_cut.h"

namespace {

int Fail(const std::string& source, int line, const std::string& message) {
  std::cerr << source << ":" << line << ": " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kassiopa_helplist_generator <helplist.tsv> <HelpList.DAT>\n";
    return 2;
  }
  const std::string source = argv[1];
  std::ifstream in(source, std::ios::binary);
  if (!in) return Fail(source, 0, "cannot be read");

  shell::THelpList list;
  std::set<int> ids;
  int count = 0;
  int lineNumber = 0;
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return Fail(source, lineNumber, "expected <id><TAB><hint>");
    int id = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + tab, id);
    if (ec != std::errc() || end != line.data() + tab || id <= 0) {
      return Fail(source, lineNumber, "the id is not a positive number");
    }
    if (!ids.insert(id).second) return Fail(source, lineNumber, "id used twice");
    const std::string hint = line.substr(tab + 1);
    if (shell::CutCharacters(hint, shell::THelpList::kTextCapacity) != hint) {
      return Fail(source, lineNumber, "hint longer than 255 characters");
    }
    if (count == shell::THelpList::kEntries) {
      return Fail(source, lineNumber, "more than 43 hints");
    }
    list.Set(count++, id, hint);
  }
  if (count != shell::THelpList::kEntries) {
    return Fail(source, lineNumber, "exactly 43 hints expected, found " + std::to_string(count));
  }

  base::TFileWriter out(argv[2]);
  out.WriteObject(&list);
  if (!out.Close()) {
    std::cerr << argv[2] << ": kann nicht geschrieben werden ("
              << base::StreamStatusName(out.Status()) << ")\n";
    return 1;
  }
  return 0;
}
