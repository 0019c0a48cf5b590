/*
 * Drives real Qt dialogs built from named resources and checks the Windows-like interface laid
 * over them: commands, control access by id, list boxes, owner drawing, hints and field readers.
 * Most tests use ProbeDialog, which lets a test decide the validation result and logs the commands
 * passing through. Several tests replace process-wide state, such as the soft assert handler, the
 * help context or the frame window, and put it back before they end. Widgets are clicked, sent
 * events or rendered directly, so no user is needed.
 */
#include "qtplatform/dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "platform/help_context.h"
#include "platform/soft_assert.h"
#include "qtplatform/dialog_resources.h"
#include "support/counting_beeper.h"
#include "support/recording_window.h"
#include "support/scripted_responder.h"

namespace {

using qtplatform::TDialog;

// A global, because the handler is a plain function and cannot carry a pointer to its counter
// object.
int g_softAsserts = 0;
void CountSoftAssert(const char*, const char*, int) {
  ++g_softAsserts;
}

// Counts soft asserts for the scope of a test.
class SoftAssertCounter {
public:
  SoftAssertCounter() : m_previous(platform::SetSoftAssertHandler(&CountSoftAssert)) {
    // Starts from zero, so failures counted in an earlier test do not leak into this one. Two
    // counters alive at once would share the number.
    g_softAsserts = 0;
  }
  ~SoftAssertCounter() { platform::SetSoftAssertHandler(m_previous); }
  int Count() const { return g_softAsserts; }

private:
  platform::SoftAssertHandler m_previous;
};

// The probe dialog with a validation the test controls, and a log of commands.
class ProbeDialog : public TDialog {
public:
  // Every ProbeDialog uses the same resource, whose control ids run from 101 to 113 besides the
  // buttons 1 and 2.
  explicit ProbeDialog(QWidget* parent = nullptr) : TDialog(parent, "Probe_Dlg") {}

  bool valid = true;
  int validations = 0;
  std::vector<int> commands;
  std::vector<std::pair<int, qtplatform::ControlEvent>> notifications;

  // Logs first and then hands on to the base, which does the real work of ending the dialog;
  // without that call OK and Cancel would only be recorded.
  bool Command(int id) override {
    commands.push_back(id);
    return TDialog::Command(id);
  }

protected:
  // Counts each call, so a test can tell a refused validation from one that was never asked for.
  bool Validate() override {
    ++validations;
    return valid;
  }
  void ControlNotify(int id, qtplatform::ControlEvent event) override {
    notifications.emplace_back(id, event);
  }
};

TEST(DialogResourcesTest, DialogsAreFoundByName) {
  const std::vector<std::string> names = qtplatform::DialogResourceNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "LargeMB"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Probe_Dlg"), names.end());
  // An unknown name answers null here, without an exception.
  EXPECT_EQ(qtplatform::FindDialogResource("Gibt_es_nicht"), nullptr);
}

TEST(DialogTest, ControlsAreMappedByTheirIds) {
  ProbeDialog dialog;
  ASSERT_TRUE(dialog.IsValid());
  EXPECT_EQ(dialog.windowTitle(), "Probedialog");
  EXPECT_EQ(dialog.ControlIds(), (std::vector<int>{1, 2, 101, 102, 103, 104, 105, 106, 107, 108,
                                                   109, 110, 111, 112, 113}));
  EXPECT_NE(dialog.ControlAs<QLineEdit>(101), nullptr);
  EXPECT_NE(dialog.ControlAs<QListWidget>(108), nullptr);
  // The control exists but has another type, so the typed access answers null instead of a wrongly
  // cast pointer.
  EXPECT_EQ(dialog.ControlAs<QLineEdit>(108), nullptr);
}

TEST(DialogTest, AMissingResourceIsAnError) {
  SoftAssertCounter asserts;
  TDialog dialog(nullptr, "Gibt_es_nicht");
  EXPECT_FALSE(dialog.IsValid());
  // Without a resource there is nothing to run, so Execute returns at once with -1, which differs
  // from both IDOK and IDCANCEL.
  EXPECT_EQ(dialog.Execute(), -1);
  EXPECT_GE(asserts.Count(), 1);
}

TEST(DialogTest, OkEndsWithOneOnlyWhenValidationAnswersTrue) {
  ProbeDialog dialog;
  dialog.valid = false;
  // Shows the dialog and returns immediately, so the test can go on to press its buttons.
  dialog.open();
  dialog.ControlAs<QPushButton>(1)->click();
  EXPECT_EQ(dialog.validations, 1);
  EXPECT_TRUE(dialog.isVisible());
  // A refused validation leaves the dialog open and the result untouched at 0.
  EXPECT_EQ(dialog.result(), 0);

  dialog.valid = true;
  // WM_COMMAND reaches the same handler as the button.
  platform::SendMessage(dialog.Handle(), platform::WM_COMMAND, platform::IDOK);
  EXPECT_EQ(dialog.validations, 2);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), platform::IDOK);
  // Both attempts are logged, the refused one too, because the command is recorded before the base
  // validates.
  EXPECT_EQ(dialog.commands, (std::vector<int>{1, 1}));
}

