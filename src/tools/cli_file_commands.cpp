#include "tools/cli_file_commands.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/object_stream.h"
#include "store/data_set_step.h"
#include "store/data_set_transaction.h"
#include "tools/cli_kind.h"
#include "tools/json.h"

namespace tools {
namespace {

std::string KnownFiles() {
  std::string out = "Bekannte Dateien:";
  for (const std::string& pattern : CliKindPatterns()) out += " " + pattern;
  return out;
}

struct FileArg {
  std::string name;
  std::filesystem::path path;
  const CliKind* kind = nullptr;
};

// The one file argument, or nullopt after a German message (a wrong call).
std::optional<FileArg> ReadFileArg(const CliArgs& args) {
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, {}, values, positional, 1)) return std::nullopt;
  FileArg file;
  file.name = std::string(positional[0]);
  // A file of a folder of the data directory (the TAN lists of KTO_TAN): "FOLDER/FILE",
  // both plain names.
  std::replace(file.name.begin(), file.name.end(), '\\', '/');
  const std::size_t slash = file.name.find('/');
  const bool inFolder = slash != std::string::npos &&
                        base::IsPlainFileName(file.name.substr(0, slash)) &&
                        base::IsPlainFileName(file.name.substr(slash + 1));
  if (!base::IsPlainFileName(file.name) && !inFolder) {
    CliError() << "\"" << file.name
               << "\" ist kein Dateiname des Datenverzeichnisses (ohne Verzeichnisangabe)\n";
    return std::nullopt;
  }
  file.kind = FindCliKind(file.name);
  if (file.kind == nullptr) {
    CliError() << "unbekannte Dateiart \"" << file.name << "\". " << KnownFiles() << '\n';
    return std::nullopt;
  }
  const std::optional<std::filesystem::path> path =
      inFolder ? base::ResolveDataPath(file.name) : base::ResolveDataFile(file.name);
  if (!path) {
    CliError() << "\"" << file.name << "\" ist im Datenverzeichnis nicht auffindbar\n";
    return std::nullopt;
  }
  file.path = *path;
  return file;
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

int Dump(const CliArgs& args) {
  const std::optional<FileArg> file = ReadFileArg(args);
  if (!file) return kExitBadInput;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file->path);
  if (!bytes) {
    CliError() << file->name << " kann nicht gelesen werden (" << file->path.string() << ")\n";
    return kExitBadInput;
  }
  std::string error;
  const std::optional<Json> json = file->kind->dump(*bytes, error);
  if (!json) {
    CliError() << file->name << " ist nicht lesbar: " << error << '\n';
    return kExitBadInput;
  }
  std::cout << WriteJson(*json);
  return FinishOutput(false);
}

int Write(const CliArgs& args) {
  const std::optional<FileArg> file = ReadFileArg(args);
  if (!file) return kExitBadInput;
  std::ostringstream input;
  input << std::cin.rdbuf();
  std::string error;
  const std::optional<Json> json = ParseJson(input.str(), error);
  if (!json) {
    CliError() << "die Eingabe ist kein gültiges JSON: " << error << '\n';
    return kExitBadInput;
  }
  const std::optional<std::vector<std::uint8_t>> bytes = file->kind->write(*json, error);
  if (!bytes) {
    CliError() << "die Eingabe beschreibt keine Datei " << file->name << ": " << error << '\n';
    return kExitBadInput;
  }
  // The directory is taken as the program takes it: no other process writes while the
  // file is written, and a step the program left half done is settled first.
  std::unique_ptr<store::TDataSetWriter> dataSet =
      store::TDataSetWriter::Open(base::DataDirectory(), "kassiopa-cli", &error);
  if (!dataSet) {
    CliError() << error << '\n';
    return kExitOutputFailed;
  }
  // Written beside the file and put in its place only when complete (a step of the data
  // set), so a failed write never leaves half a file.
  store::TDataSetTransaction step(dataSet->Session());
  if (file->kind->store) {
    // A kind with a way of its own to store its bytes (the TAN lists: 0600 in their folder).
    if (!file->kind->store(file->path, *bytes, error)) {
      CliError() << error << '\n';
      return kExitOutputFailed;
    }
    if (!step.Commit()) {
      CliError() << step.ErrorText() << '\n';
      return kExitOutputFailed;
    }
    return kExitDone;
  }
  base::TFileWriter out(file->path, base::FileWriteMode::kReplace);
  out.WriteBytes(*bytes);
  if (!out.Close()) {
    CliError() << file->name << " kann nicht geschrieben werden ("
               << base::StreamStatusName(out.Status()) << ")\n";
    return kExitOutputFailed;
  }
  if (!step.Commit()) {
    CliError() << step.ErrorText() << '\n';
    return kExitOutputFailed;
  }
  return kExitDone;
}

}  // namespace

const CliCommand kDumpCommand{
    "dump", "dump DATEI",
    "Gibt die Datei DATEI des Datenverzeichnisses als JSON aus (leere Werte als null).\n"
    "DATEI ist ein Dateiname ohne Verzeichnisangabe; Groß- und Kleinschreibung zählen\n"
    "nicht. Kennwörter und Zugangsdaten erscheinen nur als gespeicherte Prüfsummen oder\n"
    "verdeckt. Bekannte Dateien: KONTO.DAT, TRANS.DAT, FSA.DAT, HelpList.DAT, Tree.Dat,\n"
    "Kassiopa.grp, ANL.DAT, KRE.DAT, SACH.DAT, KSAKDATA.DAT, KSKKDATA.DAT.\n",
    Dump};

const CliCommand kWriteCommand{
    "write", "write DATEI < JSON",
    "Schreibt die Datei DATEI des Datenverzeichnisses aus dem JSON der Standardeingabe,\n"
    "in der Form, die dump ausgibt; dump und write ergeben die Datei Byte für Byte.\n"
    "Die Datei wird neben der alten geschrieben und erst vollständig an ihre Stelle\n"
    "gesetzt.\n",
    Write};

}  // namespace tools
