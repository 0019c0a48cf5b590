#include "datexj/transfers/datexj_transfer_channel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "datexj/datexj_service_process.h"
#include "datexj/learned_procedures.h"
#include "datexj/learning/demo_bank_terminal.h"
#include "datexj/learning/learning_library_calls.h"
#include "datexj/transfers/headless_connection.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"

namespace datexj {
namespace {

namespace fs = std::filesystem;

constexpr double kBank = 10020030;
constexpr double kAccount = 1234567;

LineSettings DemoLine() {
  LineSettings s;
  s.modemInit = "ATZ";
  s.dialCommand = "ATDT";
  s.phoneNumber = "01910";
  s.hangupCommand = "ATH";
  s.connectionId = "000012345678";
  s.coUserNo = "0001";
  s.password = "geheim";
  s.autoLogin = true;
  s.autoDial = true;
  return s;
}

payments::ClearingEntry Entry(std::int32_t booking, double senderAccount, const char* name,
                              double account, double amount) {
  payments::ClearingEntry e;
  e.booking = booking;
  e.sender = {kBank, senderAccount, "Erika Muster", "Demo-Bank"};
  e.transfer = {name, 50010060, account, amount, "Miete"};
  return e;
}

class DatexJTransferChannelTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("kassiopa_datexj_channel_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(library.Bind(KASSIOPA_LEARNING_LIBRARY)) << library.LoadError();
    ASSERT_GT(service.Port(), 0);
    hooks.connect = [this]() -> std::unique_ptr<DatexJConnection> {
      std::string error;
      auto c = HeadlessDatexJConnection::Open(service.Line(), DemoLine(), true, error);
      EXPECT_TRUE(c) << error;
      return c;
    };
    hooks.tans = &tans;
    hooks.directory = dir;
    hooks.library = &library;
  }

  // Learns the demo bank's three dialogues through the library, as the learning mode does.
  void Learn() {
    auto connection = hooks.connect();
    ASSERT_TRUE(connection);
    LearningTerminal& line = connection->Terminal();
    LearningHost host(line, tans, dir);
    LearningLibraryCalls calls(library);
    ASSERT_TRUE(calls.Prepare(host,
                              DefaultTestTransfer("Erika Muster", "Demo-Bank", kBank, kAccount, 1),
                              connection->ConnectionFlag()));
    const char* steps[] = {"*1000#1234567#12345#", "1#",
                           "Erika Muster#10020030#1234567#9,99#100001##"};
    for (int d = 1; d <= 3; ++d) {
      ASSERT_TRUE(calls.BeginDialogue(d));
      for (char c : std::string(steps[d - 1])) {
        if (c == '*') c = '\x13';
        if (c == '#') c = '\x0D';
        calls.KeysGoingOut(std::string_view(&c, 1));
        line.SendKeys(std::string_view(&c, 1));
        if (c == '\x0D') line.WaitForAnswer(5000);
      }
      ASSERT_TRUE(calls.EndDialogue()) << calls.LastMessage();
    }
  }

  fs::path dir;
  OrdinalLibrary library{"Lernen.DLL", 9};
  testsupport::DatexJServiceProcess service{KASSIOPA_DATEXJ_SERVICE};
  testing::MemoryTans tans{{"100001", "100002", "100003", "100004", "100005"}};
  DatexJTransferHooks hooks;
  testsupport::CountingBeeper beeper;
};

TEST_F(DatexJTransferChannelTest, CarriesOutWhatTheBankConfirmedAndLeavesTheRestDue) {
  Learn();
  payments::ClearingEntry missing;
  missing.booking = 14;
  missing.found = false;
  payments::ClearingEntry otherBank = Entry(15, 55, "Niemand", 1, 1);
  otherBank.sender.bankCode = 37020500;
  const std::vector<payments::ClearingEntry> entries = {
      Entry(11, kAccount, "Stadtwerke", 4711, 81.5), missing,
      Entry(12, kAccount, "Kunz", 998877, 650), otherBank, Entry(13, kAccount, "Meyer", 12, 0.01)};
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Fehler!", "Buchungssatz nicht vorhanden!");
  const std::vector<std::int32_t> carried =
      SendDatexJTransfers(platform::kNoWindow, entries, "Erika Muster Hauptstr. 1", hooks);
  EXPECT_EQ(carried, (std::vector<std::int32_t>{11, 12, 13}));
  const std::string record = service.Record();
  for (const char* want : {"TRANSFER to=Stadtwerke blz=50010060 account=4711 amount=8150 tan=ok",
                           "TRANSFER to=Kunz blz=50010060 account=998877 amount=65000 tan=ok",
                           "TRANSFER to=Meyer blz=50010060 account=12 amount=1 tan=ok"}) {
    EXPECT_NE(record.find(want), std::string::npos) << want << "\n" << record;
  }
  EXPECT_EQ(record.find("Niemand"), std::string::npos);
  EXPECT_TRUE(tans.tans.size() == 1 && tans.tans.front() == "100005");
}

TEST_F(DatexJTransferChannelTest, FewerThanTwoTansOrARefusedReplayLeaveTheBookingDue) {
  Learn();
  tans.tans = {"999999", "100004", "100005"};  // the first is not on the bank's list
  testsupport::ScriptedResponder responder;
  responder.Answer(platform::IDOK);  // the replay's message, read below
  responder.ExpectBox("Achtung", std::string(kNotEnoughTansText));
  const std::vector<payments::ClearingEntry> entries = {
      Entry(21, kAccount, "Stadtwerke", 4711, 81.5), Entry(22, kAccount, "Kunz", 998877, 650),
      Entry(23, kAccount, "Meyer", 12, 0.01)};
  const std::vector<std::int32_t> carried =
      SendDatexJTransfers(platform::kNoWindow, entries, "Erika Muster", hooks);
  // 21: the bank refuses 999999; 22 takes 100004; 23 finds one TAN left.
  EXPECT_EQ(carried, (std::vector<std::int32_t>{22}));
  ASSERT_GE(responder.Shown().size(), 1u);
  EXPECT_NE(responder.Shown()[0].text.find("Die TAN 999999 wurde gesendet"), std::string::npos)
      << responder.Shown()[0].text;
  EXPECT_EQ(tans.tans, (std::deque<std::string>{"100005"}));
  EXPECT_GE(beeper.Count(), 1);
}

TEST_F(DatexJTransferChannelTest, NoConnectionSendsNothingAndSaysWhy) {
  testsupport::DatexJServiceProcess silent{KASSIOPA_DATEXJ_SERVICE, {"--no-answer"}};
  std::string why;
  hooks.connect = [&]() -> std::unique_ptr<DatexJConnection> {
    return HeadlessDatexJConnection::Open(silent.Line(), DemoLine(), true, why, 1500);
  };
  const std::vector<std::int32_t> carried = SendDatexJTransfers(
      platform::kNoWindow, {Entry(31, kAccount, "Stadtwerke", 4711, 81.5)}, "Erika Muster", hooks);
  EXPECT_TRUE(carried.empty());
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(tans.tans.size(), 5u) << "no TAN taken";
  EXPECT_EQ(silent.Record().find("TRANSFER"), std::string::npos);
}

}  // namespace
}  // namespace datexj
