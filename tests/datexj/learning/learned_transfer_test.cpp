#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "datexj/learned_procedures.h"
#include "datexj/learning/demo_bank_terminal.h"
#include "datexj/learning/procedure_learner.h"
#include "datexj/learning/procedure_replay.h"
#include "datexj/transfer_record.h"

namespace datexj {
namespace {

using testing::DemoBankTerminal;
using testing::MemoryTans;

constexpr double kBankCode = 10020030;

TransferRecord TestRecord() {
  TransferRecord r = DefaultTestTransfer("Erika Muster", "Demo-Bank", kBankCode, 1234567, 7);
  r.recipientName = "Kassiopa Lernkonto";
  return r;
}

TransferRecord Transfer(const std::string& name, double account, double amount) {
  TransferRecord r = TestRecord();
  r.recipientName = name;
  r.recipientBankCode = 50010060;
  r.recipientAccount = account;
  r.amount = amount;
  r.purpose = "Miete";
  r.extra1 = r.extra2 = 0;
  return r;
}

// Learns the three dialogues of the demo bank as a user types them; the TAN typed while
// learning is the supply's first.
LearnedProcedures LearnDemoBank(DemoBankTerminal& line, MemoryTans& tans) {
  line.LogIn();
  ProcedureLearner learner(line, &tans, TestRecord());
  auto note = [&](std::string_view k) { learner.KeysSent(k); };
  LearnedProcedures list;
  std::string error;
  const std::string key = BankCodeKey(kBankCode);
  const char* steps[] = {"*1000#1234567#12345#", "1#",
                         "Kassiopa Lernkonto#10020030#1234567#9,99#100001##"};
  for (int dialogue = 1; dialogue <= 3; ++dialogue) {
    learner.BeginStep(dialogue);
    line.Type(steps[dialogue - 1], note);
    EXPECT_TRUE(StoreScript(list, key, dialogue, learner.EndStep(), error)) << error;
  }
  return list;
}

TEST(LearnedTransfer, LearnedOnceReplayedForThreeBookings) {
  DemoBankTerminal line;
  MemoryTans tans({"100001", "100002", "100003", "100004"});
  const LearnedProcedures list = LearnDemoBank(line, tans);
  ASSERT_EQ(list.entries.size(), 1u);
  for (int d = 1; d <= 3; ++d) EXPECT_TRUE(DialogueLearnedForBank(list, kBankCode, d)) << d;
  EXPECT_EQ(tans.spent, std::vector<std::string>{"100001"});  // learning really transferred
  ASSERT_EQ(line.Transfers().size(), 1u);
  // Neither the TAN nor any field of the test record stays in the stored script.
  for (const std::string& text : list.entries[0].texts) {
    EXPECT_EQ(text.find("100001"), std::string::npos) << text;
    EXPECT_EQ(text.find("Lernkonto"), std::string::npos) << text;
  }

  std::string error;
  const auto bytes = SerializeLearnedProcedures(list);
  const auto back = ParseLearnedProcedures(bytes, error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(*back, list);

  const TransferRecord bookings[] = {Transfer("Hausverwaltung Kunz", 998877, 650),
                                     Transfer("Stadtwerke", 4711, 81.5),
                                     Transfer("Meyer & Co", 12, 0.01)};
  for (const TransferRecord& r : bookings) {
    const ReplayOutcome out = ReplayProcedure(back->entries[0], r, line, tans);
    EXPECT_TRUE(out.carriedOut) << out.message;
    EXPECT_TRUE(out.tanSpent);
  }
  const std::vector<std::string> want = {
      "TRANSFER to=Kassiopa Lernkonto blz=10020030 account=1234567 amount=999 tan=ok",
      "TRANSFER to=Hausverwaltung Kunz blz=50010060 account=998877 amount=65000 tan=ok",
      "TRANSFER to=Stadtwerke blz=50010060 account=4711 amount=8150 tan=ok",
      "TRANSFER to=Meyer & Co blz=50010060 account=12 amount=1 tan=ok"};
  EXPECT_EQ(line.Transfers(), want);
  EXPECT_EQ(tans.spent, (std::vector<std::string>{"100001", "100002", "100003", "100004"}));
  EXPECT_TRUE(tans.tans.empty());
}

TEST(LearnedTransfer, ReplayThatDoesNotGetTheLearnedAnswerLeavesTheBookingDue) {
  struct Case {
    const char* name;
    std::function<void(DemoBankTerminal&, MemoryTans&)> spoil;
    bool tanSpent;
    const char* message;
  };
  const Case cases[] = {
      {"bank page changed: the PIN is refused",
       [](DemoBankTerminal& l, MemoryTans&) { l.service.bank.pin = "54321"; }, false,
       "Die Datex-J-Seite nach Eingabe 3 des Dialogs „Bankzugang“ antwortet nicht wie gelernt."},
      {"the bank refuses the TAN",
       [](DemoBankTerminal&, MemoryTans& t) {
         t.tans = {"999999", "100003"};
       },
       true,
       "Die Datex-J-Seite nach Eingabe 5 des Dialogs „Überweisung“ antwortet nicht wie gelernt. "
       "Die TAN 999999 wurde gesendet"},
      {"line drops before the amount",
       [](DemoBankTerminal& l, MemoryTans&) {
         l.dropWhen = [](std::string_view k) { return k.find("650,00") != std::string::npos; };
       },
       false, "Die Datex-J-Verbindung ist im Dialog „Überweisung“ abgebrochen."},
      {"line drops after the TAN went out: the bank took it, its answer is lost",
       [](DemoBankTerminal& l, MemoryTans&) {
         l.dropWhen = [&l](std::string_view k) {
           if (k.find("100002") == std::string::npos) return false;
           l.service.Receive(k);
           return true;
         };
       },
       true, "Die Datex-J-Verbindung ist im Dialog „Überweisung“ abgebrochen. Die TAN 100002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoBankTerminal line;
    MemoryTans tans({"100001", "100002", "100003"});
    const LearnedProcedures list = LearnDemoBank(line, tans);
    c.spoil(line, tans);
    const std::size_t before = line.Transfers().size();
    const ReplayOutcome out =
        ReplayProcedure(list.entries[0], Transfer("Hausverwaltung Kunz", 998877, 650), line, tans);
    EXPECT_FALSE(out.carriedOut);
    EXPECT_EQ(out.tanSpent, c.tanSpent);
    EXPECT_EQ(out.message.rfind(c.message, 0), 0u) << out.message;
    if (!c.tanSpent) {
      EXPECT_EQ(tans.tans.front(), "100002") << "a TAN not sent is back first in the list";
      EXPECT_EQ(line.Transfers().size(), before);
    }
  }
}

TEST(LearnedTransfer, NotLearnedOrDamagedScriptFailsBeforeAnyKey) {
  DemoBankTerminal line;
  MemoryTans tans({"100002"});
  line.LogIn();
  const std::size_t sent = line.service.Record().size();
  LearnedProcedure partial;
  partial.texts[0] = "10020030*1000#=00000000;";
  ReplayOutcome out = ReplayProcedure(partial, TestRecord(), line, tans);
  EXPECT_FALSE(out.carriedOut);
  EXPECT_EQ(out.message,
            "Für die Bankleitzahl 10020030 ist der Dialog „Kontozugang“ nicht gelernt.");
  LearnedProcedure damaged;
  damaged.texts[0] = "10020030*1000#=xyz;";
  out = ReplayProcedure(damaged, TestRecord(), line, tans);
  EXPECT_EQ(out.message, "Der gelernte Dialog „Bankzugang“ in BB.DAT ist beschädigt.");
  EXPECT_EQ(line.service.Record().size(), sent) << "no key went out";
  EXPECT_EQ(tans.tans.size(), 1u);
}

}  // namespace
}  // namespace datexj
