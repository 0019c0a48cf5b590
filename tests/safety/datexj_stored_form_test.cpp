/*
 * Checks how the Datex-J block is written in form 102 and read back from that form and three older
 * ones. Writing scrambles the connection id with a key from the settings, then the subscriber
 * number and password with the clear connection id as key; a scrambler written out here supplies
 * the expected bytes. Older blocks are built by hand with a marker behind them, so a reader that
 * takes too few or too many bytes is noticed. Bad input shows in the stream's status, not in the
 * returned parameters.
 */
#include "safety/datexj_stored_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/object_stream.h"
#include "datexj/datexj_params.h"
#include "safety/credential_settings.h"

namespace safety {
namespace {

using datexj::DatexJParams;
namespace off = datexj::offset;

// The scrambler as its definition reads, written out independently here so the key
// sequence of the block is checked against something other than the code under test.
class ReferenceScrambler {
public:
  // The key is cut to 255 characters, doubled until it is longer than 112, and then each character
  // is XORed with itself rotated left by its position modulo 8. A key of 14 characters grows to
  // 28, 56, 112 and, since 112 is not enough, 224. At position 1 the byte 0x41 rotates to 0x82 and
  // gives 0xC3.
  explicit ReferenceScrambler(std::string key) {
    if (key.size() > 255) key.resize(255);
    m_stream = key;
    // An empty key leaves the stream empty and Apply returns its text unchanged. Without this
    // return the doubling below would not end.
    if (m_stream.empty()) return;
    while (m_stream.size() <= 112) m_stream += m_stream;
    for (std::size_t i = 1; i <= m_stream.size(); ++i) {
      const auto c = static_cast<std::uint8_t>(m_stream[i - 1]);
      const unsigned r = i % 8;
      const auto rotl = static_cast<std::uint8_t>((c << r) | (c >> ((8 - r) % 8)));
      // Each eighth position becomes 0, so the text character that meets it comes out as it went
      // in.
      m_stream[i - 1] = static_cast<char>(r == 0 ? 0 : (rotl ^ c));
    }
  }
  // The position in the key stream carries on from call to call, so a second text starts where the
  // first one stopped. Results depend on the order of the calls and on the number of characters in
  // the earlier texts.
  std::string Apply(const std::string& text) {
    if (m_stream.empty()) return text;
    std::string out = text;
    for (char& ch : out) {
      ch = static_cast<char>(ch ^ m_stream[m_pos]);
      m_pos = (m_pos + 1) % m_stream.size();
    }
    return out;
  }

private:
  std::string m_stream;
  std::size_t m_pos = 0;
};

// The o-umlaut in the password takes two bytes in UTF-8 and one in the file, and the start page
// holds control characters, so the round trip covers the conversion too. CommandEnd and UnusedText
// keep their defaults.
DatexJParams Sample() {
  DatexJParams p;
  p.ComPort = 2;
  p.BaudRate = 2400;
  p.ModemInit = "ATZ|~~AT&F";
  p.DialCommand = "ATDT";
  p.PhoneNumber = "01910";
  p.HangupCommand = "ATH";
  p.ConnectionId = "123456789012";
  p.SubscriberNo = "0987654321";
  p.CoUserNo = "0001";
  p.Password = "Kennwört";
  p.StartPage = "\x13ralo\r";
  p.AutoLogin = true;
  p.AutoDial = true;
  p.Mobile = true;
  p.DisplayFlags = 0x0007;
  return p;
}

std::vector<std::uint8_t> Write(const DatexJParams& p) {
  base::TMemoryWriter out;
  WriteDatexJStoredForm(out, p);
  EXPECT_TRUE(out.Ok());
  return out.TakeBytes();
}

// Takes the length from the byte at the given offset and the characters behind it. It does not
// limit the length to 40, so it suits blocks whose length bytes are intact.
std::string FieldChars(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(&bytes[at + 1]), bytes[at]);
}

TEST(DatexJStoredFormTest, WritesForm102WithTheThreeTextsScrambledInKeyOrder) {
  const DatexJParams p = Sample();
  const std::vector<std::uint8_t> bytes = Write(p);
  ASSERT_EQ(bytes.size(), datexj::kDatexJParamsSize);

  // Everything but the three secrets is the plain block.
  const datexj::DatexJBlock plain = datexj::ToBlock(p);
  auto inSecretChars = [](std::size_t i) {
    for (std::size_t field : {off::kConnectionId, off::kSubscriberNo, off::kPassword}) {
      // The length byte at the field offset itself is left out and thus compared with the plain
      // block; the 40 bytes behind it are skipped, padding included.
      if (i > field && i <= field + 40) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!inSecretChars(i)) {
      EXPECT_EQ(bytes[i], plain[i]) << "byte " << i;
    }
  }

  ReferenceScrambler fixedKey("Lumbrafengtoxa");
  EXPECT_EQ(FieldChars(bytes, off::kConnectionId), fixedKey.Apply("123456789012"));
  ReferenceScrambler idKey("123456789012");
  // One scrambler serves both texts in the order they are written: the subscriber number uses key
  // positions 0 to 9, and the password starts at 10. Swapping these checks would make both fail.
  EXPECT_EQ(FieldChars(bytes, off::kSubscriberNo), idKey.Apply("0987654321"));
  EXPECT_EQ(FieldChars(bytes, off::kCoUserNo), "0001");
  EXPECT_EQ(FieldChars(bytes, off::kPassword), idKey.Apply("Kennw\xF6rt"));
  // Length bytes stay plain.
  EXPECT_EQ(bytes[off::kConnectionId], 12);
  EXPECT_EQ(bytes[off::kPassword], 8);
  EXPECT_NE(FieldChars(bytes, off::kPassword), "Kennw\xF6rt");
}

TEST(DatexJStoredFormTest, Form102ReadsBack) {
  const DatexJParams p = Sample();
  const std::vector<std::uint8_t> bytes = Write(p);
  base::TMemoryReader in(bytes);
  EXPECT_EQ(ReadDatexJStoredForm(in), p);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(DatexJStoredFormTest, EmptyConnectionIdLeavesTheOtherSecretsPlain) {
  // The file format: an empty key switches the scrambler off.
  DatexJParams p = Sample();
  p.ConnectionId.clear();
  const std::vector<std::uint8_t> bytes = Write(p);
  EXPECT_EQ(FieldChars(bytes, off::kSubscriberNo), "0987654321");
  EXPECT_EQ(FieldChars(bytes, off::kPassword), "Kennw\xF6rt");
  base::TMemoryReader in(bytes);
  EXPECT_EQ(ReadDatexJStoredForm(in), p);
}

TEST(DatexJStoredFormTest, TheFixedKeyIsASetting) {
  CredentialSettings settings;
  settings.datexJKey = "AndererSchluessel";
  std::vector<std::uint8_t> bytes;
  {
    ScopedCredentials scoped(settings);
    // Writing and reading both take the key from the settings in force, so both have to happen
    // before scoped ends.
    bytes = Write(Sample());
    base::TMemoryReader in(bytes);
    EXPECT_EQ(ReadDatexJStoredForm(in).ConnectionId, "123456789012");
  }
  ReferenceScrambler key("AndererSchluessel");
  EXPECT_EQ(FieldChars(bytes, off::kConnectionId), key.Apply("123456789012"));
}

// Builds the bytes of an older form by hand.
class OldForm {
public:
  void U16(std::uint16_t v) {
    m_bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void U8(std::uint8_t v) { m_bytes.push_back(v); }
  void Text(const std::string& text) {
    const auto field = datexj::EncodeDatexJText(text);
    m_bytes.insert(m_bytes.end(), field.begin(), field.end());
  }
  // The six texts in file order: init, command end, dial, phone number, unused, hangup.
  // ExpectModemTexts expects these same values.
  void ModemTexts() {
    for (const char* t : {"ATZ", "\r", "ATDP", "0190", "", "ATH0"}) Text(t);
  }
  // A marker behind the block shows where reading stopped.
  std::vector<std::uint8_t> WithMarker() const {
    std::vector<std::uint8_t> bytes = m_bytes;
    bytes.push_back(0xA5);
    return bytes;
  }
  std::size_t Size() const { return m_bytes.size(); }

private:
  std::vector<std::uint8_t> m_bytes;
};

void ExpectModemTexts(const DatexJParams& p) {
  EXPECT_EQ(p.ModemInit, "ATZ");
  EXPECT_EQ(p.CommandEnd, "\r");
  EXPECT_EQ(p.DialCommand, "ATDP");
  EXPECT_EQ(p.PhoneNumber, "0190");
  EXPECT_EQ(p.UnusedText, "");
  EXPECT_EQ(p.HangupCommand, "ATH0");
}

TEST(DatexJStoredFormTest, UnversionedFormStartsWithComPort) {
  OldForm form;
  // With no version in front, a first word of 4 has to be told from a version such as 100 and
  // taken as the port.
  form.U16(4);  // ComPort
  form.U16(1200);
  form.ModemTexts();
  form.Text("111122223333");
  form.Text("0002");
  form.Text("alt");  // plain in this form
  form.Text("*ralo#");
  form.U8(1);
  form.U8(0);
  EXPECT_EQ(form.Size(), 416u);
  const std::vector<std::uint8_t> bytes = form.WithMarker();
  base::TMemoryReader in(bytes);
  const DatexJParams p = ReadDatexJStoredForm(in);
  ASSERT_TRUE(in.Ok());
  // Getting the marker here shows that exactly 416 bytes were read: two words, ten texts of 41
  // bytes and two flags.
  EXPECT_EQ(in.ReadU8(), 0xA5);
  // Whatever form was read, the parameters carry the current version, and what the old form lacks
  // gets a default: no subscriber number, not mobile, all display flags.
  EXPECT_EQ(p.Version, 102);
  EXPECT_EQ(p.ComPort, 4);
  EXPECT_EQ(p.BaudRate, 1200);
  ExpectModemTexts(p);
  EXPECT_EQ(p.ConnectionId, "111122223333");
  EXPECT_EQ(p.SubscriberNo, "");
  EXPECT_EQ(p.CoUserNo, "0002");
  EXPECT_EQ(p.Password, "alt");
  EXPECT_EQ(p.StartPage, "*ralo#");
  EXPECT_TRUE(p.AutoLogin);
  EXPECT_FALSE(p.AutoDial);
  EXPECT_FALSE(p.Mobile);
  EXPECT_EQ(p.DisplayFlags, datexj::kAllDisplayFlags);
}

TEST(DatexJStoredFormTest, Forms100And101ArePlain) {
  for (std::uint16_t version : {std::uint16_t{100}, std::uint16_t{101}}) {
    SCOPED_TRACE(version);
    OldForm form;
    form.U16(version);
    form.U16(3);
    form.U16(2400);
    form.ModemTexts();
    form.Text("111122223333");
    form.Text("4444455555");
    form.Text("0003");
    form.Text("Kennwort");
    form.Text("");
    form.U8(0);
    form.U8(1);
    form.U8(1);
    if (version == 101) form.U16(0x0005);
    // Three words, eleven texts of 41 bytes and three flags make 6 + 451 + 3 = 460; form 101 adds
    // the word with the display flags.
    EXPECT_EQ(form.Size(), version == 100 ? 460u : 462u);
    const std::vector<std::uint8_t> bytes = form.WithMarker();
    base::TMemoryReader in(bytes);
    const DatexJParams p = ReadDatexJStoredForm(in);
    ASSERT_TRUE(in.Ok());
    EXPECT_EQ(in.ReadU8(), 0xA5);
    EXPECT_EQ(p.Version, 102);
    EXPECT_EQ(p.ComPort, 3);
    EXPECT_EQ(p.BaudRate, 2400);
    ExpectModemTexts(p);
    EXPECT_EQ(p.ConnectionId, "111122223333");
    EXPECT_EQ(p.SubscriberNo, "4444455555");
    EXPECT_EQ(p.CoUserNo, "0003");
    // The connection id is set, yet the password is taken as it stands: in these forms the id is
    // not a key.
    EXPECT_EQ(p.Password, "Kennwort");
    EXPECT_FALSE(p.AutoLogin);
    EXPECT_TRUE(p.AutoDial);
    EXPECT_TRUE(p.Mobile);
    // Form 100 knows no display flags: every one is set.
    EXPECT_EQ(p.DisplayFlags, version == 100 ? datexj::kAllDisplayFlags : 0x0005);
  }
}

TEST(DatexJStoredFormTest, UnknownLaterFormIsBadData) {
  std::vector<std::uint8_t> bytes = Write(Sample());
  // Low byte of the version, one above the form that is written.
  bytes[0] = 103;
  base::TMemoryReader in(bytes);
  ReadDatexJStoredForm(in);
  EXPECT_EQ(in.Status(), base::StreamStatus::kBadData);
}

TEST(DatexJStoredFormTest, ScrambledLengthBeyondTheFieldIsCut) {
  std::vector<std::uint8_t> bytes = Write(Sample());
  // Taken literally, 90 would run 50 bytes past the field and into the start page.
  bytes[off::kPassword] = 90;
  base::TMemoryReader in(bytes);
  const DatexJParams p = ReadDatexJStoredForm(in);
  EXPECT_TRUE(in.Ok());
  // Counted in the file's code page, because unscrambled bytes above 0x7F take more than one byte
  // in UTF-8.
  EXPECT_EQ(base::Utf8ToCp1252(p.Password).size(), 40u);
  EXPECT_EQ(p.StartPage, "\x13ralo\r");  // the next field is read from its own place
}

}  // namespace
}  // namespace safety
