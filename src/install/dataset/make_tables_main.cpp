// kassiopa-make-tables: makes the delivered tables of the installation source.
//
//   kassiopa-make-tables --categories resources/dataset/kat.csv
//                        --banks /usr/share/ktoblzcheck/bankdata_20200420.txt
//                        --output build/dataset
//
// Checks both sources first and writes nothing when either is faulty: every fault is
// printed as "file:line: reason" and the program answers 1. The tables are made in a
// fresh folder inside the output folder and moved into place only when all five are
// complete, so a failed run never leaves a half-written table behind.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "install/dataset/bank_directory.h"
#include "install/dataset/bank_source.h"
#include "install/dataset/category_source.h"
#include "install/dataset/category_tree_rules.h"
#include "install/dataset/table_writer.h"

namespace {

struct Arguments {
  std::filesystem::path categories;
  std::filesystem::path banks;
  std::filesystem::path output;
};

bool ParseArguments(int argc, char** argv, Arguments* args) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--categories") {
      args->categories = argv[i + 1];
    } else if (option == "--banks") {
      args->banks = argv[i + 1];
    } else if (option == "--output") {
      args->output = argv[i + 1];
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !args->categories.empty() && !args->banks.empty() &&
         !args->output.empty();
}

void Report(const std::filesystem::path& file, const std::vector<dataset::SourceError>& errors) {
  for (const dataset::SourceError& e : errors) {
    std::cerr << file.string();
    if (e.Line > 0) std::cerr << ":" << e.Line;
    std::cerr << ": " << e.Reason << "\n";
  }
}

bool ReadCategories(const std::filesystem::path& path, std::vector<dataset::CategoryRow>* rows) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    Report(path, {{0, "cannot be read"}});
    return false;
  }
  std::vector<dataset::SourceError> errors;
  if (!dataset::ParseCategorySource(text, rows, &errors)) {
    Report(path, errors);
    return false;
  }
  errors = dataset::CheckCategoryTree(*rows);
  Report(path, errors);
  return errors.empty();
}

bool ReadBanks(const std::filesystem::path& path, std::vector<dataset::BankEntry>* banks) {
  std::vector<dataset::BankSourceEntry> source;
  std::vector<dataset::SourceError> errors;
  if (!dataset::ReadBankSource(path, &source, &errors)) {
    Report(path, errors);
    return false;
  }
  std::size_t duplicates = 0;
  *banks = dataset::MakeBankDirectory(source, &duplicates);
  if (duplicates > 0) {
    std::cout << path.string() << ": " << duplicates
              << " further entries of codes already listed were left out\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments(argc, argv, &args)) {
    std::cerr << "usage: kassiopa-make-tables --categories <kat.csv> --banks <bankdata> "
                 "--output <folder>\n";
    return 2;
  }
  std::vector<dataset::CategoryRow> categories;
  std::vector<dataset::BankEntry> banks;
  const bool categoriesGood = ReadCategories(args.categories, &categories);
  const bool banksGood = ReadBanks(args.banks, &banks);
  if (!categoriesGood || !banksGood) return 1;

  std::error_code ec;
  std::filesystem::create_directories(args.output, ec);
  const std::filesystem::path staging =
      args.output / (".making-tables-" + std::to_string(::getpid()));
  std::filesystem::remove_all(staging, ec);
  if (!std::filesystem::create_directory(staging, ec)) {
    std::cerr << staging.string() << ": cannot be made: " << ec.message() << "\n";
    return 1;
  }
  std::string error;
  const bool written = dataset::WriteDeliveredTables(staging, categories, banks, &error);
  if (written) {
    for (const std::string_view table : dataset::kDeliveredTables) {
      const std::string file = std::string(table) + ".DB";
      std::filesystem::rename(staging / file, args.output / file, ec);
      if (ec) {
        error = (args.output / file).string() + ": " + ec.message();
        break;
      }
    }
  }
  std::filesystem::remove_all(staging, ec);
  if (!written || !error.empty()) {
    std::cerr << "kassiopa-make-tables: " << error << "\n";
    return 1;
  }
  std::cout << "KAT: " << categories.size() << " categories, BLZ: " << banks.size()
            << " banks, BUCH, ADR, FRIST empty, in " << args.output.string() << "\n";
  return 0;
}
