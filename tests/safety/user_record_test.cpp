#include "safety/user_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/object_stream.h"
#include "safety/safety_fixture.h"
#include "safety/user_file.h"

namespace safety {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A fixed digest text (as the file would hold one) keeps the golden file stable; salts
// of real digests differ on every save.
constexpr const char* kFixedNameDigest =
    "$argon2id$v=19$m=8,t=1,p=1$AAAAAAAAAAAAAAAAAAAAAA$"
    "MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY";
constexpr const char* kFixedPasswordDigest =
    "$argon2id$v=19$m=8,t=1,p=1$ERERERERERERERERERERER$"
    "ZmVkY2JhOTg3NjU0MzIxMGZlZGNiYTk4NzY1NDMyMTA";

UserRecord GoldenRecord() {
  UserRecord r;
  r.OwnerName = "Erika Mustermann";
  r.LeadDays = 9;
  r.OwnerAddress = "Hauptstraße 5, 12345 Musterstadt";
  r.LoginName = kFixedNameDigest;
  r.AccountList[0] = {"Bargeld", 0, 1, false};
  r.AccountList[1] = {"Geheimkonto Schließfach", 3, 12, true};
  r.AccountList[2] = {"Girokonto", 1, 15, false};
  r.AccountCount = 3;
  r.ReservedText = "resv";
  r.LoginPassword = kFixedPasswordDigest;
  r.ReservedByte = 0x5A;
  r.ModemIndex = 2;
  r.DatexJParams.ComPort = 2;
  r.DatexJParams.ModemInit = "ATZ|~~AT&F";
  r.DatexJParams.DialCommand = "ATDT";
  r.DatexJParams.PhoneNumber = "01910";
  r.DatexJParams.HangupCommand = "ATH";
  r.DatexJParams.ConnectionId = "123456789012";
  r.DatexJParams.CoUserNo = "0001";
  r.DatexJParams.Password = "Kennwort";
  r.DatexJParams.DisplayFlags = 0x0B;
  r.ReservedBlock[0] = 0xA5;
  r.ReservedBlock[1749] = 0x01;
  r.KeepCategoryTree = true;
  return r;
}

Bytes WriteObject(const UserRecord& record) {
  base::TMemoryWriter out;
  out.WriteObject(&record);
  EXPECT_TRUE(out.Ok());
  return out.TakeBytes();
}

// Hex of a byte run; runs of four or more zeros as "00*n".
std::string Hex(const Bytes& bytes, std::size_t from, std::size_t count) {
  std::ostringstream out;
  static const char* digits = "0123456789abcdef";
  for (std::size_t i = from; i < from + count;) {
    if (i > from) out << ' ';
    std::size_t zeros = 0;
    while (i + zeros < from + count && bytes[i + zeros] == 0) ++zeros;
    if (zeros >= 4) {
      out << "00*" << zeros;
      i += zeros;
      continue;
    }
    out << digits[bytes[i] >> 4] << digits[bytes[i] & 15];
    ++i;
  }
  return out.str();
}

// Splits the file into its fields, one line each: "offset name: hex".
class LayoutWalker {
public:
  explicit LayoutWalker(const Bytes& bytes) : m_bytes(bytes) {}

