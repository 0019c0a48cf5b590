/*
 * Drives the logic behind the password dialog without a window and checks what it leaves in the
 * login state and in the user file. A test writes a user file, then either builds the logic itself
 * and calls Setup and Ok, or starts the login or the new-password command and lets the scripted
 * responder play dialogs and boxes. The login state is shared by the whole process and read
 * through free functions, so the fixture resets it around each test. A reset in the middle of a
 * test stands for a new program start: memory is forgotten, the file stays.
 */
#include "safety/password_dialog_logic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/object_stream.h"
#include "safety/login.h"
#include "safety/login_commands.h"
#include "safety/login_messages.h"
#include "safety/safety_fixture.h"

namespace safety {
namespace {

using safetytest::RecordWith;
using testsupport::MapFields;
using testsupport::ScriptedResponder;

// The expected box texts are spelled out here instead of being taken from the logic, so a changed
// wording shows up as a failure.
const std::string kWrongCaption = "Falsche Eingabe";
const std::string kLoginWrong = "Paßwort oder Name ist falsch";
const std::string kControlWrong = "Kontrollpaßwort ist falsch!";

// One try at the dialog, as typed. The control text stays empty where the mode shows no control
// field.
struct Entry {
  std::string name;
  std::string password;
  std::string control;
};

// Keys the three texts by the field ids that the logic reads, so Ok can work without real
// controls.
MapFields FieldsOf(const Entry& e) {
  MapFields fields;
  fields.texts = {{kPasswordNameField, e.name},
                  {kPasswordField, e.password},
                  {kPasswordControlField, e.control}};
  return fields;
}

// Plays the dialog as the user would: its set-up, then OK with each entry in turn; only
// the last one is accepted.
ScriptedResponder::DialogAction Play(std::vector<Entry> entries,
                                     PasswordDialogSetup* seen = nullptr) {
  // The entries are captured by value because the action runs long after Play has returned. The
  // setup is written through a plain pointer, so its target must outlive the dialog run.
  return [entries, seen](platform::DialogRequest& request) {
    // The pointer form of the cast gives null if some other dialog was requested; the ASSERT then
    // leaves the action before the data is used.
    auto* data = dynamic_cast<PasswordDialogData*>(request.data);
    ASSERT_NE(data, nullptr);
    // Setup comes before the first Ok, as in the real dialog. At a first start it also clears
    // files and fills in the name text.
    const PasswordDialogSetup setup = data->logic.Setup();
    if (seen != nullptr) *seen = setup;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      MapFields fields = FieldsOf(entries[i]);
      // With two entries, entry 0 gives 1 == 2, so StayOpen is expected; entry 1 gives 2 == 2, so
      // Accepted. An empty list would check nothing.
      const PasswordOkResult expected =
          i + 1 == entries.size() ? PasswordOkResult::Accepted : PasswordOkResult::StayOpen;
      EXPECT_EQ(data->logic.Ok(fields), expected) << "entry " << i;
    }
  };
}

class PasswordDialogTest : public safetytest::SafetyTest {
protected:
  // Only writes the file, with name and password as digests. Nobody is logged in afterwards; tests
  // that need access call CheckLogin themselves.
  void Protect(const char* name, const char* password) {
    WriteUserFile(RecordWith(name, password));
  }
  // An unprotected file still holds credentials: the agreed pair from the settings, by which the
  // login recognises that no dialog is needed.
  void Unprotect() {
    WriteUserFile(RecordWith(Settings().noProtectionName, Settings().noProtectionPassword));
  }
  ScriptedResponder responder;
};

TEST_F(PasswordDialogTest, UnprotectedFileLogsInAtStartWithoutADialog) {
  Unprotect();
  EXPECT_TRUE(RunStartupLogin(platform::kNoWindow));
  EXPECT_TRUE(responder.Shown().empty());
  EXPECT_TRUE(AccessGranted());
  EXPECT_EQ(CurrentUserName(), Settings().noProtectionName);
  EXPECT_EQ(CurrentPassword(), Settings().noProtectionPassword);
  // RecordWith stores 7 lead days, so this shows that the record from the file has reached the
  // frame.
  EXPECT_EQ(FrameLeadDays(), 7);
}

TEST_F(PasswordDialogTest, EmptyNameAndPasswordAtTheLoginOfAnUnprotectedFileLogIn) {
  Unprotect();
  TPasswordDialogLogic logic(PasswordDialogMode::Login);
  logic.Setup();
  // A map without entries stands for fields left empty. The logic takes them as the no-protection
  // pair, as the user name below shows.
  MapFields fields;
  EXPECT_EQ(logic.Ok(fields), PasswordOkResult::Accepted);
  EXPECT_TRUE(AccessGranted());
  EXPECT_EQ(CurrentUserName(), Settings().noProtectionName);
}

TEST_F(PasswordDialogTest, ProtectedFileRunsTheLoginDialog) {
  Protect("Erika", "Sonne 42");
  PasswordDialogSetup setup;
  // The first password is wrong and keeps the dialog open; the second entry is right but has
  // blanks around the name.
  responder.ExpectDialog("Password_Dlg", platform::IDOK,
                         Play({{"Erika", "falsch", ""}, {"  Erika ", "Sonne 42", ""}}, &setup));
  // One box is enough, since just the first of the two entries fails.
  responder.ExpectBox(kWrongCaption, kLoginWrong);
  EXPECT_TRUE(RunStartupLogin(platform::kNoWindow));
  // A box is recorded when it is answered, so the box shown inside the dialog comes first.
  ASSERT_EQ(responder.Shown().size(), 2u);
  EXPECT_FALSE(responder.Shown()[0].dialog);
  EXPECT_EQ(responder.Shown()[0].icon, platform::BoxIcon::Exclamation);
  EXPECT_TRUE(responder.Shown()[0].taskModal);
  EXPECT_EQ(setup.caption, "");  // the resource's own
  EXPECT_EQ(setup.helpContext, 2053);
  EXPECT_FALSE(setup.showControl);
  EXPECT_EQ(setup.nameText, "");
  // The name is read trimmed.
  EXPECT_EQ(CurrentUserName(), "Erika");
  EXPECT_EQ(CurrentPassword(), "Sonne 42");
  EXPECT_EQ(FrameLeadDays(), 7);
  EXPECT_FALSE(PasswordDialogOpen());
}

TEST_F(PasswordDialogTest, CancelledLoginEndsTheStart) {
  Protect("Erika", "Sonne 42");
  // No action is given, so the dialog ends by Cancel without a single call of Ok, and the start
  // must report failure.
  responder.ExpectDialog("Password_Dlg", platform::IDCANCEL);
  EXPECT_FALSE(RunStartupLogin(platform::kNoWindow));
}

TEST_F(PasswordDialogTest, TheFourthWrongLoginEndsTheProgram) {
  Protect("Erika", "Sonne 42");
  // One box for each of the four wrong entries, the last included: the user still reads the
  // message before the program ends.
  for (int i = 0; i < 4; ++i) responder.ExpectBox(kWrongCaption, kLoginWrong);
  TPasswordDialogLogic logic(PasswordDialogMode::Login);
  logic.Setup();
  MapFields wrong = FieldsOf({"Erika", "falsch", ""});
  // The first three failures are counted 1, 2, 3 and leave the dialog open. The next one takes the
  // other path below.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(logic.Ok(wrong), PasswordOkResult::StayOpen);
    EXPECT_EQ(logic.Tries(), i);
  }
  try {
    // The fixture's exiter throws instead of ending the process, so the end can be caught here.
    // The line after this call is reached only if the logic returned normally.
    logic.Ok(wrong);
    ADD_FAILURE() << "the fourth wrong entry must end the program";
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.Code(), kLoginRefusedExitCode);
  }
  // The logic object still exists at this point, so the flag was cleared on the way to the
  // program's end and not by the destructor.
  EXPECT_FALSE(PasswordDialogOpen());
}

