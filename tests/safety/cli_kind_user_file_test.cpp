// The user file in kassiopa-cli: a dump shows every field, shows no clear secret, and
// writes back to the same bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/object_stream.h"
#include "datexj/datexj_params.h"
#include "safety/safety_fixture.h"
#include "safety/stored_credential.h"
#include "safety/user_record.h"
#include "tools/cli_kind.h"
#include "tools/json.h"
#include "tools/stream_layout.h"

namespace safety {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The dump is searched for these values, so none of them may turn up in another field by chance; a
// match there would fail ExpectHidden although nothing was shown.
constexpr const char* kConnectionId = "987654321098";
constexpr const char* kSubscriber = "5550001112";
constexpr const char* kCoUser = "4711";
constexpr const char* kPassword = "Geheimwort";

// The login pair is stored as digests, the Datex-J access data as clear text in the record. A test
// that compares the dump with the stored digests keeps one record and does not call this twice,
// because the same text need not give the same digest again.
UserRecord SecretRecord() {
  UserRecord r;
  r.OwnerName = "Erika Mustermann";
  r.LoginName = *MakeLoginStoredForm("Erika");
  r.LoginPassword = *MakeLoginStoredForm("Sonne 42");
  r.AccountCount = 1;
  r.AccountList[0] = {"Bargeld", 0, 3, false};
  r.DatexJParams.ConnectionId = kConnectionId;
  r.DatexJParams.SubscriberNo = kSubscriber;
  r.DatexJParams.CoUserNo = kCoUser;
  r.DatexJParams.Password = kPassword;
  r.DatexJParams.Mobile = true;
  return r;
}

Bytes FileOf(const UserRecord& record) {
  base::TMemoryWriter out;
  out.WriteObject(&record);
  return out.TakeBytes();
}

// Goes through the tool's own ToHex, so the spelling of the digits follows the tool. One character
// gives one byte without code page conversion, which is enough for the ASCII secrets used here.
std::string HexOf(const std::string& text) {
  return tools::ToHex(Bytes(text.begin(), text.end()));
}

class CliUserFileTest : public safetytest::SafetyTest {
protected:
  const tools::CliKind& Kind() {
    const tools::CliKind* kind = tools::FindCliKind("KASSIOPA.GRP");
    EXPECT_NE(kind, nullptr);
    return *kind;
  }
  // On failure the result is an empty text, in which ExpectHidden would find nothing and pass; the
  // expectation on json is what fails the test in that case.
  std::string DumpText(const Bytes& bytes) {
    std::string error;
    const std::optional<tools::Json> json = Kind().dump(bytes, error);
    EXPECT_TRUE(json.has_value()) << error;
    return json ? tools::WriteJson(*json) : std::string();
  }
  // The dump is turned into text and parsed again before it is written, so a loss in number
  // formatting or string escaping shows up as well as one in the dump itself. An ASSERT here
  // leaves just this helper, and the calling test goes on.
  void ExpectRoundTrip(const Bytes& bytes) {
    std::string error;
    const std::optional<tools::Json> json = Kind().dump(bytes, error);
    ASSERT_TRUE(json.has_value()) << error;
    std::optional<tools::Json> reparsed = tools::ParseJson(tools::WriteJson(*json), error);
    ASSERT_TRUE(reparsed.has_value()) << error;
    const std::optional<Bytes> back = Kind().write(*reparsed, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, bytes);
  }
  // Neither the text nor its bytes in hex appear in the dump.
  void ExpectHidden(const std::string& dump, const std::string& secret) {
    EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
    EXPECT_EQ(dump.find(HexOf(secret)), std::string::npos) << secret;
  }
};

TEST_F(CliUserFileTest, DumpShowsDigestsAndHidesTheAccessData) {
  const UserRecord record = SecretRecord();
  const std::string dump = DumpText(FileOf(record));
  // Digests stand in the dump under the plain member name, since they do not give the clear text;
  // the search relies on WriteJson putting one blank after the colon.
  EXPECT_NE(dump.find("\"LoginName\": \"" + record.LoginName + "\""), std::string::npos);
  EXPECT_NE(dump.find("\"LoginPassword\": \"" + record.LoginPassword + "\""), std::string::npos);
  EXPECT_NE(dump.find("\"OwnerName\": \"Erika Mustermann\""), std::string::npos);
  for (const char* secret : {kConnectionId, kSubscriber, kCoUser, kPassword}) {
    ExpectHidden(dump, secret);
  }
  EXPECT_NE(dump.find("\"CoUserNo_masked\""), std::string::npos);
  EXPECT_EQ(dump.find("Sonne 42"), std::string::npos);
  ExpectRoundTrip(FileOf(record));
}

TEST_F(CliUserFileTest, LegacyCredentialsAreShownOnlyMasked) {
  UserRecord record = SecretRecord();
  // Older stored form of both credentials. The dump must hide the stored characters as well as the
  // clear text, yet the masked members have to carry enough to restore the bytes, because the
  // round trip writes from the dump alone.
  record.LoginName = LegacyForm("Erika", "Fernbluxem");
  record.LoginPassword = LegacyForm("Sonne 42", "Fernbluxem");
  const std::string dump = DumpText(FileOf(record));
  EXPECT_NE(dump.find("\"LoginName_masked\""), std::string::npos);
  EXPECT_NE(dump.find("\"LoginPassword_masked\""), std::string::npos);
  ExpectHidden(dump, record.LoginPassword);
  ExpectHidden(dump, "Sonne 42");
  ExpectRoundTrip(FileOf(record));
}

TEST_F(CliUserFileTest, OlderDatexJFormsRoundTripAndStayHidden) {
  const Bytes modern = FileOf(SecretRecord());
  // The block starts 462 + 1750 + 1 bytes before the end.
  const std::size_t blockAt = modern.size() - 462 - 1751;
  // Everything before and behind the Datex-J block is kept from the modern file, so that an older
  // block can be put in its place without touching the rest.
  const Bytes prefix(modern.begin(), modern.begin() + static_cast<std::ptrdiff_t>(blockAt));
  const Bytes suffix(modern.end() - 1751, modern.end());
  // Each text takes a fixed 41 bytes, one for the length and 40 for the characters, however short
  // it is.
  auto text = [](Bytes& out, const std::string& t) {
    const auto field = datexj::EncodeDatexJText(t);
    out.insert(out.end(), field.begin(), field.end());
  };
  struct Form {
    const char* name;
    // The first 16-bit word of the block: the version in forms 100 and 101, but ComPort in the
    // unversioned form, where 2 is the port.
    std::uint16_t first;
    bool subscriber;
    bool mobile;
    bool flags;
  };
  const Form forms[] = {{"unversioned", 2, false, false, false},
                        {"100", 100, true, true, false},
                        {"101", 101, true, true, true}};
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    // Words are stored low byte first. The finished blocks have 416, 460 and 462 bytes: for the
    // unversioned one 2 + 2 + 10 * 41 + 2. The first two forms therefore make the file 46 and 2
    // bytes shorter than the modern one, and the reader has to find the end of the block from its
    // form.
    Bytes block = {static_cast<std::uint8_t>(f.first), 0};
    if (f.first >= 100) block.insert(block.end(), {2, 0});  // ComPort
    block.insert(block.end(), {0x60, 0x09});                // BaudRate 2400
    for (int i = 0; i < 6; ++i) text(block, "AT");
    text(block, kConnectionId);
    if (f.subscriber) text(block, kSubscriber);
    text(block, kCoUser);
    text(block, kPassword);
    text(block, "");
    // AutoLogin on and AutoDial off, one byte each.
    block.insert(block.end(), {1, 0});
    if (f.mobile) block.push_back(1);
    if (f.flags) block.insert(block.end(), {5, 0});
    Bytes file = prefix;
    file.insert(file.end(), block.begin(), block.end());
    file.insert(file.end(), suffix.begin(), suffix.end());
    const std::string dump = DumpText(file);
    for (const char* secret : {kConnectionId, kSubscriber, kCoUser, kPassword}) {
      ExpectHidden(dump, secret);
    }
    ExpectRoundTrip(file);
  }
}

