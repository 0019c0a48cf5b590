#include "datexj/configuration_rules.h"

#include <gtest/gtest.h>

#include "base/string_table.h"

namespace datexj {
namespace {

TEST(ModemEntryCheck, FieldsAndBaudRates) {
  const ModemEntry good{"Hayes", "2400", "ATDT", "ATZ", "ATE0", "ATH"};
  EXPECT_FALSE(CheckModemEntry(good));
  struct Case {
    std::string baud;
    bool accepted;
  } rates[] = {{"2400", true},      {"1200", true},  {"1200 / 75", true}, {"1200/75", true},
               {"2400 bps", false}, {"9600", false}, {" 2400", false},    {"1200 /75", false}};
  for (const Case& c : rates) {
    ModemEntry e = good;
    e.BaudRate = c.baud;
    const auto message = CheckModemEntry(e);
    EXPECT_EQ(!message, c.accepted) << c.baud;
    if (message) {
      EXPECT_EQ(*message, (ConfigMessage{kMsgBadBaudRate, 122, false}));
    }
  }
  ModemEntry empty = good;
  empty.Init.clear();
  EXPECT_EQ(CheckModemEntry(empty), (ConfigMessage{kMsgMissingInput, 126, false}));
  EXPECT_EQ(base::StringText(kMsgBadBaudRate),
            "Als Baudrate sind nur die Werte '2400', '1200' und '1200 / 75' zulässig.");
}

TEST(ModemChoice, FillsTheBlock) {
  DatexJParams p;
  p.StartPage = "\x13ralo\r";
  p.UnusedText = "x";
  p.DisplayFlags = kDrawGraphics;
  ApplyModem({"Btx", "1200 / 75", "ATDP", "ATZ", std::string(50, 'I'), "ATH0"}, p);
  EXPECT_EQ(p.BaudRate, 1200);
  EXPECT_EQ(p.DisplayFlags, kDrawGraphics);
  EXPECT_EQ(p.StartPage, "");
  EXPECT_EQ(p.UnusedText, "");
  EXPECT_EQ(p.CommandEnd, "\r");
  EXPECT_EQ(p.DialCommand, "ATDP");
  EXPECT_EQ(p.HangupCommand, "ATH0");
  // ModemInit is cut to 40 characters in the block.
  const auto back = FromBlock(ToBlock(p));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ModemInit, "ATZ|~~" + std::string(34, 'I'));
  ApplyModem({"Fast", "1200", "ATDT", "ATZ", "ATE0", "ATH0"}, p);
  EXPECT_EQ(p.BaudRate, 1200);
  EXPECT_TRUE(p.DisplayFlags & kFastSend);
  ApplyModem({"Fast", "2400", "ATDT", "ATZ", "ATE0", "ATH0"}, p);
  EXPECT_EQ(p.BaudRate, 2400);
}

// All messages of one OK, answering every notice with OK.
std::vector<ConfigMessage> Messages(const AccessInput& input) {
  std::vector<ConfigMessage> out;
  int step = 0;
  while (auto m = NextAccessCheck(input, step)) {
    out.push_back(*m);
    if (!m->notice) break;
  }
  return out;
}

TEST(AccessData, ChecksInTheirOrder) {
  AccessInput full{"01910", true, "123456789012", false, "", "0001", "geheim", true};
  EXPECT_TRUE(Messages(full).empty());

  struct Case {
    const char* name;
    AccessInput input;
    std::vector<ConfigMessage> expected;
  } cases[] = {
      {"auto dial without a number",
       {"", true, "123456789012", false, "", "0001", "x", true},
       {{kMsgMissingInput, 101, false}}},
      {"no number, no auto dial: 406 then 408",
       {"", false, "123456789012", false, "", "0001", "x", false},
       {{kMsgNoPhoneNumber, 101, true}, {kMsgNoAutoLogin, 106, true}}},
      {"no auto dial",
       {"0191", false, "123456789012", false, "", "0001", "x", false},
       {{kMsgNoAutoDial, 102, true}, {kMsgNoAutoLogin, 106, true}}},
      {"mobile with nine digits",
       {"0191", true, "123456789012", true, "123456789", "0001", "x", true},
       {{kMsgBadSubscriberNo, 108, false}}},
      {"mobile with a space",
       {"0191", true, "123456789012", true, "12345 7890", "0001", "x", true},
       {{kMsgBadSubscriberNo, 108, false}}},
      {"not mobile: the subscriber number is not checked",
       {"0191", true, "123456789012", false, "12", "0001", "x", true},
       {}},
      {"connection id of eleven digits",
       {"0191", true, "12345678901", false, "", "0001", "x", true},
       {{kMsgBadConnectionId, 103, false}}},
      {"co-user number with a letter",
       {"0191", true, "123456789012", false, "", "00a1", "x", true},
       {{kMsgBadCoUserNo, 104, false}}},
      {"empty connection id asks the guest notice",
       {"0191", true, "", false, "", "0001", "x", true},
       {{kMsgGuestOnly, 103, true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Messages(c.input), c.expected) << c.name;
}

TEST(AccessData, StoringGuestAndMobile) {
  DatexJParams p;
  p.ConnectionId = "999999999999";
  p.SubscriberNo = "1234567890";
  ApplyAccessData({"0191", true, "", true, "1234567890", "0001", "pw", true}, p);
  EXPECT_EQ(p.ConnectionId, "");
  EXPECT_EQ(p.SubscriberNo, "");
  EXPECT_EQ(p.CoUserNo, "");
  EXPECT_EQ(p.Password, "");
  EXPECT_TRUE(p.Mobile);
  ApplyAccessData({"0191", true, "123456789012", false, "1234567890", "0001", "pw", true}, p);
  EXPECT_EQ(p.ConnectionId, "123456789012");
  EXPECT_EQ(p.SubscriberNo, "");  // only with a mobile connection
  EXPECT_EQ(p.Password, "pw");
  EXPECT_TRUE(p.AutoLogin);
  ApplyAccessData({"0191", false, "123456789012", true, "1234567890", "0001", "pw", true}, p);
  EXPECT_EQ(p.SubscriberNo, "1234567890");
  EXPECT_FALSE(p.AutoLogin);  // log-in is automatic only with automatic dialling
}

TEST(PrintSetup, DefaultsBytesAndReading) {
  const DxJPrintSetup defaults;
  const auto bytes = ToBytes(defaults);
  const std::array<std::uint8_t, 22> expected = {1, 0, 0x81, 0,  0, 0,  0, 0,   0x81, 0, 0,
                                                 0, 0, 0,    25, 0, 20, 0, ' ', ' ',  0, 0};
  EXPECT_EQ(bytes, expected);
  const auto scaled = ReadPrintSetup({3, "1,6", "2,4", "10", "15", "", "#"}, defaults);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->FitMode, 3);
  EXPECT_EQ(scaled->ScaleWidth, 2.0);
  EXPECT_EQ(scaled->ScaleHeight, 2.0);
  EXPECT_EQ(scaled->MarginTopBottom, 10);
  EXPECT_EQ(scaled->MarginLeftRight, 15);
  EXPECT_EQ(scaled->NonAscii, ' ');
  EXPECT_EQ(scaled->Graphics, '#');
  EXPECT_EQ(ToBytes(*scaled)[2], 0x82);  // 2.0
  // Width and height are read only with mode 3.
  EXPECT_TRUE(ReadPrintSetup({1, "x", "y", "10", "15", "", ""}, defaults));
  EXPECT_FALSE(ReadPrintSetup({1, "", "", "10", "15", "ab", ""}, defaults));
  EXPECT_FALSE(ReadPrintSetup({1, "", "", "1,5", "15", "", ""}, defaults));
  EXPECT_FALSE(ReadPrintSetup({3, "1,55", "1", "1", "1", "", ""}, defaults));
}

}  // namespace
}  // namespace datexj