TEST_F(PasswordDialogTest, DamagedUserFileStopsTheStartAndSaysWhy) {
  Protect("Erika", "Sonne 42");
  const std::vector<std::uint8_t> bytes = dir.ReadFile("KASSIOPA.GRP");
  // Keeps the first 100 bytes, so the file is found but breaks off early. The full file must be
  // longer than that, or the iterator range would be invalid.
  dir.WriteFile("KASSIOPA.GRP", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 100));
  // Unlike ExpectBox, this names no caption or text; the box is checked afterwards through the
  // responder's record.
  responder.Answer(platform::IDOK);
  EXPECT_FALSE(RunStartupLogin(platform::kNoWindow));
  ASSERT_EQ(responder.Shown().size(), 1u);
  const testsupport::ShownBox& box = responder.Shown()[0];
  EXPECT_FALSE(box.dialog);
  EXPECT_EQ(box.caption, "RALO - Kassiopa");
  EXPECT_EQ(box.text,
            "Die Benutzerdatei Kassiopa.grp kann nicht geladen werden.\n"
            "Die Datei ist zu kurz, sie ist beschädigt.\nDas Programm wird beendet.");
  EXPECT_EQ(box.icon, platform::BoxIcon::Stop);
  EXPECT_FALSE(AccessGranted());
  EXPECT_EQ(beeps.Count(), 1);
}

