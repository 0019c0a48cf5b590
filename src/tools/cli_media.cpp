#include "tools/cli_media.h"

#include <iostream>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "platform/drives.h"
#include "safety/restore_switch.h"
#include "safety/safety_types.h"
#include "store/account_collection.h"
#include "store/trans_coll.h"

namespace tools {

bool TCliMediaQuestions::NoMedia(safety::MediaMode, const std::string& drive) {
  CliError() << "das Verzeichnis " << drive << " ist nicht da oder nicht lesbar.\n";
  return false;
}

bool TCliMediaQuestions::NextMedia(safety::MediaMode, const std::string&) {
  return true;
}

void TCliMediaQuestions::Copied(const std::string& name, const std::filesystem::path& target) {
  if (m_print) std::cout << name << " -> " << target.string() << '\n';
}

bool ReadRepeatedOptions(const CliArgs& args, std::string_view repeated,
                         std::vector<std::string>& values,
                         std::span<const std::string_view> singles,
                         std::vector<std::optional<std::string>>& singleValues) {
  singleValues.assign(singles.size(), std::nullopt);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (i + 1 >= args.size()) {
      CliError() << "zu \"" << option << "\" fehlt der Wert.\n";
      return false;
    }
    const std::string value(args[++i]);
    if (option == repeated) {
      values.push_back(value);
      continue;
    }
    bool known = false;
    for (std::size_t s = 0; s < singles.size(); ++s) {
      if (option != singles[s]) continue;
      if (singleValues[s]) {
        CliError() << "\"" << option << "\" ist doppelt angegeben.\n";
        return false;
      }
      singleValues[s] = value;
      known = true;
    }
    if (!known) {
      CliError() << "unbekannte Angabe \"" << option << "\".\n";
      return false;
    }
  }
  if (values.empty()) {
    CliError() << "\"" << repeated << " VERZEICHNIS\" fehlt.\n";
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> MediumFolder(const std::string& text) {
  if (text.size() == 2 && text[1] == ':') {
    const std::optional<std::filesystem::path> folder = platform::DriveFolder(text[0]);
    if (!folder) CliError() << "das Laufwerk " << text << " ist nicht zugeordnet.\n";
    return folder;
  }
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(text, error);
  if (error) return std::nullopt;
  return path;
}

std::unique_ptr<store::TDataSetWriter> OpenForBackup(std::string_view client) {
  base::TStreamRegistry& registry = base::StreamRegistry();
  safety::RegisterSafetyTypes(registry);
  store::RegisterAccountTypes(registry);
  store::RegisterAgendaTypes(registry);
  // A restore a kill stopped is finished (or discarded) first, before a step of the old
  // data set could be settled over restored files.
  std::string settled;
  std::string error;
  if (!safety::SettleRestoreLocked(&settled, &error)) {
    CliError() << error << '\n';
    return nullptr;
  }
  if (!settled.empty()) std::cerr << settled << '\n';
  std::unique_ptr<store::TDataSetWriter> writer =
      store::TDataSetWriter::Open(base::DataDirectory(), client, &error);
  if (!writer) {
    CliError() << error << '\n';
    return nullptr;
  }
  return writer;
}

}  // namespace tools
