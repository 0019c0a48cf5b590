/*
 * Tests the settings dialog's editing rules, its saving path and the account chooser. Edits are
 * made on a TSettingsEdit and reach the user file only through AcceptSettings; the ledger is then
 * told by a window message. The chooser turns account records into lines and a chosen line back
 * into a position in the account list. Plain tests work on records in memory, while the
 * fixture-based ones need a user file and a login first.
 */
#include "safety/settings_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_layer.h"
#include "safety/account_chooser.h"
#include "safety/account_colours.h"
#include "safety/login.h"
#include "safety/login_commands.h"
#include "safety/safety_fixture.h"
#include "safety/settings_dialog.h"

namespace safety {
namespace {

// The fourth entry lies beyond AccountCount and must never turn up in a list or take part in a
// move.
UserRecord ThreeAccounts() {
  UserRecord record;
  record.AccountCount = 3;
  record.AccountList[0] = {"Bargeld", 0, 1, false};
  record.AccountList[1] = {"Geheim", 4, 2, true};
  record.AccountList[2] = {"Giro", 2, 3, false};
  record.AccountList[3] = {"unbenutzt", 9, 9, false};
  record.LeadDays = 13;
  return record;
}

// Reduces the list to its names, so the order after a move can be compared at a glance.
std::vector<std::string> Names(const TSettingsEdit& edit) {
  std::vector<std::string> names;
  for (const AccountListEntry& e : edit.Accounts()) names.push_back(e.Name);
  return names;
}

TEST(SettingsEditTest, LeadTimeButtonsStayWithinOneToFourteen) {
  struct Case {
    int stored;
    int afterPlusTwice;
    int afterMinusTwice;
  };
  // Two steps each way, stopped at the limit: 13 goes to 14 and stays there, or down through 12 to
  // 11. A value outside the range is not pulled in at once: 20 ignores plus but falls to 18, and
  // -5 ignores minus but rises to -3.
  const Case cases[] = {
      {13, 14, 11}, {14, 14, 12}, {1, 3, 1},
      {2, 4, 1},    {20, 20, 18},  // above 14: can only be lowered
      {0, 2, 0},                   // below 1: can only be raised
      {-5, -3, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    UserRecord record;
    record.LeadDays = c.stored;
    TSettingsEdit plus(record);
    plus.IncreaseLeadDays();
    plus.IncreaseLeadDays();
    EXPECT_EQ(plus.LeadDays(), c.afterPlusTwice);
    // A second editor, so the steps down start from the stored value and not from the raised one.
    TSettingsEdit minus(record);
    minus.DecreaseLeadDays();
    minus.DecreaseLeadDays();
    EXPECT_EQ(minus.LeadDays(), c.afterMinusTwice);
  }
}

TEST(SettingsEditTest, AccountsMoveUpAndDownAndKeepTheSelection) {
  TSettingsEdit edit(ThreeAccounts());
  EXPECT_EQ(edit.Selected(), 0);
  // The first entry has nowhere to go; the call reports false and leaves order and selection
  // alone.
  EXPECT_FALSE(edit.MoveUp());
  EXPECT_TRUE(edit.MoveDown());
  EXPECT_EQ(edit.Selected(), 1);
  EXPECT_EQ(Names(edit), (std::vector<std::string>{"Geheim", "Bargeld", "Giro"}));
  EXPECT_TRUE(edit.MoveDown());
  // Bargeld is now third of three. The move is refused by the count, although the array holds a
  // further, unused entry.
  EXPECT_FALSE(edit.MoveDown());
  EXPECT_EQ(Names(edit), (std::vector<std::string>{"Geheim", "Giro", "Bargeld"}));
  // Picks Giro in the middle; moving it up swaps it with Geheim, and the selection goes along to
  // index 0.
  edit.Select(1);
  EXPECT_TRUE(edit.MoveUp());
  EXPECT_EQ(edit.Selected(), 0);
  EXPECT_EQ(Names(edit), (std::vector<std::string>{"Giro", "Geheim", "Bargeld"}));
}

TEST(SettingsEditTest, ColourFollowsTheSelectionAndTakesOnlyKnownIndexes) {
  TSettingsEdit edit(ThreeAccounts());
  edit.Select(2);
  EXPECT_EQ(edit.SelectedColour(), 3);
  edit.SetSelectedColour(15);
  EXPECT_EQ(edit.SelectedColour(), 15);
  // Known colours run from 1 to 15. Both 16 and 0 are ignored, so the 15 set before remains.
  edit.SetSelectedColour(16);
  edit.SetSelectedColour(0);
  EXPECT_EQ(edit.SelectedColour(), 15);
  EXPECT_EQ(AccountColour(15), (Rgb{0, 255, 255}));
  EXPECT_EQ(AccountColour(9), (Rgb{192, 192, 192}));
  // An unknown index gives black instead of reading outside the colour table.
  EXPECT_EQ(AccountColour(99), (Rgb{0, 0, 0}));
}

TEST(SettingsEditTest, EmptyListHasNoSelection) {
  // A default record counts no accounts. The selection is then -1, and the calls below must cope
  // with it without touching an entry.
  UserRecord record;
  TSettingsEdit edit(record);
  EXPECT_EQ(edit.Selected(), -1);
  EXPECT_FALSE(edit.MoveDown());
  EXPECT_EQ(edit.SelectedColour(), 0);
}

class SettingsDialogTest : public safetytest::SafetyTest {};

// Stands in for the ledger window and keeps the messages it receives, in order, with their first
// parameter.
class ReloadCounter : public platform::MessageReceiver {
public:
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam) override {
    received.push_back({message, wParam});
    return 0;
  }
  std::vector<std::pair<platform::MessageId, platform::WParam>> received;
};

TEST_F(SettingsDialogTest, OkSavesTheCopyAndReloadsTheLedger) {
  UserRecord record = safetytest::RecordWith("Erika", "Sonne 42");
  // Adds a third account behind the two from RecordWith; without raising the count as well, it
  // would be ignored.
  record.AccountList[2] = {"Giro", 2, 3, false};
  record.AccountCount = 3;
  WriteUserFile(record);
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  SetCurrentCredentials("Erika", "Sonne 42");
  ReloadCounter ledger;
  // Gives the receiver a window handle, which is what the settings dialog sends its message to.
  platform::ScopedWindow window(&ledger);
  testsupport::ScriptedResponder responder;
  // Giro moves from index 2 to 1 and stays selected, so colour 14 goes to Giro and not to
  // Girokonto. The lead time rises from 7 to 8.
  responder.ExpectDialog("Gruppo_Dlg", platform::IDOK, [&](platform::DialogRequest& request) {
    auto& data = dynamic_cast<SettingsDialogData&>(*request.data);
    data.edit.Select(2);
    data.edit.MoveUp();
    data.edit.SetSelectedColour(14);
    data.edit.IncreaseLeadDays();
    data.edit.SetKeepCategoryTree(true);
    // Does the work of the OK button. Without this call the edits stay in the dialog's copy, as
    // the Cancel test shows.
    AcceptSettings(data, platform::kNoWindow);
  });
  EXPECT_EQ(RunSettingsDialog(window.Handle(), platform::kNoWindow), platform::IDOK);
  // The frame has the new value at once, without another login.
  EXPECT_EQ(FrameLeadDays(), 8);
  ASSERT_EQ(ledger.received.size(), 1u);
  EXPECT_EQ(ledger.received[0].first, platform::WM_LEDGERRELOAD);

  // Logging in again reads the file, so the checks below see what was saved and not what was left
  // in memory.
  ResetLoginState();
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  const UserRecord& saved = CurrentUserRecord();
  EXPECT_EQ(saved.LeadDays, 8);
  EXPECT_TRUE(saved.KeepCategoryTree);
  EXPECT_EQ(saved.AccountList[1], (AccountListEntry{"Giro", 2, 14, false}));
  EXPECT_EQ(saved.AccountList[2].Name, "Girokonto");
}

TEST_F(SettingsDialogTest, CancelChangesNothing) {
  WriteUserFile(safetytest::RecordWith("Erika", "Sonne 42"));
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  const std::vector<std::uint8_t> before = dir.ReadFile("KASSIOPA.GRP");
  testsupport::ScriptedResponder responder;
  // The copy is edited but never accepted, so neither the current record nor the file may change.
  responder.ExpectDialog("Gruppo_Dlg", platform::IDCANCEL, [&](platform::DialogRequest& request) {
    auto& data = dynamic_cast<SettingsDialogData&>(*request.data);
    data.edit.MoveDown();
    data.edit.DecreaseLeadDays();
  });
  EXPECT_EQ(RunSettingsDialog(platform::kNoWindow, platform::kNoWindow), platform::IDCANCEL);
  EXPECT_EQ(CurrentUserRecord().LeadDays, 7);
  EXPECT_EQ(CurrentUserRecord().AccountList[0].Name, "Bargeld");
  EXPECT_EQ(dir.ReadFile("KASSIOPA.GRP"), before);
}

TEST(AccountChooserTest, SecretEntriesAreLeftOutUnlessOffered) {
  const UserRecord record = ThreeAccounts();
  const std::vector<ChooserLine> plain = AccountChooserLines(record, false);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].name, "Bargeld");
  EXPECT_EQ(plain[1].name, "Giro");
  // The second line is the third entry of the account list.
  EXPECT_EQ(AccountChooserAnswer(plain, 1), 3);
  EXPECT_EQ(AccountChooserAnswer(plain, 0), 1);
  // Answers count from 1, which leaves 0 free for no choice. Lines -1 and 2 lie outside the two
  // lines offered.
  EXPECT_EQ(AccountChooserAnswer(plain, -1), 0);
  EXPECT_EQ(AccountChooserAnswer(plain, 2), 0);