TEST_F(PasswordDialogTest, MissingUserFileStopsTheStartAndSaysWhy) {
  // No user file has been written and the data directory is fresh, so the load fails because
  // nothing is there.
  responder.Answer(platform::IDOK);
  EXPECT_FALSE(RunStartupLogin(platform::kNoWindow));
  EXPECT_NE(responder.Last().text.find("Die Datei fehlt"), std::string::npos);
}

// Starts from a user file with the first-start credentials, surrounded by ledger files of which
// some must be deleted and some must survive.
class FirstStartTest : public PasswordDialogTest {
protected:
  // Writing files is possible here because the fixture's directory and credential settings are set
  // up in constructors, which run before SetUp.
  void SetUp() override {
    WriteUserFile(RecordWith(Settings().firstStartName, Settings().firstStartPassword));
    // The mixed spelling, such as buch.xg0 or Tree.Dat, requires matching without regard to case.
    // BUCHUNG.PX starts like BUCH and has an index ending, yet it belongs to another table and
    // must stay.
    for (const char* name : {"BUCH.DB", "BUCH.PX", "buch.xg0", "BUCH.YG0", "Buch.fam", "KAT.DB",
                             "KAT.PX", "KAT.X02", "ADR.DB", "ADR.Y01", "FRIST.DB", "frist.px",
                             "FRIST.FAM", "Tree.Dat", "KONTO.DAT", "BUCHUNG.PX"}) {
      dir.WriteFile(name, "x");
    }
  }
};

TEST_F(FirstStartTest, SetUpDeletesIndexFilesAndTreeBeforeAnyInput) {
  TPasswordDialogLogic logic(PasswordDialogMode::Login);
  // The mode is known from construction on, because the user file already tells that this is a
  // first start.
  EXPECT_TRUE(logic.FirstStartMode());
  EXPECT_TRUE(dir.Exists("Tree.Dat"));  // nothing is deleted before the set-up
  const PasswordDialogSetup setup = logic.Setup();
  EXPECT_EQ(setup.nameText, "Bitte Ihren eigenen (Vor) Namen eingeben");
  EXPECT_TRUE(setup.showControl);
  // Access is granted by the set-up itself, before the user has typed anything.
  EXPECT_TRUE(AccessGranted());
  // Of 17 files, the user file included, 10 go: the index and family files of the four tables and
  // the tree. The expected names are in sorted order.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ADR.DB", "BUCH.DB", "BUCHUNG.PX", "FRIST.DB",
                                                   "KASSIOPA.GRP", "KAT.DB", "KONTO.DAT"}));
}