TEST_F(CliUserFileTest, ALengthByteAbove40ReadsAs40AndIsWrittenBackAsItWas) {
  UserRecord record = SecretRecord();
  record.DatexJParams.ModemInit = std::string(40, 'M');
  const Bytes modern = FileOf(record);
  // Three words of two bytes stand before it: version, ComPort and BaudRate.
  const std::size_t modemInit = modern.size() - 462 - 1751 + 6;  // its length byte
  ASSERT_EQ(modern[modemInit], 40);
  for (const std::uint8_t length : {41, 200, 255}) {
    SCOPED_TRACE(length);
    Bytes file = modern;
    file[modemInit] = length;
    // The program reads the field's 40 characters.
    base::TMemoryReader reader(file);
    UserRecord read;
    ASSERT_TRUE(reader.ReadObjectInto(read));
    EXPECT_EQ(read.DatexJParams.ModemInit, std::string(40, 'M'));
    // So does the tool, and it writes the byte back.
    std::string error;
    const std::optional<tools::Json> json = Kind().dump(file, error);
    ASSERT_TRUE(json.has_value()) << error;
    EXPECT_EQ(json->Find("DatexJ")->Find("ModemInit")->AsString(), std::string(40, 'M'));
    ExpectRoundTrip(file);
    // The raw byte stands only above 40 and only beside a text that fills the field.
    for (const auto& [byte, text] :
         {std::pair(40, std::string(40, 'M')), std::pair(int{length}, std::string(39, 'M'))}) {
      // Two edits, each wrong in one respect: a raw length of 40 beside a full text, which needs
      // no such member, and a raw length above 40 beside 39 characters, which do not fill the
      // field. Both start from a fresh copy of the good dump.
      tools::Json edited = *json;
      tools::Json block = *edited.Find("DatexJ");
      block.Set("ModemInit_length", tools::Json(byte));
      block.Set("ModemInit", tools::Json(text));
      edited.Set("DatexJ", block);
      EXPECT_FALSE(Kind().write(edited, error).has_value());
      EXPECT_NE(error.find("DatexJ.ModemInit_length"), std::string::npos) << error;
    }
  }
}

