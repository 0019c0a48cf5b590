/*
 * Connects the toolbar's state to the frame: the strip's mouse events change m_toolbar, a repaint
 * of the strip follows where needed, and results leave as posted messages. Hovering runs beside
 * this and swaps the text of status field 3, which is put back when the pointer is over no enabled
 * button.
 */
#include "shell/toolbar_frame.h"

#include "platform/responder.h"
#include "platform/window_messages.h"
#include "shell/frame_strips_p.h"

namespace shell {

TToolbarFrame::TToolbarFrame(int buttonCount, int bitmapBase, QWidget* parent)
    : TStatusFrame(parent), m_toolbar(buttonCount, bitmapBase) {
  m_strip = new TToolbarStrip(this);
  SetTopStrip(m_strip);
}

QWidget* TToolbarFrame::ToolbarStrip() const {
  return m_strip;
}

bool TToolbarFrame::EnableButton(int i, bool enable) {
  if (!m_toolbar.Enable(i, enable)) {
    platform::ShowMessageBox("Illegal Button-Index!", "", platform::BoxIcon::Exclamation,
                             platform::BoxButtons::Ok, Handle());
    return false;
  }
  m_strip->update();
  return true;
}

void TToolbarFrame::ButtonClicked(int i) {
  Post(platform::WM_TOOLBUTTON + static_cast<platform::MessageId>(i));
}

void TToolbarFrame::ToolbarMouseDown(int x, int y) {
  const int help = m_toolbar.LeftDown(x, y, HelpMode());
  if (help != 0) {
    // One click ends help mode, so the next press works as an ordinary one.
    SetHelpMode(false);
    Post(platform::WM_HELPREQUEST, static_cast<platform::WParam>(help));
  }
  m_strip->update();
}

void TToolbarFrame::ToolbarMouseMove(int x, int y, bool leftHeld) {
  const int over = m_toolbar.HitTest(x, y);
  if (over != 0) {
    ShowButtonHint(over);
  } else {
    ToolbarMouseLeft();
  }
  // Taken before MouseMove changes the state, so that the strip is repainted only when the press
  // or its drawn look differs, not on every move.
  const bool wasDown =
      m_toolbar.Pressed() != TToolbar::kNone && m_toolbar.IsDrawnDown(m_toolbar.Pressed());
  const int pressed = m_toolbar.Pressed();
  m_toolbar.MouseMove(x, y, leftHeld);
  if (pressed != m_toolbar.Pressed() || wasDown != m_toolbar.IsDrawnDown(pressed)) {
    m_strip->update();
  }
}

void TToolbarFrame::ToolbarMouseUp(int x, int y) {
  const int clicked = m_toolbar.LeftUp(x, y);
  m_strip->update();
  if (clicked != 0) ButtonClicked(clicked);
}

void TToolbarFrame::ToolbarMouseLeft() {
  if (std::optional<std::string> saved = m_buttonHint.Leave()) RestoreField3(*saved);
}

void TToolbarFrame::ShowButtonHint(int button) {
  if (m_hints.empty() || button < 1 || button > static_cast<int>(m_hints.size())) return;
  // Hands over the field's present text before the hint replaces it; ToolbarMouseLeft restores the
  // text that Leave answers.
  if (!m_buttonHint.Enter(button, StatusLine().Text(3))) return;
  ShowStatusText(3, m_hints[static_cast<std::size_t>(button - 1)]);
}

}  // namespace shell