TEST_F(FirstStartTest, UserChoosesHisOwnCredentialsWithAControlPassword) {
  // The first try leaves the prompt as the name and the control empty; the second differs from its
  // control by one letter. Both fail on the control password, hence two equal boxes, and the third
  // passes.
  responder.ExpectDialog("Password_Dlg", platform::IDOK,
                         Play({
                             {"Bitte Ihren eigenen (Vor) Namen eingeben", "neu", ""},
                             {"Otto", "Mond", "Mund"},
                             {"Otto", "Mond", "Mond"},
                         }));
  responder.ExpectBox(kWrongCaption, kControlWrong);
  responder.ExpectBox(kWrongCaption, kControlWrong);
  EXPECT_TRUE(RunStartupLogin(platform::kNoWindow));
  EXPECT_EQ(CurrentUserName(), "Otto");
  // Forgets the state in memory, so the two checks below depend on what was saved: the new pair
  // works and the first-start pair no longer does.
  ResetLoginState();
  EXPECT_TRUE(CheckLogin("Otto", "Mond"));
  EXPECT_FALSE(CheckLogin(Settings().firstStartName, Settings().firstStartPassword));
}

TEST_F(FirstStartTest, EmptyEntriesAtTheFirstStartLeaveTheFileUnprotected) {
  // Three empty fields count as a matching control, and the no-protection pair is stored in place
  // of an empty name and password.
  responder.ExpectDialog("Password_Dlg", platform::IDOK, Play({{"", "", ""}}));
  EXPECT_TRUE(RunStartupLogin(platform::kNoWindow));
  EXPECT_TRUE(HoldsNoProtectionCredentials());
  ResetLoginState();
  EXPECT_TRUE(RunStartupLogin(platform::kNoWindow));  // the next start asks nothing
}

TEST_F(PasswordDialogTest, OldPasswordFailureLeavesAccessRefused) {
  Protect("Erika", "Sonne 42");
  // Access has to be granted first; otherwise the refusal after the wrong entry would prove
  // nothing.
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  responder.ExpectBox(kWrongCaption, kLoginWrong);
  TPasswordDialogLogic logic(PasswordDialogMode::OldPassword);
  // The constructor sets the flag, before Setup is called.
  EXPECT_TRUE(PasswordDialogOpen());
  const PasswordDialogSetup setup = logic.Setup();
  EXPECT_EQ(setup.caption, "RALO - Kassiopa: Altes Paßwort");
  EXPECT_EQ(setup.helpContext, 2052);
  EXPECT_FALSE(setup.showControl);
  MapFields wrong = FieldsOf({"Erika", "Regen", ""});
  EXPECT_EQ(logic.Ok(wrong), PasswordOkResult::StayOpen);
  // A wrong old password takes away the access that the earlier login had granted.
  EXPECT_FALSE(AccessGranted());
  // The dialog is still open for the next try: the access check must not end the program.
  EXPECT_TRUE(PasswordDialogOpen());
  EXPECT_FALSE(MustEndForMissingAccess());
  MapFields right = FieldsOf({"Erika", "Sonne 42", ""});
  EXPECT_EQ(logic.Ok(right), PasswordOkResult::Accepted);
  EXPECT_TRUE(AccessGranted());
  // Acceptance clears the flag although the logic object lives on to the end of the test.
  EXPECT_FALSE(PasswordDialogOpen());
}

