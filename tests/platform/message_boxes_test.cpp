/*
 * Pins the text, owner, icon and buttons of the message boxes and what they do besides showing:
 * the beep, the field focus and the end of the program. The scripted responder answers in place of
 * a user, and its last record is then examined.
 */
#include "platform/message_boxes.h"

#include <gtest/gtest.h>

#include "fake_fields.h"
#include "platform/program_exit.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"

namespace {

using platformtest::FakeFields;
using platformtest::Selection;

TEST(MessageBoxesTest, ErrorBoxFocusesTheFieldBeingReadAndSelectsAll) {
  FakeFields fields;
  // The error box gets no field id as an argument; it takes the one noted here as being read.
  fields.SetReadFieldId(205);
  testsupport::CountingBeeper beeper;
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Fehler", "Prozentangabe unzulässig", platform::IDCANCEL);

  EXPECT_EQ(platform::ShowErrorBox(fields, "Prozentangabe unzulässig"), platform::IDCANCEL);
  EXPECT_EQ(beeper.Count(), 1);
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Exclamation);
  EXPECT_EQ(responder.Last().buttons, platform::BoxButtons::OkCancel);
  EXPECT_TRUE(responder.Last().taskModal);
  EXPECT_EQ(responder.Last().owner, FakeFields::kWindow);
  EXPECT_EQ(fields.focus, 205);
  // From 0 to -1 means the whole text.
  EXPECT_EQ(fields.selection, (Selection{205, 0, -1}));
}

TEST(MessageBoxesTest, LargeMbIsTheDialogResourceWithCaptionAndText) {
  testsupport::ScriptedResponder responder;
  responder.ExpectDialog("LargeMB", platform::IDOK);
  EXPECT_EQ(platform::ShowLargeMB(12, "Falsche Datumeingabe!", "Text"), platform::IDOK);
  EXPECT_TRUE(responder.Last().dialog);
  EXPECT_EQ(responder.Last().caption, "Falsche Datumeingabe!");
  EXPECT_EQ(responder.Last().text, "Text");
  EXPECT_EQ(responder.Last().owner, 12u);
}

TEST(MessageBoxesTest, FatalErrorBoxNamesThePlaceAndEndsWithCodeZero) {
  testsupport::CountingBeeper beeper;
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("RALO - Kassiopa", "FATALER FEHLER BEI Db-Init\r\nEngine fehlt");
  // Turns the end of the program into a ProgramEnded exception, so the test process survives and
  // can read the exit code.
  platform::ScopedThrowingExiter exiter;
  try {
    platform::ShowFatalErrorBox("Db-Init", "Engine fehlt");
    // Reached only if the box returns to its caller, which it must not do.
    FAIL() << "the program did not end";
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.Code(), 0);
  }
  EXPECT_EQ(beeper.Count(), 1);
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Exclamation);
  EXPECT_EQ(responder.Last().owner, platform::kFocusWindow);
}

}  // namespace
