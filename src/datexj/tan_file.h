#pragma once

// The TAN files KTO_TAN/KontoTan.<nnn>: per account the transaction numbers not yet
// used, scrambled. docs/formats/konto_tan.md gives the bytes and the scrambling order.
//
// An account's file is found by its identity, the two texts AccountText (13 digits) and
// BankCodeText ("100 200 30"), which every file carries: the search reads KontoTan.000
// up to KontoTan.060 and takes the first whose texts are the account's. A file that
// cannot be read counts as not matching; one whose identity is the account's but whose
// list is damaged is reported as damaged, so that nobody writes over it unasked.
//
// At rest the TANs have the protection the peers' format allows and no more than that:
// the scrambling hides them from a casual look only (its key is fixed, or derived from
// the account's identity, which the file itself carries). What protects them is the file
// system: the directory is made 0700 and every file is created 0600, never through a
// symbolic link, and a file is read only when it is a regular file of its own.
//
// Writing: every change of a file (a new content, a removal) is part of a data-set step
// (store/data_set_transaction.h): inside an open step it commits with the step; otherwise
// it is a step of its own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace store {
class Account;
}

namespace datexj {

inline constexpr const char* kTanDirectory = "KTO_TAN";
inline constexpr const char* kTanFileStem = "KontoTan.";
// The search for an account's file stops after this number; a new file takes the
// first free number up to kLastTanFileNumber.
inline constexpr int kLastSearchedTanFile = 60;
inline constexpr int kLastTanFileNumber = 999;

inline constexpr std::uint16_t kTanListType = 2001;
inline constexpr std::uint16_t kTanType = 2000;
inline constexpr std::size_t kTanLength = 6;
inline constexpr std::size_t kAccountTextCapacity = 13;
inline constexpr std::size_t kBankCodeTextCapacity = 10;
// The key of the identity texts (the same as the stored Datex-J access data use).
inline constexpr std::string_view kFixedTanKey = "Lumbrafengtoxa";
// A list written anew starts with the capacity and growth step of the program's lists.
inline constexpr std::int16_t kNewListLimit = 10;
inline constexpr std::int16_t kNewListDelta = 5;

// AccountText: the account number in 13 digits with leading zeros; "" when the account
// has none (0, empty, or not a whole number of at most 13 digits).
std::string AccountTextOf(double accountNo);
// BankCodeText: the 8 digits in groups of 3, 3 and 2 separated by blanks ("100 200 30");
// "" when there is no bank code (0, empty, or not a whole number of at most 8 digits).
std::string BankCodeTextOf(double bankCode);
std::string AccountText(const store::Account& account);
std::string BankCodeText(const store::Account& account);

// A file's content, in clear. The bytes behind the identity texts are undefined in the
// format; the ones a file had are kept (`*Rest`) so a file read and written again keeps
// its bytes. Limit and Delta are kept as read, too.
struct TanFileContent {
  std::string accountText;
  std::string bankCodeText;
  std::vector<std::string> tans;  // six digits each, in file order
  std::int16_t limit = kNewListLimit;
  std::int16_t delta = kNewListDelta;
  std::vector<std::uint8_t> accountRest;   // the bytes behind AccountText; empty: zeros
  std::vector<std::uint8_t> bankCodeRest;  // the bytes behind BankCodeText; empty: zeros
  std::vector<std::uint8_t> trailing;      // bytes behind the list (ignored, kept)
};

// Whether `text` is a TAN: exactly six characters "0" to "9".
bool IsTanText(std::string_view text);

// What decoding found.
enum class TanDecode : std::uint8_t {
  kOk,
  kNotATanFile,  // the identity could not be read: the file is no TAN list at all
  kListDamaged,  // the identity was read (it is in the content), the list behind it not
};

// The bytes of a file; `error` gets a short German reason for anything but kOk.
TanDecode DecodeTanFile(std::span<const std::uint8_t> bytes, TanFileContent& content,
                        std::string& error);
// The bytes of `content`. Limit grows by Delta (to Count when Delta is not positive)
// until the TANs fit, as the list's collection grows. Texts and TANs must fit their
// fields (the callers check them); longer ones are cut.
std::vector<std::uint8_t> EncodeTanFile(const TanFileContent& content);

// The outcome of looking for an account's file.
struct TanFileSearch {
  enum class Outcome : std::uint8_t {
    kNoIdentity,  // the account has no account number or no bank code
    kNotFound,
    kFound,
    kDamaged,  // the account's file, its list damaged (`error` says how)
  };
  Outcome outcome = Outcome::kNotFound;
  std::filesystem::path path;  // kFound, kDamaged
  std::string shownName;       // "KTO_TAN\KontoTan.003", for messages
  TanFileContent content;      // kFound
  std::string error;           // kDamaged
};

TanFileSearch FindTanFile(std::string_view accountText, std::string_view bankCodeText);
TanFileSearch FindTanFile(const store::Account& account);

// "KTO_TAN\KontoTan.<nnn>" of file number `number`, as messages show it.
std::string ShownTanFileName(int number);
// The place of a new file: the first KontoTan.<nnn> from 000 on that does not exist
// (a dangling link counts as existing); nullopt when all up to 999 exist.
std::optional<std::filesystem::path> NewTanFilePath();

// Makes the directory KTO_TAN of the data directory (mode 0700) or, when it is a
// directory of this user already, takes the group's and others' rights from it. A link
// in its place is left alone and answers false. Answers whether the directory is there.
bool EnsureTanDirectory();

// At the start, once the data set is settled: deletes the "<name>~new" files a step
// killed before its commit left in KTO_TAN (the data set's own settling looks only at
// the data directory itself). Never while a step may be open. Answers how many.
int DiscardStaleTanFiles();

// Writes `content` to `path` (inside KTO_TAN), created 0600, as part of the data-set
// step (see above). False with a German text in `error`; nothing was changed then.
bool WriteTanFile(const std::filesystem::path& path, const TanFileContent& content,
                  std::string& error);
// The same for bytes made elsewhere (kassiopa-cli write): stored as they are.
bool WriteTanFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       std::string& error);
// Removes the file at `path` as part of the data-set step. False with `error`.
bool RemoveTanFile(const std::filesystem::path& path, std::string& error);

// The number of TANs in the account's file; -1 when the account has no account number
// or no bank code, or has no file (a damaged one counts as none).
int TanCount(const store::Account& account);

// An account whose number or bank code was corrected takes its file along: the file gets
// the new identity, as part of the open data-set step (the account's save). Otherwise the
// TANs would be lost to the account, and an account made later with the old number and
// bank code would find them as its own. Nothing is done when the identity is the same,
// when the account had no (readable) file, or when the new identity has a file already
// (that one is the account's from now on; the old one is left as it is). False with
// `error` when the file could not be rewritten.
bool CarryTanList(const store::Account& before, const store::Account& after,
                  std::string* error = nullptr);

// Removes the account's file as part of the open data-set step (the account deletion).
// Also a file with no TANs and a damaged one whose identity is the account's: the
// account goes, and so does every TAN list that is its. True when there is none left;
// false with `error` when the removal could not be made part of the step.
bool DeleteTanFile(const store::Account& account, std::string* error = nullptr);

}  // namespace datexj