TEST_F(PasswordDialogTest, OldPasswordCancelledAfterAFailureEndsAccess) {
  Protect("Erika", "Sonne 42");
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  responder.ExpectBox(kWrongCaption, kLoginWrong);
  {
    // The inner block ends the object's life in place of a Cancel click; its destructor clears the
    // open flag.
    TPasswordDialogLogic logic(PasswordDialogMode::OldPassword);
    logic.Setup();
    MapFields wrong = FieldsOf({"Erika", "Regen", ""});
    EXPECT_EQ(logic.Ok(wrong), PasswordOkResult::StayOpen);
  }  // cancelled: the dialog ends without a successful try
  EXPECT_FALSE(PasswordDialogOpen());
  // Access is still refused and no dialog is open that could restore it. With the dialog open, the
  // same refusal does not end the program.
  EXPECT_TRUE(MustEndForMissingAccess());
}

TEST_F(PasswordDialogTest, EmptyNewPasswordRemovesTheProtection) {
  Protect("Erika", "Sonne 42");
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  // Puts a known pair in place as the current one, so the comparisons after Ok show that it was
  // really replaced.
  SetCurrentCredentials("Erika", "Sonne 42");
  TPasswordDialogLogic logic(PasswordDialogMode::NewPassword);
  const PasswordDialogSetup setup = logic.Setup();
  EXPECT_EQ(setup.caption, "RALO - Kassiopa: Neues Paßwort");
  EXPECT_EQ(setup.helpContext, 2053);
  EXPECT_TRUE(setup.showControl);
  MapFields fields;
  EXPECT_EQ(logic.Ok(fields), PasswordOkResult::Accepted);
  EXPECT_EQ(CurrentUserName(), Settings().noProtectionName);
  EXPECT_EQ(CurrentPassword(), Settings().noProtectionPassword);
  // The start that follows can rely only on the file, which shows that the removal was saved too.
  ResetLoginState();
  EXPECT_TRUE(RunStartupLogin(platform::kNoWindow));  // no dialog any more
  EXPECT_TRUE(responder.Shown().empty());
}

TEST_F(PasswordDialogTest, NewPasswordNeedsAMatchingControl) {
  Protect("Erika", "Sonne 42");
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  // The whole file is compared, not just the password. Digests are salted, so even saving the same
  // password again would change these bytes.
  const std::vector<std::uint8_t> before = dir.ReadFile("KASSIOPA.GRP");
  responder.ExpectBox(kWrongCaption, kControlWrong);
  TPasswordDialogLogic logic(PasswordDialogMode::NewPassword);
  logic.Setup();
  MapFields fields = FieldsOf({"Erika", "Stern", "Sterm"});
  EXPECT_EQ(logic.Ok(fields), PasswordOkResult::StayOpen);
  EXPECT_EQ(dir.ReadFile("KASSIOPA.GRP"), before);  // nothing saved
  // Only the control text is corrected in the same map; the refused try has left the logic ready
  // for another one.
  fields.texts[kPasswordControlField] = "Stern";
  EXPECT_EQ(logic.Ok(fields), PasswordOkResult::Accepted);
  EXPECT_TRUE(CheckLogin("Erika", "Stern"));
  EXPECT_EQ(CurrentPassword(), "Stern");
}

TEST_F(PasswordDialogTest, NewPasswordWithoutAccessEndsTheProgram) {
  Protect("Erika", "Sonne 42");
  TPasswordDialogLogic logic(PasswordDialogMode::NewPassword);
  // Access is withdrawn after construction, so it is Ok that must notice it. The fields are empty,
  // which would otherwise remove the protection.
  SetAccessGranted(false);
  MapFields fields;
  EXPECT_THROW(logic.Ok(fields), platform::ProgramEnded);
}

