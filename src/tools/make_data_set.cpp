// kassiopa-make-data-set: the data generator (data_set_generator.h) as a program.
//
//   kassiopa-make-data-set VERZEICHNIS [--accounts N] [--years N] [--bookings N]
//                          [--splits PROZENT] [--transfers PROZENT] [--seed N]
//                          [--import-file DATEI --lines N]

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/data_set_generator.h"

namespace {

// Status 2 stands for a wrong call; main returns 1 when a generator reports an error, and 0 on
// success.
int Usage() {
  std::cerr << "Aufruf: kassiopa-make-data-set VERZEICHNIS [--accounts N] [--years N]\n"
               "         [--bookings N] [--splits PROZENT] [--transfers PROZENT] [--seed N]\n"
               "       kassiopa-make-data-set --import-file DATEI --lines N [--accounts N]\n"
               "         [--years N] [--seed N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  tools::DataSetShape shape;
  std::string directory;
  std::string importFile;
  long long lines = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with("--")) {
      if (!directory.empty()) return Usage();
      directory = arg;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    // Whatever follows an option is taken as its value, even when it begins with "--" itself.
    const char* value = argv[++i];
    char* end = nullptr;
    const long long number = std::strtoll(value, &end, 10);
    // strtoll stops at the first character it cannot use, so "12a" leaves *end at 'a' and is
    // refused. The empty value needs its own test, because there *end is '\0' as well.
    const bool numeric = *value != '\0' && *end == '\0' && number >= 0;
    // Stands before the test for a number, since a file name need not be one.
    if (arg == "--import-file") {
      importFile = value;
    } else if (!numeric) {
      return Usage();
    } else if (arg == "--accounts" && number >= 1 && number <= 50) {
      shape.accounts = static_cast<int>(number);
    } else if (arg == "--years" && number >= 1 && number <= 100) {
      shape.years = static_cast<int>(number);
    } else if (arg == "--bookings") {
      shape.bookings = number;
    } else if (arg == "--splits" && number <= 100) {
      shape.splitPercent = static_cast<int>(number);
    } else if (arg == "--transfers" && number <= 100) {
      shape.transferPercent = static_cast<int>(number);
    } else if (arg == "--seed") {
      // Only the low 32 bits are kept: 4294967297 gives the same seed as 1.
      shape.seed = static_cast<std::uint32_t>(number);
    } else if (arg == "--lines") {
      lines = number;
    } else {
      // Reached by unknown options and also by values out of range, such as --accounts 51.
      return Usage();
    }
  }
  std::string error;
  if (!importFile.empty()) {
    // The two modes exclude each other. lines is still 0 when --lines was left out, so the import
    // file needs it explicitly.
    if (!directory.empty() || lines <= 0) return Usage();
    if (tools::WriteImportFile(importFile, shape, lines, &error)) return 0;
  } else {
    if (directory.empty()) return Usage();
    if (tools::GenerateDataSet(directory, shape, &error)) return 0;
  }
  std::cerr << "kassiopa-make-data-set: " << error << '\n';
  return 1;
}
