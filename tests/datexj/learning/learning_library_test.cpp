// Lernen.DLL bound by ordinal as the program binds it, learning the demo bank's dialogues
// on a line to datexj-service and replaying them for three bookings; the service's record
// shows what the bank took.

#include <gtest/gtest.h>

#include <filesystem>

#include "datexj/datexj_service_process.h"
#include "datexj/learned_procedures.h"
#include "datexj/learning/demo_bank_terminal.h"
#include "datexj/learning/learning_library_calls.h"
#include "datexj/learning/session_terminal.h"
#include "datexj/list_file_io.h"

namespace datexj {
namespace {

namespace fs = std::filesystem;

void Type(SessionTerminal& line, LearningLibraryCalls* library, std::string keys) {
  for (char c : keys) {
    if (c == '*') c = '\x13';
    if (c == '#') c = '\x0D';
    const std::string_view key(&c, 1);
    if (library != nullptr) library->KeysGoingOut(key);
    line.SendKeys(key);
    if (c == '\x0D') {
      ASSERT_TRUE(line.WaitForAnswer(5000));
    }
  }
}

TEST(LearningLibrary, LearnsOnTheLineAndReplaysThreeBookings) {
  const fs::path dir = fs::path(::testing::TempDir()) / "kassiopa_lernen";
  fs::remove_all(dir);
  fs::create_directories(dir);
  OrdinalLibrary library("Lernen.DLL", 9);
  ASSERT_TRUE(library.Bind(KASSIOPA_LEARNING_LIBRARY)) << library.LoadError();
  testsupport::DatexJServiceProcess service(KASSIOPA_DATEXJ_SERVICE);
  TerminalSession session;
  session.SetLine(service.Line());
  ASSERT_TRUE(session.Open(false));
  SessionTerminal line(session);
  ASSERT_TRUE(line.WaitForAnswer(3000));
  Type(line, nullptr, "0000123456780001#geheim#");

  testing::MemoryTans tans({"100001", "100002", "100003", "100004", "100005"});
  LearningHost host(line, tans, dir);
  LearningLibraryCalls calls(library);
  int connection = 1;
  const TransferRecord test =
      DefaultTestTransfer("Erika Muster", "Demo-Bank", 10020030, 1234567, 1);
  ASSERT_TRUE(calls.Prepare(host, test, connection));
  const char* steps[] = {"*1000#1234567#12345#", "1#",
                         "Erika Muster#10020030#1234567#9,99#100001##"};
  for (int d = 1; d <= 3; ++d) {
    ASSERT_TRUE(calls.BeginDialogue(d));
    Type(line, &calls, steps[d - 1]);
    ASSERT_TRUE(calls.EndDialogue()) << calls.LastMessage();
  }
  const LearnedProceduresFile file = OpenLearnedProcedures(dir);
  ASSERT_EQ(file.state, LearnedFileState::kRead);
  for (int d = 1; d <= 3; ++d) EXPECT_TRUE(DialogueLearnedForBank(file.list, 10020030, d));

  struct Booking {
    const char* name;
    double account;
    double amount;
  };
  for (const Booking& b : {Booking{"Stadtwerke", 4711, 81.5}, Booking{"Kunz", 998877, 650},
                           Booking{"Meyer", 12, 0.01}}) {
    TransferRecord r = test;
    r.recipientName = b.name;
    r.recipientBankCode = 50010060;
    r.recipientAccount = b.account;
    r.amount = b.amount;
    ASSERT_TRUE(calls.Prepare(host, r, connection));
    EXPECT_TRUE(calls.Replay()) << calls.LastMessage();
  }
  // A bank without a procedure: fails without a message, no key goes out.
  TransferRecord other = test;
  other.senderBankCode = 37020500;
  ASSERT_TRUE(calls.Prepare(host, other, connection));
  EXPECT_FALSE(calls.Replay());
  EXPECT_EQ(calls.LastMessage(), "");
  // The connection flag cleared: nothing is sent.
  connection = 0;
  ASSERT_TRUE(calls.Prepare(host, test, connection));
  EXPECT_FALSE(calls.Replay());
  session.Hangup();

  const std::string record = service.Record();
  for (const char* want :
       {"TRANSFER to=Erika Muster blz=10020030 account=1234567 amount=999 tan=ok",
        "TRANSFER to=Stadtwerke blz=50010060 account=4711 amount=8150 tan=ok",
        "TRANSFER to=Kunz blz=50010060 account=998877 amount=65000 tan=ok",
        "TRANSFER to=Meyer blz=50010060 account=12 amount=1 tan=ok"}) {
    EXPECT_NE(record.find(want), std::string::npos) << want << "\n" << record;
  }
  EXPECT_EQ(tans.spent, (std::vector<std::string>{"100001", "100002", "100003", "100004"}));

  // A damaged BB.DAT is not overwritten by learning.
  const std::vector<std::uint8_t> damaged = {50, 0, 1, 0};
  ASSERT_TRUE(ReplaceFile(dir / "BB.DAT", damaged));
  connection = 1;
  ASSERT_TRUE(calls.Prepare(host, test, connection));
  ASSERT_TRUE(calls.BeginDialogue(2));
  EXPECT_FALSE(calls.EndDialogue());
  EXPECT_EQ(calls.LastMessage().rfind("Die Datei BB.DAT der gelernten Dialoge ist beschädigt", 0),
            0u);
  EXPECT_EQ(*ReadWholeFile(dir / "BB.DAT"), damaged);
}

}  // namespace
}  // namespace datexj
