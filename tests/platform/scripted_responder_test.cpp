/*
 * Exercises the scripted responder that stands in for the user when code shows a message box or
 * runs a dialog. A test queues expected steps with their answers, calls the platform functions,
 * and then looks at the record of what was shown. The tests that expect a failure wrap the
 * responder's whole life in the gtest macro, because a complaint can come from a call or from the
 * end of the scope. The last test checks how nested responders replace each other.
 */
#include "support/scripted_responder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Derives from DialogData so that its address can travel in DialogRequest::data; the callback
// casts it back down to this type.
struct BookingData : platform::DialogData {
  double amount = 0;
};

TEST(ScriptedResponderTest, RecordsEveryBoxAndAnswersFromTheQueue) {
  testsupport::ScriptedResponder responder;
  // The queue names the caption first and the text second, whereas ShowMessageBox takes the text
  // first.
  responder.ExpectBox("Sicherheitsabfrage", "Wollen Sie beenden?", platform::IDNO)
      .Answer(platform::IDRETRY)
      .ExpectDialog("Neue_Buchung", platform::IDOK, [](platform::DialogRequest& request) {
        // The cast holds only because the request below points at a BookingData.
        static_cast<BookingData*>(request.data)->amount = 12.5;
      });

  EXPECT_EQ(platform::ShowMessageBox("Wollen Sie beenden?", "Sicherheitsabfrage",
                                     platform::BoxIcon::Stop, platform::BoxButtons::YesNo),
            platform::IDNO);
  EXPECT_EQ(platform::ShowMessageBox("Diskette fehlt", "Achtung", platform::BoxIcon::Exclamation,
                                     platform::BoxButtons::RetryCancel),
            platform::IDRETRY);
  BookingData data;
  platform::DialogRequest request{"Neue_Buchung", "", "", platform::kNoWindow, &data};
  EXPECT_EQ(platform::RunDialog(request), platform::IDOK);
  EXPECT_DOUBLE_EQ(data.amount, 12.5);

  // Fatal on purpose, since the lines below index three entries.
  ASSERT_EQ(responder.Shown().size(), 3u);
  EXPECT_EQ(testsupport::Describe(responder.Shown()[0]),
            "box [Sicherheitsabfrage] \"Wollen Sie beenden?\" stop yes-no");
  EXPECT_EQ(testsupport::Describe(responder.Shown()[1]),
            "box [Achtung] \"Diskette fehlt\" exclamation retry-cancel");
  EXPECT_EQ(testsupport::Describe(responder.Shown()[2]), "dialog Neue_Buchung [] \"\"");
  EXPECT_EQ(responder.PendingSteps(), 0u);
}

TEST(ScriptedResponderTest, AnUnexpectedBoxFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        testsupport::ScriptedResponder responder;
        platform::ShowMessageBox("Hallo", "Hinweis", platform::BoxIcon::Information);
      },
      "unexpected box [Hinweis] \"Hallo\"");
}

// The macro demands exactly one failure, so a wrong text must not also be reported as a step left
// over.
TEST(ScriptedResponderTest, AnotherTextThanExpectedFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        testsupport::ScriptedResponder responder;
        responder.ExpectBox("Fehler", "Prozentangabe unzulässig");
        platform::ShowMessageBox("Negative Zahlangabe unzulässig", "Fehler",
                                 platform::BoxIcon::Exclamation);
      },
      "expected box [Fehler] \"Prozentangabe unzulässig\"");
}

// Nothing is shown here, so the failure arises when the responder leaves its scope; the inner
// braces must therefore stay inside the macro.
TEST(ScriptedResponderTest, AnExpectedBoxThatNeverCameFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        testsupport::ScriptedResponder responder;
        responder.ExpectDialog("LargeMB", platform::IDOK);
      },
      "expected dialog LargeMB was never shown");
}

TEST(ScriptedResponderTest, PutsThePreviousResponderBack) {
  testsupport::ScriptedResponder outer;
  {
    testsupport::ScriptedResponder inner;
    EXPECT_EQ(&platform::CurrentResponder(), &inner);
  }
  EXPECT_EQ(&platform::CurrentResponder(), &outer);
}

}  // namespace