TEST(DialogTest, CancelEscAndCloseEndWithTwoWithoutValidation) {
  {
    ProbeDialog dialog;
    dialog.open();
    dialog.ControlAs<QPushButton>(2)->click();
    EXPECT_EQ(dialog.result(), platform::IDCANCEL);
    EXPECT_EQ(dialog.validations, 0);
  }
  {
    ProbeDialog dialog;
    dialog.open();
    // Esc must arrive as one IDCANCEL command, so that a dialog overriding Command sees it like a
    // click on the button.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), platform::IDCANCEL);
    EXPECT_EQ(dialog.commands, (std::vector<int>{platform::IDCANCEL}));
  }
  {
    ProbeDialog dialog;
    dialog.open();
    platform::SendMessage(dialog.Handle(), platform::WM_CLOSE);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), platform::IDCANCEL);
  }
}

TEST(DialogTest, OtherButtonsReachTheCommandHandler) {
  ProbeDialog dialog;
  dialog.open();
  dialog.ControlAs<QPushButton>(112)->click();
  // A check box reports its click as a command as well and also toggles, as IsChecked shows below.
  dialog.ControlAs<QCheckBox>(103)->click();
  EXPECT_EQ(dialog.commands, (std::vector<int>{112, 103}));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.IsChecked(103));
}

TEST(DialogTest, HelpContextIsSavedAndRestored) {
  // An arbitrary outer value that must be back once both dialogs are gone. Each constructor sets
  // the context to 0 and each destructor restores what it found, so dialogs must end in reverse
  // order of creation.
  platform::SetCurrentHelpContext(903);
  {
    ProbeDialog outer;
    EXPECT_EQ(platform::CurrentHelpContext(), 0);
    outer.SetHelpContext(2052);
    {
      ProbeDialog inner;
      EXPECT_EQ(platform::CurrentHelpContext(), 0);
      inner.SetHelpContext(2916);
      EXPECT_EQ(platform::CurrentHelpContext(), 2916);
    }
    EXPECT_EQ(platform::CurrentHelpContext(), 2052);
  }
  EXPECT_EQ(platform::CurrentHelpContext(), 903);
  // The context is global to the process, so it is cleared for the tests that follow.
  platform::SetCurrentHelpContext(0);
}

TEST(DialogTest, TextNumberCheckRadioEnableShow) {
  ProbeDialog dialog;
  dialog.SetText(101, "Größe");
  EXPECT_EQ(dialog.Text(101), "Größe");
  dialog.SetText(111, "Saldo:");
  EXPECT_EQ(dialog.Text(111), "Saldo:");
  dialog.SetText(113, "Zeile 1\nZeile 2");
  EXPECT_EQ(dialog.Text(113), "Zeile 1\nZeile 2");

  dialog.SetNumber(102, -42);
  bool ok = false;
  EXPECT_EQ(dialog.Number(102, &ok), -42);
  EXPECT_TRUE(ok);
  // Trailing text makes the whole number invalid: the answer is 0 and not the leading 4, and only
  // ok tells this from a real 0.
  dialog.SetText(102, "4x");
  EXPECT_EQ(dialog.Number(102, &ok), 0);
  EXPECT_FALSE(ok);

  dialog.Check(103);
  EXPECT_TRUE(dialog.IsChecked(103));
  dialog.Check(103, false);
  EXPECT_FALSE(dialog.IsChecked(103));

  // The answer is the id of the checked button in the range 104 to 106, or 0 when none is checked.
  EXPECT_EQ(dialog.CheckedRadio(104, 106), 0);
  dialog.CheckRadio(104, 106, 105);
  EXPECT_EQ(dialog.CheckedRadio(104, 106), 105);
  dialog.CheckRadio(104, 106, 106);
  EXPECT_EQ(dialog.CheckedRadio(104, 106), 106);
  EXPECT_FALSE(dialog.ControlAs<QRadioButton>(105)->isChecked());
  dialog.CheckRadio(104, 106, 0);  // none at all, although they are auto-exclusive
  EXPECT_EQ(dialog.CheckedRadio(104, 106), 0);

  dialog.Disable(101);
  EXPECT_FALSE(dialog.Control(101)->isEnabled());
  dialog.Enable(101);
  EXPECT_TRUE(dialog.Control(101)->isEnabled());
  dialog.Hide(112);
  EXPECT_TRUE(dialog.Control(112)->isHidden());
  dialog.Show(112);
  EXPECT_FALSE(dialog.Control(112)->isHidden());
}

