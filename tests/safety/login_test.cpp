/*
 * Logs in against a user file in the test directory and follows the shared login state: the
 * current record, the access flag, the stream status, the open-dialog flag and the listener.
 * CheckLogin reads the file into the current record, compares both credentials and sets the access
 * flag. SaveUserRecord writes that record with the given pair as digests, so a login that loads
 * the record comes before a save. Wrong credentials are refused silently, while a file that cannot
 * be read also beeps.
 */
#include "safety/login.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "safety/password_digest.h"
#include "safety/safety_fixture.h"
#include "safety/stored_credential.h"

namespace safety {
namespace {

class LoginTest : public safetytest::SafetyTest {};

TEST_F(LoginTest, CheckLoginLoadsTheRecordAndComparesBothCredentials) {
  WriteUserFile(safetytest::RecordWith("Erika", "Sonne 42"));
  struct Case {
    const char* name;
    const char* password;
    bool granted;
  };
  const Case cases[] = {
      {"Erika", "Sonne 42", true},
      {"Erika", "sonne 42", false},
      {"erika", "Sonne 42", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.password);
    // Preset to the opposite of the expected answer, so the flag checked below must have been set
    // by CheckLogin.
    SetAccessGranted(!c.granted);
    EXPECT_EQ(CheckLogin(c.name, c.password), c.granted);
    EXPECT_EQ(AccessGranted(), c.granted);
    // The record is loaded even when the login is refused.
    EXPECT_EQ(CurrentUserRecord().LeadDays, 7);
    EXPECT_EQ(LastUserFileStatus(), base::StreamStatus::kOk);
  }
  EXPECT_EQ(beeps.Count(), 0);
}

TEST_F(LoginTest, UnreadableUserFileAnswersFalseWithTheBeep) {
  WriteUserFile(safetytest::RecordWith("Erika", "Sonne 42"));
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  const std::vector<std::uint8_t> bytes = dir.ReadFile("KASSIOPA.GRP");
  // Cut in the middle of the record: the file opens but ends too early, unlike the missing file
  // further down, which gives kOpenError.
  dir.WriteFile("KASSIOPA.GRP", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 900));
  EXPECT_FALSE(CheckLogin("Erika", "Sonne 42"));
  EXPECT_FALSE(AccessGranted());
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_EQ(LastUserFileStatus(), base::StreamStatus::kEndOfData);
  // The record of the last good load stays.
  EXPECT_EQ(CurrentUserRecord().AccountCount, 2);

