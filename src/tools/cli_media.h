#pragma once

// What kassiopa-cli's backup and restore share: the folders given on the call as media,
// answered without questions, and the data directory taken for writing.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "safety/backup_media.h"
#include "store/data_set_step.h"
#include "tools/cli_command.h"

namespace tools {

// Answers the media questions from the list: NextMedia goes on to the next folder (the
// run ends when there is none), NoMedia fails (the folder is missing or unreadable).
// With `print` every copied file is printed as "NAME -> FILE".
class TCliMediaQuestions : public safety::TMediaQuestions {
public:
  explicit TCliMediaQuestions(bool print) : m_print(print) {}
  bool NoMedia(safety::MediaMode mode, const std::string& drive) override;
  bool NextMedia(safety::MediaMode mode, const std::string& drive) override;
  bool Cancelled() override { return false; }
  void Copied(const std::string& name, const std::filesystem::path& target) override;

private:
  bool m_print;
};

// The values of every "--OPTION VALUE" of `option` (it may be given more than once);
// `single` gets the other options named there. False after a German message.
bool ReadRepeatedOptions(const CliArgs& args, std::string_view repeated,
                         std::vector<std::string>& values,
                         std::span<const std::string_view> singles,
                         std::vector<std::optional<std::string>>& singleValues);

// A medium given as "A:" (a mapped drive) or as a folder.
std::optional<std::filesystem::path> MediumFolder(const std::string& text);

// The data directory opened for writing (lock taken, a half-done step and a half-done
// restore settled, the object types registered); nullptr after a German message.
std::unique_ptr<store::TDataSetWriter> OpenForBackup(std::string_view client);

}  // namespace tools
