#pragma once

// Golden files of the shell tests: tests/data/shell/<name>. Setting the environment
// variable KASSIOPA_UPDATE_GOLDEN=1 rewrites them from the current output (then review
// the diff before committing it).

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace shelltest {

inline std::string GoldenPath(const std::string& name) {
  return std::string(KASSIOPA_TEST_DATA) + "/shell/" + name;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The golden file's content; with KASSIOPA_UPDATE_GOLDEN set, writes `actual` first.
inline std::string Golden(const std::string& name, const std::string& actual) {
  if (const char* update = std::getenv("KASSIOPA_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream out(GoldenPath(name), std::ios::binary | std::ios::trunc);
    out << actual;
  }
  return ReadWholeFile(GoldenPath(name));
}

}  // namespace shelltest