  std::filesystem::remove(dir.File("KASSIOPA.GRP"));
  EXPECT_FALSE(CheckLogin("Erika", "Sonne 42"));
  EXPECT_EQ(LastUserFileStatus(), base::StreamStatus::kOpenError);
  EXPECT_EQ(beeps.Count(), 2);
}

TEST_F(LoginTest, LegacyFileLogsInAndIsUpgradedOnSave) {
  // The pair given here is a filler that the next two lines replace; the accounts and lead days
  // are what the test needs from it.
  UserRecord legacy = safetytest::RecordWith("x", "x");
  legacy.LoginName = LegacyForm("Hans Müller", "Fernbluxem");
  legacy.LoginPassword = LegacyForm("Ölkanne", "Fernbluxem");
  WriteUserFile(legacy);
  const std::vector<std::uint8_t> before = dir.ReadFile("KASSIOPA.GRP");
  // The legacy stored name lies in the file as it was: length byte and bytes.
  ASSERT_EQ(before[518], 11);

  EXPECT_FALSE(CheckLogin("Hans Müller", "Olkanne"));
  ASSERT_TRUE(CheckLogin("Hans Müller", "Ölkanne"));
  ASSERT_TRUE(SaveUserRecord("Hans Müller", "Ölkanne"));

  const UserRecord saved = ReadUserFile();
  EXPECT_TRUE(IsDigest(saved.LoginName));
  EXPECT_TRUE(IsDigest(saved.LoginPassword));
  EXPECT_EQ(saved.AccountList, legacy.AccountList);
  EXPECT_EQ(saved.LeadDays, legacy.LeadDays);
  EXPECT_TRUE(CheckLogin("Hans Müller", "Ölkanne"));
  EXPECT_FALSE(CheckLogin("Hans Müller", "Olkanne"));
}

TEST_F(LoginTest, SaveWritesTheDataDirectoryWhateverTheUserFileDirectory) {
  WriteUserFile(safetytest::RecordWith("Erika", "Sonne 42"));
  std::filesystem::create_directory(dir.File("import.$$$"));
  std::filesystem::copy_file(dir.File("KASSIOPA.GRP"), dir.File("import.$$$/KASSIOPA.GRP"));
  // From here on the file is read from the import directory, while the save below still goes to
  // the data directory. The changed password and the lead days, 3 against 7, tell the two files
  // apart afterwards.
  SetUserFileDirectory("import.$$$");
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  CurrentUserRecord().LeadDays = 3;
  ASSERT_TRUE(SaveUserRecord("Erika", "Neu"));
  SetUserFileDirectory("");
  EXPECT_TRUE(CheckLogin("Erika", "Neu"));
  EXPECT_EQ(CurrentUserRecord().LeadDays, 3);
  SetUserFileDirectory("import.$$$");
  EXPECT_TRUE(CheckLogin("Erika", "Sonne 42"));
  EXPECT_EQ(CurrentUserRecord().LeadDays, 7);
}

TEST_F(LoginTest, SavingTheSameCredentialsKeepsTheirDigests) {
  WriteUserFile(safetytest::RecordWith("Erika", "Sonne 42"));
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  // The digest is compared as text: an unchanged pair must leave it alone, while a new password
  // replaces the digest of the name as well, although the name is the same.
  const std::string name = CurrentUserRecord().LoginName;
  ASSERT_TRUE(SaveUserRecord("Erika", "Sonne 42"));
  EXPECT_EQ(ReadUserFile().LoginName, name);
  ASSERT_TRUE(SaveUserRecord("Erika", "anders"));
  EXPECT_NE(ReadUserFile().LoginName, name);  // a new pair gets new digests
  EXPECT_TRUE(CheckLogin("Erika", "anders"));
}

TEST_F(LoginTest, NoProtectionIsToldWithoutTouchingAccess) {
  WriteUserFile(
      safetytest::RecordWith(Settings().noProtectionName, Settings().noProtectionPassword));
  // Called to load the record just written; that the pair is wrong does not matter for this.
  ASSERT_FALSE(CheckLogin("irgendwer", "falsch"));
  // A refused login has cleared the flag, so it is set again to show that the question below
  // leaves it as it is.
  SetAccessGranted(true);
  EXPECT_TRUE(HoldsNoProtectionCredentials());
  EXPECT_TRUE(AccessGranted());
  WriteUserFile(safetytest::RecordWith("Erika", "Sonne 42"));
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  EXPECT_FALSE(HoldsNoProtectionCredentials());
}

TEST_F(LoginTest, MissingAccessEndsOnlyWithoutAnOpenPasswordDialog) {
  SetAccessGranted(false);
  SetPasswordDialogOpen(true);
  EXPECT_FALSE(MustEndForMissingAccess());
  SetPasswordDialogOpen(false);
  EXPECT_TRUE(MustEndForMissingAccess());
  SetAccessGranted(true);
  EXPECT_FALSE(MustEndForMissingAccess());
}

TEST_F(LoginTest, TheFramesCopyFollowsEveryChange) {
  WriteUserFile(safetytest::RecordWith("Erika", "Sonne 42"));
  std::vector<LoginSnapshot> seen;
  // The listener holds a reference to the local vector and is therefore removed before the test
  // ends.
  SetLoginStateListener([&seen](const LoginSnapshot& s) { seen.push_back(s); });
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  SetCurrentCredentials("Erika", "Sonne 42");
  SetPasswordDialogOpen(true);
  EXPECT_FALSE(CheckLogin("Erika", "x"));
  SetFrameLeadDays(5);
  SetLoginStateListener({});
  SetAccessGranted(true);  // no listener any more
  // One snapshot for each of the five calls made while the listener was set, the refused login
  // included. Each is a full copy of the state: the last one still carries the password set by the
  // second call.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_TRUE(seen[0].accessGranted);
  EXPECT_EQ(seen[1].currentUserName, "Erika");
  EXPECT_TRUE(seen[2].passwordDialogOpen);
  EXPECT_FALSE(seen[3].accessGranted);
  EXPECT_EQ(seen[4].frameLeadDays, 5);
  EXPECT_EQ(seen[4].currentPassword, "Sonne 42");
}

}  // namespace
}  // namespace safety
