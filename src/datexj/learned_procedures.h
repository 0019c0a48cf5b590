#pragma once

// "BB.DAT" of the working directory: the banking procedures the learning library learned,
// one entry per bank. A list (type 50) of entries of type 1500 with five texts each
// (text_list_file.h). The first eight characters of the first text are the bank code
// (8 digits, leading zeros); the rest of the texts are the learning library's scripts
// (learning/procedure_script.h):
//
//   text 1  bank code, then dialogue 1 "Bankzugang"
//   text 2  dialogue 2 "Kontozugang"            text 3  its continuation
//   text 4  dialogue 3 "Überweisung"            text 5  its continuation
//
// So dialogue 1 is learned when text 1 is longer than 8 characters, 2 when text 2 is not
// empty, 3 when text 4 is not empty.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace datexj {

inline constexpr const char* kLearnedProceduresFileName = "BB.DAT";
inline constexpr std::uint16_t kLearnedProcedureEntryType = 1500;
inline constexpr std::size_t kLearnedProcedureTexts = 5;
inline constexpr int kLearnedDialogues = 3;

struct LearnedProcedure {
  std::array<std::string, kLearnedProcedureTexts> texts;
  friend bool operator==(const LearnedProcedure&, const LearnedProcedure&) = default;
};

struct LearnedProcedures {
  std::uint16_t limit = 10;
  std::uint16_t delta = 5;
  std::vector<LearnedProcedure> entries;
  friend bool operator==(const LearnedProcedures&, const LearnedProcedures&) = default;
};

// The bank code as the key of an entry: 8 digits with leading zeros ("00000000" for
// anything that is no bank code of 8 digits at most).
std::string BankCodeKey(double bankCode);

// Dialogue `dialogue` (1-3) learned by the rules above.
bool DialogueLearned(const LearnedProcedure& entry, int dialogue);
// Any entry whose first eight characters, read as a number, equal `bankCode` has the
// dialogue learned.
bool DialogueLearnedForBank(const LearnedProcedures& list, double bankCode, int dialogue);
// The first entry whose first text begins with the key; nullptr for none.
const LearnedProcedure* FindProcedure(const LearnedProcedures& list, const std::string& key);
LearnedProcedure* FindProcedure(LearnedProcedures& list, const std::string& key);

std::optional<LearnedProcedures> ParseLearnedProcedures(std::span<const std::uint8_t> bytes,
                                                        std::string& error);
std::vector<std::uint8_t> SerializeLearnedProcedures(const LearnedProcedures& list);

enum class LearnedFileState : std::uint8_t {
  kRead,     // the file's list
  kCreated,  // the file was missing and is now an empty list
  kMissing,  // missing and could not be created
  kDamaged,  // there but no list: left as it is, `error` says why
};

struct LearnedProceduresFile {
  LearnedFileState state = LearnedFileState::kRead;
  LearnedProcedures list;  // empty unless kRead
  std::string error;       // German, for kDamaged and kMissing
};

// Reads "BB.DAT" of `directory`; a missing file is created empty. A damaged file is
// never overwritten here: the caller asks the user first (ReplaceDamagedProcedures).
LearnedProceduresFile OpenLearnedProcedures(const std::filesystem::path& directory);
// Writes the list whole (a "~new" file renamed over the old one), readable and writable
// by the owner alone.
bool SaveLearnedProcedures(const std::filesystem::path& directory, const LearnedProcedures& list);
// "Die Datei BB.DAT der gelernten Dialoge ist beschädigt: <why> Soll sie durch eine leere
// Liste ersetzt werden? Alle gelernten Dialoge gehen dabei verloren."
std::string DamagedProceduresQuestion(const std::string& why);

}  // namespace datexj