TEST_F(CliUserFileTest, WriteRefusesMembersNoUserFileHas) {
  std::string error;
  const std::optional<tools::Json> good = Kind().dump(FileOf(SecretRecord()), error);
  ASSERT_TRUE(good.has_value()) << error;
  struct Case {
    const char* what;
    const char* path;  // where the misspelt member goes
    const char* member;
    const char* message;
  };
  const Case cases[] = {
      {"top level", "", "OwnerName_rset", "OwnerName_rset"},
      {"account entry", "AccountList", "Secrett", "AccountList[0].Secrett"},
      {"Datex-J block", "DatexJ", "AutoDail", "DatexJ.AutoDail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tools::Json json = *good;
    // An empty path matches no member, so the object stays the top level. For an array the first
    // element is taken, which is why the expected message says AccountList[0]. The new member is
    // set after the loop, so the members are not changed while they are walked through.
    tools::Json* object = &json;
    for (auto& [name, value] : json.AsObject()) {
      if (name == c.path) object = value.IsArray() ? &value.AsArray()[0] : &value;
    }
    object->Set(c.member, tools::Json("00"));
    // Without this the message of the case before could satisfy the searches below.
    error.clear();
    EXPECT_FALSE(Kind().write(json, error).has_value());
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find("unbekanntes Feld"), std::string::npos) << error;
  }
}

TEST_F(CliUserFileTest, WriteRefusesWhatNoUserFileHolds) {
  std::string error;
  const std::optional<tools::Json> good = Kind().dump(FileOf(SecretRecord()), error);
  ASSERT_TRUE(good.has_value()) << error;
  struct Case {
    const char* what;
    const char* member;
    tools::Json value;
  };
  // Each value breaks one limit: text that is no digest, 5000000000 above the 4294967295 that 32
  // bits can hold, 300 where one byte ends at 255, and two bytes of hex for a longer block.
  const Case cases[] = {
      {"no digest", "LoginName", tools::Json("Erika")},
      {"lead days beyond 32 bits", "LeadDays", tools::Json(5e9)},
      {"a flag of 2 bytes", "KeepCategoryTree", tools::Json(300)},
      {"a short reserved block", "ReservedBlock", tools::Json("00ff")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tools::Json json = *good;
    json.Set(c.member, c.value);
    error.clear();
    EXPECT_FALSE(Kind().write(json, error).has_value());
    EXPECT_NE(error.find(c.member), std::string::npos) << error;
  }
  // A damaged file is refused by the dump with a reason.
  Bytes truncated = FileOf(SecretRecord());
  // The Datex-J block and what follows it alone take 2213 bytes, so 1000 bytes are sure to end in
  // the middle of the record.
  truncated.resize(1000);
  error.clear();
  EXPECT_FALSE(Kind().dump(truncated, error).has_value());
  EXPECT_NE(error.find("vorzeitig"), std::string::npos) << error;
}

}  // namespace
}  // namespace safety