TEST_F(PasswordDialogTest, NewPasswordThatCannotBeSavedKeepsTheOldOne) {
  Protect("Erika", "Sonne 42");
  ASSERT_TRUE(CheckLogin("Erika", "Sonne 42"));
  TPasswordDialogLogic logic(PasswordDialogMode::NewPassword);
  logic.Setup();
  // A folder where the replacement file would be written makes the save fail.
  std::filesystem::create_directory(base::TFileWriter::TemporaryPathFor(dir.File("KASSIOPA.GRP")));
  // The failed save reports itself in a box, which needs an answer before Ok can return.
  responder.Answer(platform::IDOK);
  MapFields fields = FieldsOf({"Erika", "Stern", "Stern"});
  // Password and control match here, so staying open can come only from the failed save.
  EXPECT_EQ(logic.Ok(fields), PasswordOkResult::StayOpen);
  EXPECT_EQ(responder.Last().caption, "Fehler");
  EXPECT_NE(responder.Last().text.find("nicht gespeichert"), std::string::npos);
  // The login reads the old credentials from a user file that the failed save has left intact.
  EXPECT_TRUE(CheckLogin("Erika", "Sonne 42"));
}

TEST_F(PasswordDialogTest, DialogOpenFlagFollowsTheDialogsLife) {
  Protect("Erika", "Sonne 42");
  EXPECT_FALSE(PasswordDialogOpen());
  {
    // The flag follows construction and destruction alone; neither Setup nor Ok is called here.
    TPasswordDialogLogic logic(PasswordDialogMode::Login);
    EXPECT_TRUE(PasswordDialogOpen());
  }
  EXPECT_FALSE(PasswordDialogOpen());
}

TEST_F(PasswordDialogTest, NewPasswordCommandAsksForTheOldOneOnlyWhenProtected) {
  Unprotect();
  ASSERT_TRUE(RunStartupLogin(platform::kNoWindow));
  std::vector<PasswordDialogMode> modes;
  // Builds a dialog action that notes the mode and makes one successful try. The list of modes is
  // shared by reference so the order of several dialogs can be compared; each action keeps its own
  // entry.
  auto record = [&modes](Entry entry) {
    return [&modes, entry](platform::DialogRequest& request) {
      // The reference form of the cast throws if the request carries the data of another dialog.
      auto& logic = dynamic_cast<PasswordDialogData&>(*request.data).logic;
      modes.push_back(logic.Mode());
      logic.Setup();
      MapFields fields = FieldsOf(entry);
      EXPECT_EQ(logic.Ok(fields), PasswordOkResult::Accepted);
    };
  };
  // The file is unprotected, so a single dialog is queued: the command goes straight to the new
  // password.
  responder.ExpectDialog("Password_Dlg", platform::IDOK, record({"Erika", "Sonne 42", "Sonne 42"}));
  EXPECT_EQ(RunNewPasswordCommand(platform::kNoWindow), platform::IDOK);
  EXPECT_EQ(modes, std::vector<PasswordDialogMode>{PasswordDialogMode::NewPassword});

  modes.clear();
  // The first round has protected the file. Now two dialogs are needed, and the old password comes
  // without a control text.
  responder.ExpectDialog("Password_Dlg", platform::IDOK, record({"Erika", "Sonne 42", ""}));
  responder.ExpectDialog("Password_Dlg", platform::IDOK, record({"Erika", "Mond", "Mond"}));
  EXPECT_EQ(RunNewPasswordCommand(platform::kNoWindow), platform::IDOK);
  EXPECT_EQ(modes, (std::vector<PasswordDialogMode>{PasswordDialogMode::OldPassword,
                                                    PasswordDialogMode::NewPassword}));
  EXPECT_EQ(CurrentPassword(), "Mond");

  modes.clear();
  // No second dialog is queued: Cancel at the old password ends the command, and its result is
  // passed on to the caller.
  responder.ExpectDialog(
      "Password_Dlg", platform::IDCANCEL, [&modes](platform::DialogRequest& request) {
        modes.push_back(dynamic_cast<PasswordDialogData&>(*request.data).logic.Mode());
      });
  EXPECT_EQ(RunNewPasswordCommand(platform::kNoWindow), platform::IDCANCEL);
  EXPECT_EQ(modes, std::vector<PasswordDialogMode>{PasswordDialogMode::OldPassword});
  EXPECT_TRUE(AccessGranted());  // a cancelled old-password dialog locks nothing
}

}  // namespace
}  // namespace safety
