#pragma once

// Golden recordings of printouts: tests/data/<subsystem>/<name>. With the environment
// variable KASSIOPA_UPDATE_GOLDEN=1 the file is written from the current output first
// (then review the diff before committing it); tests/data/payments/README.md says when
// a recording may change.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The golden file's lines; with KASSIOPA_UPDATE_GOLDEN=1, writes `actual` first.
inline std::vector<std::string> GoldenLines(const std::string& subsystem, const std::string& name,
                                            const std::string& actual) {
  const std::string path = std::string(KASSIOPA_TEST_DATA) + "/" + subsystem + "/" + name;
  if (const char* update = std::getenv("KASSIOPA_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << actual;
  }
  std::ifstream in(path, std::ios::binary);
  return SplitLines(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace testsupport

// Compares line by line, so a failure names the first line that moved.
#define EXPECT_MATCHES_GOLDEN(subsystem, name, actual)                                          \
  do {                                                                                          \
    const std::vector<std::string> golden_ = testsupport::GoldenLines(subsystem, name, actual); \
    const std::vector<std::string> actual_ = testsupport::SplitLines(actual);                   \
    ASSERT_FALSE(golden_.empty()) << "no golden file " << name;                                 \
    for (std::size_t i_ = 0; i_ < std::min(golden_.size(), actual_.size()); ++i_) {             \
      ASSERT_EQ(actual_[i_], golden_[i_]) << name << " line " << (i_ + 1);                      \
    }                                                                                           \
    ASSERT_EQ(actual_.size(), golden_.size()) << name << ": number of lines";                   \
  } while (false)
