#pragma once

// TransferRecord: one transfer as the learning library takes it (1340 bytes) and as
// "UWLTEST.DAT" stores the test transfer of the learning mode. Little-endian; texts are
// a length byte and up to 255 characters of code page 1252 in 256 bytes (UTF-8 here);
// numbers are IEEE 8-byte reals.
//
//   0 SenderName   256 RecipientName   512 SenderBank   768 RecipientBank
//   1024 SenderBankCode   1032 SenderAccount   1040 RecipientBankCode
//   1048 RecipientAccount   1056 Amount (DM, never negative)   1064 Purpose (256)
//   1320 Account (u32, a reference in memory, meaningless in a file)
//   1324 Extra1   1332 Extra2

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace datexj {

inline constexpr std::size_t kTransferRecordSize = 1340;
inline constexpr const char* kTestTransferFileName = "UWLTEST.DAT";
inline constexpr const char* kTestTransferPurpose =
    "Testueberweisung fuer den Lernmodus von RALO-Kassiopa ";
inline constexpr double kTestTransferAmount = 9.99;
inline constexpr double kTestTransferExtra = 111111;

struct TransferRecord {
  std::string senderName;
  std::string recipientName;
  std::string senderBank;
  std::string recipientBank;
  double senderBankCode = 0;
  double senderAccount = 0;
  double recipientBankCode = 0;
  double recipientAccount = 0;
  double amount = 0;  // DM
  std::string purpose;
  std::uint32_t account = 0;  // a reference in memory; the run puts the booking's INDEX
  double extra1 = 0;
  double extra2 = 0;
  friend bool operator==(const TransferRecord&, const TransferRecord&) = default;
};

using TransferRecordBytes = std::array<std::uint8_t, kTransferRecordSize>;

// Texts longer than 255 characters of code page 1252 are cut.
TransferRecordBytes SerializeTransferRecord(const TransferRecord& record);
// Nothing, with `error` set to a German text, when the bytes are not exactly 1340 or one
// of the five numbers before the purpose is not finite.
std::optional<TransferRecord> ParseTransferRecord(std::span<const std::uint8_t> bytes,
                                                  std::string& error);

// The test record when "UWLTEST.DAT" is missing: a 9,99 DM transfer from the chosen
// account to itself with the fixed purpose text, Extra1 and Extra2 111111.
TransferRecord DefaultTestTransfer(const std::string& senderName, const std::string& bank,
                                   double bankCode, double accountNo, std::uint32_t account);

// Reads "UWLTEST.DAT" of `directory`; nothing when it cannot be opened or is no record
// (`error` says which for the latter, empty for a missing file).
std::optional<TransferRecord> ReadTestTransfer(const std::filesystem::path& directory,
                                               std::string& error);
// Writes the record anew (a "~new" file renamed over the old one).
bool WriteTestTransfer(const std::filesystem::path& directory, const TransferRecord& record);

}  // namespace datexj