  const std::vector<ChooserLine> all = AccountChooserLines(record, true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].name, "Geheim");
  EXPECT_EQ(AccountChooserAnswer(all, 1), 2);
}

TEST_F(SettingsDialogTest, ShowAccountCommandSelectsTheChosenAccount) {
  UserRecord record = ThreeAccounts();
  // ThreeAccounts leaves name and password unset, and the login below needs both in stored form.
  record.LoginName = *MakeLoginStoredForm("a");
  record.LoginPassword = *MakeLoginStoredForm("b");
  WriteUserFile(record);
  ASSERT_TRUE(CheckLogin("a", "b"));
  ReloadCounter ledger;
  platform::ScopedWindow window(&ledger);
  testsupport::ScriptedResponder responder;
  std::size_t offered = 0;
  responder.ExpectDialog("Einzel_Kto", platform::IDOK, [&](platform::DialogRequest& request) {
    auto& data = dynamic_cast<AccountChooserData&>(*request.data);
    // Copied out during the dialog, for the check after the command has returned.
    offered = data.lines.size();
    EXPECT_EQ(data.selectedLine, 0);
    data.selectedLine = 1;
  });
  EXPECT_EQ(RunShowAccountCommand(window.Handle(), platform::kNoWindow), platform::IDOK);
  EXPECT_EQ(offered, 3u);  // command 127 offers the secret accounts too
  ASSERT_EQ(ledger.received.size(), 1u);
  EXPECT_EQ(ledger.received[0].first, platform::WM_LEDGERSELECT);
  // The second line was chosen with all accounts offered, so the message carries list position 2,
  // not line index 1.
  EXPECT_EQ(ledger.received[0].second, 2u);
}

}  // namespace
}  // namespace safety