TEST(DialogTest, UnknownIdsAreSoftErrors) {
  SoftAssertCounter asserts;
  ProbeDialog dialog;
  EXPECT_EQ(dialog.Text(999), "");
  EXPECT_EQ(dialog.Count(101), -1);  // a line edit is no list
  EXPECT_EQ(dialog.AddString(999, "x"), -1);
  // One soft assert for each of the three bad calls, whether the id is unknown or the control is
  // of the wrong kind.
  EXPECT_EQ(asserts.Count(), 3);
}

TEST(DialogTest, FocusAndSelectFrom) {
  ProbeDialog dialog;
  dialog.SetText(101, "ä1.234,5x7");
  dialog.Focus(101);
  // Positions count characters, not UTF-8 bytes: the ä is one position, so 8 is the x. An end of
  // -1 means up to the end of the text.
  dialog.SelectText(101, 8, -1);
  auto* edit = dialog.ControlAs<QLineEdit>(101);
  EXPECT_EQ(dialog.focusWidget(), edit);
  EXPECT_EQ(edit->selectedText(), "x7");
  // The end is exclusive, so 0 to 2 covers two characters.
  dialog.SelectText(101, 0, 2);
  EXPECT_EQ(edit->selectedText(), "ä1");
}

TEST(DialogTest, ListBoxOperations) {
  ProbeDialog dialog;
  const int list = 107;
  EXPECT_EQ(dialog.AddString(list, "Miete"), 0);
  EXPECT_EQ(dialog.AddString(list, "Lebensmittel"), 1);
  EXPECT_EQ(dialog.AddString(list, "Miete Garage"), 2);
  // Inserting at 0 shifts the rest and -1 appends, which leaves Auto, Miete, Lebensmittel, Miete
  // Garage, Zinsen at 0 to 4. The searches below rely on this order.
  EXPECT_EQ(dialog.InsertString(list, 0, "Auto"), 0);
  EXPECT_EQ(dialog.InsertString(list, -1, "Zinsen"), 4);
  EXPECT_EQ(dialog.Count(list), 5);
  EXPECT_EQ(dialog.ItemText(list, 1), "Miete");

  // Prefix search without regard to case, from the item after the start, wrapping round.
  EXPECT_EQ(dialog.FindString(list, -1, "mie"), 1);
  EXPECT_EQ(dialog.FindString(list, 1, "MIE"), 3);
  // Starting after 3, the search looks at 4, wraps to 0 and finds Miete at 1.
  EXPECT_EQ(dialog.FindString(list, 3, "mie"), 1);
  EXPECT_EQ(dialog.FindString(list, -1, "Steuer"), -1);
  // An empty prefix matches every text, so the first item looked at wins.
  EXPECT_EQ(dialog.FindString(list, -1, ""), 0);
  EXPECT_EQ(dialog.FindStringExact(list, -1, "miete"), 1);
  EXPECT_EQ(dialog.FindStringExact(list, -1, "Mie"), -1);

  EXPECT_EQ(dialog.CurSel(list), -1);
  EXPECT_EQ(dialog.SelectString(list, -1, "leb"), 2);
  EXPECT_EQ(dialog.CurSel(list), 2);
  // With five items, 5 is just past the end: the call is refused and the old selection stays. In
  // contrast, -1 is a valid request to select nothing.
  EXPECT_FALSE(dialog.SetCurSel(list, 5));
  EXPECT_EQ(dialog.CurSel(list), 2);
  EXPECT_TRUE(dialog.SetCurSel(list, -1));
  EXPECT_EQ(dialog.CurSel(list), -1);

  EXPECT_TRUE(dialog.SetItemData(list, 3, 4711));
  EXPECT_EQ(dialog.ItemData(list, 3), 4711);
  // An item whose data was never set answers 0, while an index out of range answers -1. A stored
  // -1 would look the same as that error.
  EXPECT_EQ(dialog.ItemData(list, 0), 0);
  EXPECT_EQ(dialog.ItemData(list, 9), -1);

  // Answers how many items remain, not the index deleted. Item 3 thereby becomes item 2.
  EXPECT_EQ(dialog.DeleteString(list, 0), 4);
  EXPECT_EQ(dialog.ItemData(list, 2), 4711);  // data moves with its item
  EXPECT_EQ(dialog.DeleteString(list, 4), -1);
  dialog.ResetContent(list);
  EXPECT_EQ(dialog.Count(list), 0);
  EXPECT_EQ(dialog.FindString(list, -1, "a"), -1);
}

