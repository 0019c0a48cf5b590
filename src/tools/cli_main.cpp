// kassiopa-cli: shows and edits the program's own data files of the current directory.
//
//   kassiopa-cli dump FILE       prints FILE as JSON
//   kassiopa-cli write FILE      writes FILE from the JSON on standard input
//   kassiopa-cli calc investment|credit|asset --<field> <value> ...
//                                runs a calculator's calculate step (cli_calc.h)
//   kassiopa-cli print-bookings  prints a statement to a PDF file (cli_print_bookings.h)
//   kassiopa-cli chart ...       runs a chart evaluation (cli_chart.h)
//   kassiopa-cli balances, export-bookings, check, plan, run-pending, ...
//                                the data-set commands (cli_command.h)
//   kassiopa-cli --help          describes every command in German
//
// Global options before the command: --today TT.MM.JJJJ, -C DIRECTORY (cli_command.h).
//
// FILE is a plain file name, found in the current directory whatever its case, like
// every data file, or FOLDER/FILE for a file of a folder of it (KTO_TAN/KONTOTAN.000);
// its kind follows from its name. Dump followed by write reproduces the
// file byte for byte.
//
// Exit codes: 0 done; 1 wrong call or a file kind the tool does not know; 2 the input
// (the file for dump, the JSON for write) cannot be read; 3 the file cannot be written.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/object_stream.h"
#include "store/data_set_step.h"
#include "store/data_set_transaction.h"
#include "tools/cli_calc.h"
#include "tools/cli_chart.h"
#include "tools/cli_command.h"
#include "tools/cli_kind.h"
#include "tools/cli_print_bookings.h"
#include "tools/json.h"

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitUnreadable = 2;
constexpr int kExitUnwritable = 3;

int Usage() {
  std::cerr << "Aufruf: kassiopa-cli dump DATEI\n"
               "        kassiopa-cli write DATEI < JSON\n"
               "        kassiopa-cli calc investment|credit|asset --FELD WERT ...\n"
               "        kassiopa-cli print-bookings ... --pdf DATEI\n"
               "        kassiopa-cli chart share|compare|course ...\n"
               "Bekannte Dateien:";
  for (const std::string& pattern : tools::CliKindPatterns()) std::cerr << ' ' << pattern;
  std::cerr << '\n';
  return kExitUsage;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

int Dump(const std::string& name, const std::filesystem::path& path, const tools::CliKind& kind) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) {
    std::cerr << "kassiopa-cli: " << name << " kann nicht gelesen werden (" << path.string()
              << ")\n";
    return kExitUnreadable;
  }
  std::string error;
  const std::optional<tools::Json> json = kind.dump(*bytes, error);
  if (!json) {
    std::cerr << "kassiopa-cli: " << name << " ist nicht lesbar: " << error << '\n';
    return kExitUnreadable;
  }
  std::cout << tools::WriteJson(*json);
  std::cout.flush();
  return std::cout ? 0 : kExitUnwritable;
}

int Write(const std::string& name, const std::filesystem::path& path, const tools::CliKind& kind) {
  std::ostringstream input;
  input << std::cin.rdbuf();
  std::string error;
  const std::optional<tools::Json> json = tools::ParseJson(input.str(), error);
  if (!json) {
    std::cerr << "kassiopa-cli: die Eingabe ist kein gültiges JSON: " << error << '\n';
    return kExitUnreadable;
  }
  const std::optional<std::vector<std::uint8_t>> bytes = kind.write(*json, error);
  if (!bytes) {
    std::cerr << "kassiopa-cli: die Eingabe beschreibt keine Datei " << name << ": " << error
              << '\n';
    return kExitUnreadable;
  }
  // The directory is taken as the program takes it: no other process writes while the
  // file is written, and a step the program left half done is settled first.
  std::unique_ptr<store::TDataSetWriter> dataSet =
      store::TDataSetWriter::Open(base::DataDirectory(), "kassiopa-cli", &error);
  if (!dataSet) {
    std::cerr << "kassiopa-cli: " << error << '\n';
    return kExitUnwritable;
  }
  // Written beside the file and put in its place only when complete (a step of the data
  // set), so a failed write never leaves half a file.
  store::TDataSetTransaction step(dataSet->Session());
  if (kind.store) {
    if (!kind.store(path, *bytes, error)) {
      std::cerr << "kassiopa-cli: " << error << '\n';
      return kExitUnwritable;
    }
    if (!step.Commit()) {
      std::cerr << "kassiopa-cli: " << step.ErrorText() << '\n';
      return kExitUnwritable;
    }
    return 0;
  }
  base::TFileWriter out(path, base::FileWriteMode::kReplace);
  out.WriteBytes(*bytes);
  if (!out.Close()) {
    std::cerr << "kassiopa-cli: " << name << " kann nicht geschrieben werden ("
              << base::StreamStatusName(out.Status()) << ")\n";
    return kExitUnwritable;
  }
  if (!step.Commit()) {
    std::cerr << "kassiopa-cli: " << step.ErrorText() << '\n';
    return kExitUnwritable;
  }
  return 0;
}

}  // namespace

int main(int argcGiven, char** argvGiven) {
  std::vector<char*> rest;
  if (const std::optional<int> code = tools::TakeGlobalOptions(argcGiven, argvGiven, rest)) {
    return *code;
  }
  const int argc = static_cast<int>(rest.size()) - 1;
  char** const argv = rest.data();
  if (argc >= 2) {
    if (const tools::CliCommand* command = tools::FindDataSetCommand(argv[1])) {
      return tools::RunDataSetCommand(*command, argc - 2, argv + 2);
    }
  }
  if (argc >= 2 && std::string(argv[1]) == "calc") return tools::RunCalc(argc, argv);
  if (argc >= 2 && std::string_view(argv[1]) == "print-bookings") {
    return tools::RunPrintBookings(argc - 2, argv + 2);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "chart") {
    return tools::RunChart(argc - 2, argv + 2);
  }
  if (argc != 3) return Usage();
  const std::string command = argv[1];
  std::string name = argv[2];
  if (command != "dump" && command != "write") return Usage();
  // A file of a folder of the data directory (the TAN lists of KTO_TAN): "FOLDER/FILE",
  // both plain names.
  std::replace(name.begin(), name.end(), '\\', '/');
  const std::size_t slash = name.find('/');
  const bool inFolder = slash != std::string::npos &&
                        base::IsPlainFileName(name.substr(0, slash)) &&
                        base::IsPlainFileName(name.substr(slash + 1));
  if (!base::IsPlainFileName(name) && !inFolder) {
    std::cerr << "kassiopa-cli: \"" << name
              << "\" ist kein Dateiname des Datenverzeichnisses (ohne Verzeichnisangabe)\n";
    return kExitUsage;
  }
  const tools::CliKind* kind = tools::FindCliKind(name);
  if (kind == nullptr) {
    std::cerr << "kassiopa-cli: unbekannte Dateiart \"" << name << "\"\n";
    return Usage();
  }
  const std::optional<std::filesystem::path> path =
      inFolder ? base::ResolveDataPath(name) : base::ResolveDataFile(name);
  if (!path) return Usage();
  return command == "dump" ? Dump(name, *path, *kind) : Write(name, *path, *kind);
}
