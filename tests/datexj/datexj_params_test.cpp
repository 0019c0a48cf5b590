/*
 * Checks the fixed binary block that ToBlock() writes and FromBlock() reads. Numbers lie in it as
 * 16 bits with the low byte first, and texts as a length byte followed by at most 40 characters.
 * Sample() feeds the offset test and the round trip, while the last two tests push a text and a
 * length byte past the field's limit.
 */
#include "datexj/datexj_params.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace datexj {
namespace {

// Puts the number together byte by byte, so neither alignment nor the host's byte order matters:
// 1200 is stored as 0xB0, 0x04.
std::uint16_t U16At(const DatexJBlock& block, std::size_t at) {
  return static_cast<std::uint16_t>(block[at] | (block[at + 1] << 8));
}

// The byte at the offset is the length and the text starts one behind it. No terminating zero is
// relied on.
std::string TextAt(const DatexJBlock& block, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(&block[at + 1]), block[at]);
}

DatexJParams Sample() {
  DatexJParams p;
  p.ComPort = 3;
  p.BaudRate = 1200;
  p.ModemInit = "ATZ|~~AT&F";
  p.CommandEnd = "\r";
  p.DialCommand = "ATDT";
  p.PhoneNumber = "01910";
  p.UnusedText = "";
  p.HangupCommand = "ATH";
  p.ConnectionId = "123456789012";
  p.SubscriberNo = "0987654321";
  p.CoUserNo = "0001";
  p.Password = "Kennwört";
  // The hex escape ends before the r, which is no hex digit, so this is byte 0x13 followed by
  // "ralo" and a carriage return.
  p.StartPage = "\x13ralo\r";
  p.AutoLogin = true;
  p.AutoDial = false;
  p.Mobile = true;
  p.DisplayFlags = kDrawGraphics | kFastSend;
  return p;
}

TEST(DatexJParamsTest, BlockHasEveryFieldAtItsOffset) {
  const DatexJBlock block = ToBlock(Sample());
  EXPECT_EQ(U16At(block, offset::kVersion), 102);
  EXPECT_EQ(U16At(block, offset::kComPort), 3);
  EXPECT_EQ(U16At(block, offset::kBaudRate), 1200);
  EXPECT_EQ(TextAt(block, offset::kModemInit), "ATZ|~~AT&F");
  EXPECT_EQ(TextAt(block, offset::kCommandEnd), "\r");
  EXPECT_EQ(TextAt(block, offset::kDialCommand), "ATDT");
  EXPECT_EQ(TextAt(block, offset::kPhoneNumber), "01910");
  EXPECT_EQ(block[offset::kUnusedText], 0);
  EXPECT_EQ(TextAt(block, offset::kHangupCommand), "ATH");
  EXPECT_EQ(TextAt(block, offset::kConnectionId), "123456789012");
  EXPECT_EQ(TextAt(block, offset::kSubscriberNo), "0987654321");
  EXPECT_EQ(TextAt(block, offset::kCoUserNo), "0001");
  // Code page 1252 in the block: "ö" is one byte 0xF6.
  EXPECT_EQ(TextAt(block, offset::kPassword), "Kennw\xF6rt");
  EXPECT_EQ(TextAt(block, offset::kStartPage), "\x13ralo\r");
  EXPECT_EQ(block[offset::kAutoLogin], 1);
  EXPECT_EQ(block[offset::kAutoDial], 0);
  EXPECT_EQ(block[offset::kMobile], 1);
  EXPECT_EQ(U16At(block, offset::kDisplayFlags), kDrawGraphics | kFastSend);
  // The flags are the last field: their two bytes end exactly where the block ends.
  EXPECT_EQ(offset::kDisplayFlags + 2, kDatexJParamsSize);
}

TEST(DatexJParamsTest, BlockReadsBackAsWritten) {
  const DatexJParams p = Sample();
  const DatexJBlock block = ToBlock(p);
  const auto back = FromBlock(block);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, p);
  // A block that is too short gives no value at all instead of partly filled parameters.
  EXPECT_FALSE(FromBlock(std::span<const std::uint8_t>(block.data(), 461)).has_value());
}

TEST(DatexJParamsTest, TextsAreCutToTheirFortyCharacters) {
  DatexJParams p;
  // Of the 45 digits the last five are dropped, and the length byte has to say 40, not 45.
  p.PhoneNumber = std::string(45, '7');
  const DatexJBlock block = ToBlock(p);
  EXPECT_EQ(block[offset::kPhoneNumber], 40);
  // The next field starts untouched behind the 41 bytes.
  EXPECT_EQ(block[offset::kUnusedText], 0);
  EXPECT_EQ(FromBlock(block)->PhoneNumber, std::string(40, '7'));
}

TEST(DatexJParamsTest, LengthByteBeyondTheFieldIsCut) {
  DatexJBlock block = ToBlock(DatexJParams{});
  // A length of 200 taken at its word would read 160 bytes on into the following fields.
  block[offset::kDialCommand] = 200;
  for (std::size_t i = 1; i <= 40; ++i) block[offset::kDialCommand + i] = 'D';
  const auto back = FromBlock(block);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->DialCommand, std::string(40, 'D'));
}

}  // namespace
}  // namespace datexj