TEST(DialogTest, MultiSelectionListBox) {
  ProbeDialog dialog;
  const int list = 108;
  for (const char* text : {"a", "b", "c", "d"}) dialog.AddString(list, text);
  EXPECT_EQ(dialog.SelCount(list), 0);
  dialog.SetSel(list, 1, true);
  dialog.SetSel(list, 3, true);
  EXPECT_EQ(dialog.SelCount(list), 2);
  EXPECT_EQ(dialog.SelItems(list), (std::vector<int>{1, 3}));
  // An index of -1 applies the change to every item.
  dialog.SetSel(list, -1, true);
  EXPECT_EQ(dialog.SelCount(list), 4);
  dialog.SetSel(list, 2, false);
  EXPECT_EQ(dialog.SelItems(list), (std::vector<int>{0, 1, 3}));
  EXPECT_FALSE(dialog.SetSel(list, 7, true));
}

TEST(DialogTest, ComboBoxOperations) {
  ProbeDialog dialog;
  for (const char* text : {"Bargeld", "Girokonto", "Sparbuch"}) dialog.AddString(109, text);
  EXPECT_EQ(dialog.Count(109), 3);
  // The combo box selects its first item by itself, unlike the list box above, which starts at -1.
  EXPECT_EQ(dialog.CurSel(109), 0);
  EXPECT_EQ(dialog.SelectString(109, -1, "spar"), 2);
  EXPECT_EQ(dialog.Text(109), "Sparbuch");
  // In this combo box, setting a text that is in the list selects its item; 110 is editable and
  // also accepts a text that is not in its list.
  dialog.SetText(109, "Girokonto");
  EXPECT_EQ(dialog.CurSel(109), 1);
  dialog.SetItemData(109, 1, -5);
  EXPECT_EQ(dialog.ItemData(109, 1), -5);

  dialog.AddString(110, "Monatlich");
  dialog.SetText(110, "frei");
  EXPECT_EQ(dialog.Text(110), "frei");
  dialog.SelectText(110, 1, 3);
  EXPECT_EQ(dialog.ControlAs<QComboBox>(110)->lineEdit()->selectedText(), "re");
}

TEST(DialogTest, OwnerDrawnListsDrawThroughTheDrawingContext) {
  ProbeDialog dialog;
  dialog.AddString(107, "Rot");
  dialog.AddString(107, "Blau");
  // The drawing callback picks the colour from this value, so Rot with data 0 is red and Blau with
  // data 2 is blue.
  dialog.SetItemData(107, 1, 2);
  std::vector<qtplatform::OwnerDrawItem> drawn;
  dialog.SetOwnerDraw(
      107,
      [&](platform::DrawContext& dc, const platform::Rect& rect,
          const qtplatform::OwnerDrawItem& item) {
        drawn.push_back(item);
        dc.FillRect(rect, {platform::BrushStyle::Solid,
                           item.data == 2 ? platform::Color{0, 0, 255} : platform::Color{255, 0, 0},
                           {}});
      },
      20);
  auto* list = dialog.ControlAs<QListWidget>(107);
  // Tall enough for both rows of 20 pixels, so that rendering draws each of them.
  list->resize(120, 80);
  EXPECT_EQ(list->sizeHintForRow(0), 20);
  QImage image(list->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  list->render(&image);
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].index, 0);
  EXPECT_EQ(drawn[0].text, "Rot");
  EXPECT_EQ(drawn[1].data, 2);
  // With rows 20 pixels high, y = 10 falls in the first and y = 30 in the second. Mapping from the
  // viewport accounts for the frame around the list.
  const QPoint inFirst = list->viewport()->mapTo(list, QPoint(30, 10));
  const QPoint inSecond = list->viewport()->mapTo(list, QPoint(30, 30));
  EXPECT_EQ(image.pixelColor(inFirst), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(inSecond), QColor(0, 0, 255));
}