  void Field(const std::string& name, std::size_t size) {
    ASSERT_LE(m_pos + size, m_bytes.size()) << name;
    m_lines.push_back(std::to_string(m_pos) + " " + name + ": " + Hex(m_bytes, m_pos, size));
    m_pos += size;
  }
  // A length byte and that many bytes.
  void Counted(const std::string& name) {
    ASSERT_LT(m_pos, m_bytes.size()) << name;
    Field(name, 1u + m_bytes[m_pos]);
  }
  std::size_t Pos() const { return m_pos; }
  const std::vector<std::string>& Lines() const { return m_lines; }

private:
  const Bytes& m_bytes;
  std::size_t m_pos = 0;
  std::vector<std::string> m_lines;
};

std::vector<std::string> Layout(const Bytes& bytes) {
  LayoutWalker w(bytes);
  w.Field("TypeNumber", 2);
  w.Field("OwnerName", 256);
  w.Field("LeadDays", 4);
  w.Field("OwnerAddress", 256);
  w.Counted("LoginName");
  for (int i = 0; i < 50; ++i) {
    const std::string entry = "AccountList[" + std::to_string(i) + "].";
    w.Field(entry + "Name", 31);
    w.Field(entry + "Number", 4);
    w.Field(entry + "Colour", 1);
    w.Field(entry + "Secret", 1);
  }
  w.Counted("ReservedText");
  w.Field("AccountCount", 1);
  w.Counted("LoginPassword");
  w.Field("ReservedByte", 1);
  w.Field("ModemIndex", 4);
  w.Field("DatexJ.Version", 2);
  w.Field("DatexJ.ComPort", 2);
  w.Field("DatexJ.BaudRate", 2);
  for (const char* text :
       {"ModemInit", "CommandEnd", "DialCommand", "PhoneNumber", "UnusedText", "HangupCommand",
        "ConnectionId", "SubscriberNo", "CoUserNo", "Password", "StartPage"}) {
    w.Field(std::string("DatexJ.") + text, 41);
  }
  w.Field("DatexJ.AutoLogin", 1);
  w.Field("DatexJ.AutoDial", 1);
  w.Field("DatexJ.Mobile", 1);
  w.Field("DatexJ.DisplayFlags", 2);
  w.Field("ReservedBlock", 1750);
  w.Field("KeepCategoryTree", 1);
  EXPECT_EQ(w.Pos(), bytes.size()) << "bytes behind the last field";
  return w.Lines();
}

class UserRecordTest : public safetytest::SafetyTest {};

TEST_F(UserRecordTest, GoldenLayoutFieldByField) {
  WriteUserFile(GoldenRecord());
  const Bytes bytes = dir.ReadFile("KASSIOPA.GRP");
  const std::vector<std::string> actual = Layout(bytes);

  const std::string golden = std::string(KASSIOPA_TEST_DATA) + "/safety/kassiopa_grp.layout";
  if (std::getenv("KASSIOPA_UPDATE_GOLDEN") != nullptr) {
    std::ofstream out(golden);
    for (const std::string& line : actual) out << line << '\n';
  }
  std::ifstream in(golden);
  ASSERT_TRUE(in) << golden;
  std::vector<std::string> expected;
  for (std::string line; std::getline(in, line);) expected.push_back(line);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(actual[i], expected[i]);
}

TEST_F(UserRecordTest, FixedFieldsLieAtTheirOffsets) {
  const UserRecord record = GoldenRecord();
  const Bytes bytes = WriteObject(record);
  const std::size_t name = std::string(kFixedNameDigest).size();
  const std::size_t password = std::string(kFixedPasswordDigest).size();
  EXPECT_EQ(bytes.size(), 2 + 256 + 4 + 256 + (1 + name) + 1850 + (1 + 4) + 1 + (1 + password) + 1 +
                              4 + 462 + 1750 + 1);
  EXPECT_EQ(bytes[0] | (bytes[1] << 8), 1000);
  EXPECT_EQ(bytes[2], 16);    // length of "Erika Mustermann"
  EXPECT_EQ(bytes[258], 9);   // LeadDays, little-endian
  EXPECT_EQ(bytes[262], 32);  // "Hauptstraße ...", "ß" one byte in code page 1252
  EXPECT_EQ(bytes[518], name);
  const std::size_t list = 519 + name;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[list]), 8),
            std::string("Bargeld\0", 8));
  EXPECT_EQ(bytes[list + 37 + 31], 3);   // second entry's Number
  EXPECT_EQ(bytes[list + 37 + 35], 12);  // its colour
  EXPECT_EQ(bytes[list + 37 + 36], 1);   // secret
}

TEST_F(UserRecordTest, ReadsBackWhatItWrote) {
  const UserRecord record = GoldenRecord();
  const Bytes bytes = WriteObject(record);
  base::TMemoryReader in(bytes);
  UserRecord back;
  ASSERT_TRUE(in.ReadObjectInto(back));
  EXPECT_EQ(back.OwnerName, record.OwnerName);
  EXPECT_EQ(back.OwnerAddress, record.OwnerAddress);
  EXPECT_EQ(back.LeadDays, 9);
  EXPECT_EQ(back.LoginName, record.LoginName);
  EXPECT_EQ(back.LoginPassword, record.LoginPassword);
  EXPECT_EQ(back.AccountList, record.AccountList);
  EXPECT_EQ(back.AccountCount, 3);
  EXPECT_EQ(back.ModemIndex, 2);
  EXPECT_EQ(back.DatexJParams, record.DatexJParams);
  EXPECT_TRUE(back.KeepCategoryTree);
  // Written again, the bytes are the same.
  EXPECT_EQ(WriteObject(back), bytes);
}