TEST(DialogTest, FieldHintsGoToTheStatusLineWhenSetAndOnFocus) {
  testsupport::RecordingWindow frame;
  platform::SetFrameWindow(frame.Handle());
  ProbeDialog dialog;
  dialog.SetFieldHint(101, "Betrag in DM");
  // Setting a hint already sends it once, before any focus change.
  ASSERT_EQ(frame.Received().size(), 1u);
  EXPECT_EQ(frame.Received()[0].message, platform::WM_STATUSTEXT);
  EXPECT_EQ(frame.Received()[0].text, "Betrag in DM");

  // The event is sent by hand because the dialog is never shown and would get no real focus.
  QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(dialog.Control(101), &focusIn);
  QCoreApplication::sendEvent(dialog.Control(102), &focusIn);  // no hint: nothing sent
  ASSERT_EQ(frame.Received().size(), 2u);
  EXPECT_EQ(frame.Received()[1].text, "Betrag in DM");

  // A dialog whose parent is one of the program's windows tells that window.
  QWidget parentWidget;
  // Attaches the program's message handling to a plain QWidget, which makes that widget one of the
  // program's windows.
  struct Parent : qtplatform::TWindowBase {
    using TWindowBase::TWindowBase;
    std::vector<std::string> texts;
    platform::LResult HandleMessage(platform::MessageId m, platform::WParam w,
                                    platform::LParam l) override {
      // The text travels as a pointer inside lParam; it is copied into a string so that the record
      // does not depend on the sender's memory.
      if (m == platform::WM_STATUSTEXT) texts.emplace_back(reinterpret_cast<const char*>(l));
      return TWindowBase::HandleMessage(m, w, l);
    }
  } parent(&parentWidget);
  ProbeDialog child(&parentWidget);
  child.SetFieldHint(102, "Datum der Buchung");
  EXPECT_EQ(parent.texts, (std::vector<std::string>{"Datum der Buchung"}));
  // The frame still has its two messages, so the parent window got the hint instead of the frame,
  // not in addition to it.
  EXPECT_EQ(frame.Received().size(), 2u);
  // The frame handle is global and this window is about to go, so it is cleared before the test
  // returns.
  platform::SetFrameWindow(platform::kNoWindow);
}

TEST(DialogTest, ReadersWorkOnTheRealDialog) {
  ProbeDialog dialog;
  testsupport::CountingBeeper beeper;
  testsupport::ScriptedResponder responder;
  // The order matters: the unreadable number brings up the LargeMB dialog, the negative one the
  // message box.
  responder.ExpectDialog("LargeMB", platform::IDOK)
      .ExpectBox("Fehler", "Negative Zahlangabe unzulässig");
  auto* edit = dialog.ControlAs<QLineEdit>(101);

  dialog.SetText(101, "1.234,5x");
  double amount = 1;
  EXPECT_FALSE(platform::ReadNumber(dialog, 101, amount, 2, platform::NotNegative, true));
  EXPECT_EQ(dialog.focusWidget(), edit);
  // Only the part that could not be read is selected, so the user can type over it.
  EXPECT_EQ(edit->selectedText(), "x");
  EXPECT_EQ(responder.Last().owner, dialog.Handle());

  dialog.SetText(101, " -12 ");
  EXPECT_FALSE(platform::ReadNumber(dialog, 101, amount, 2, platform::NotNegative, true));
  // Here the text is a proper number but not an allowed one, so the whole field is selected,
  // blanks included.
  EXPECT_EQ(edit->selectedText(), " -12 ");
  // The value is stored even though the check refuses it; callers must go by the returned bool and
  // not by the amount.
  EXPECT_DOUBLE_EQ(amount, -12);

  // With this flag a successful read writes the number back formatted: 1234,5 gains the thousands
  // point, a second decimal and a trailing blank.
  dialog.SetPadFlag(true);
  dialog.SetText(102, "1234,5");
  EXPECT_TRUE(platform::ReadNumber(dialog, 102, amount, 2, platform::NotNegative, true));
  EXPECT_EQ(dialog.Text(102), "1.234,50 ");
  // Two reads failed and one succeeded, so the good read adds no beep.
  EXPECT_EQ(beeper.Count(), 2);
}

}  // namespace