TEST_F(UserRecordTest, ReservedPartsAreKeptAsRead) {
  Bytes bytes = WriteObject(GoldenRecord());
  // A later writer's reserved text of eight bytes, its own reserved byte and block.
  base::TMemoryReader probe(bytes);
  UserRecord record;
  ASSERT_TRUE(probe.ReadObjectInto(record));
  record.ReservedText = std::string("\x01\xFF\0abcde", 8);
  record.ReservedByte = 0xFE;
  for (std::size_t i = 0; i < record.ReservedBlock.size(); ++i) {
    record.ReservedBlock[i] = static_cast<std::uint8_t>(i * 7);
  }
  bytes = WriteObject(record);
  base::TMemoryReader in(bytes);
  UserRecord back;
  ASSERT_TRUE(in.ReadObjectInto(back));
  EXPECT_EQ(back.ReservedText, record.ReservedText);
  EXPECT_EQ(back.ReservedByte, 0xFE);
  EXPECT_EQ(back.ReservedBlock, record.ReservedBlock);
  EXPECT_EQ(WriteObject(back), bytes);
}

TEST_F(UserRecordTest, AccountNamesKeepToThirtyCharacters) {
  UserRecord record;
  record.AccountCount = 1;
  record.AccountList[0].Name = std::string(35, 'K');
  Bytes bytes = WriteObject(record);
  const std::size_t list = 2 + 256 + 4 + 256 + 1;
  EXPECT_EQ(bytes[list + 29], 'K');
  EXPECT_EQ(bytes[list + 30], 0);
  // A damaged name without its zero is read as its first 30 characters.
  bytes[list + 30] = 'X';
  base::TMemoryReader in(bytes);
  UserRecord back;
  ASSERT_TRUE(in.ReadObjectInto(back));
  EXPECT_EQ(back.AccountList[0].Name, std::string(30, 'K'));
}

TEST_F(UserRecordTest, DamagedFilesDoNotLoad) {
  const Bytes good = WriteObject(GoldenRecord());
  const std::size_t countAt =
      2 + 256 + 4 + 256 + 1 + std::string(kFixedNameDigest).size() + 1850 + 1 + 4;
  ASSERT_EQ(good[countAt], 3);
  struct Case {
    const char* what;
    Bytes bytes;
    base::StreamStatus status;
  };
  Bytes tooMany = good;
  tooMany[countAt] = 51;
  Bytes wrongType = good;
  wrongType[0] = 0xE9;  // 1001
  Bytes unknownForm = good;
  unknownForm[countAt + 1 + 1 + std::string(kFixedPasswordDigest).size() + 1 + 4] = 99 + 4;
  const Case cases[] = {
      {"truncated", Bytes(good.begin(), good.end() - 1), base::StreamStatus::kEndOfData},
      {"empty", Bytes(), base::StreamStatus::kEndOfData},
      {"51 accounts", tooMany, base::StreamStatus::kBadData},
      {"another type", wrongType, base::StreamStatus::kUnknownType},
      {"Datex-J form 103", unknownForm, base::StreamStatus::kBadData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.WriteFile("Kassiopa.grp", c.bytes);
    UserRecord record;
    record.OwnerName = "unverändert";
    const int beepsBefore = beeps.Count();
    EXPECT_EQ(LoadUserFile("", record), c.status);
    EXPECT_EQ(record.OwnerName, "unverändert");
    EXPECT_EQ(beeps.Count(), beepsBefore + 1);
  }
}

TEST_F(UserRecordTest, LoadsFromAFolderBelowOrOutsideTheDataDirectory) {
  testsupport::TempDataDir elsewhere;  // becomes the data directory for this scope
  base::SetDataDirectory(dir.Path());
  std::filesystem::create_directory(dir.File("import.$$$"));
  UserRecord record = GoldenRecord();
  base::TMemoryWriter out;
  out.WriteObject(&record);
  dir.WriteFile("import.$$$/Kassiopa.grp", out.TakeBytes());
  elsewhere.WriteFile("Kassiopa.grp", WriteObject(record));

  UserRecord below;
  EXPECT_EQ(LoadUserFile("import.$$$", below), base::StreamStatus::kOk);
  EXPECT_EQ(below.OwnerName, "Erika Mustermann");
  UserRecord outside;
  EXPECT_EQ(LoadUserFile(elsewhere.Path().string(), outside), base::StreamStatus::kOk);
  EXPECT_EQ(outside.AccountCount, 3);
  UserRecord missing;
  EXPECT_EQ(LoadUserFile((elsewhere.Path() / "nichts").string(), missing),
            base::StreamStatus::kOpenError);
}

}  // namespace
}  // namespace safety
