#pragma once

#include <string>
#include <vector>

#include "shell/field_hint.h"
#include "shell/status_frame.h"
#include "shell/toolbar.h"

namespace shell {

class TToolbarStrip;

// The status frame with a row of picture buttons along the top of its client area.
// A click arrives at the frame as WM_TOOLBUTTON + n (posted); in help mode a click
// yields WM_HELPREQUEST with the button number instead. Hovering a button shows its
// hint in status field 3.
class TToolbarFrame : public TStatusFrame {
  Q_OBJECT

public:
  TToolbarFrame(int buttonCount, int bitmapBase, QWidget* parent = nullptr);

  // Shows "Illegal Button-Index!" for a bad number and answers false.
  bool EnableButton(int i, bool enable);
  // Posts WM_TOOLBUTTON + i to the frame.
  void ButtonClicked(int i);
  // One hint per button (index 0 for button 1); empty: no hints.
  void SetToolbarHints(std::vector<std::string> hints) { m_hints = std::move(hints); }
  const TToolbar& Toolbar() const { return m_toolbar; }
  QWidget* ToolbarStrip() const;

  // The mouse over the toolbar strip, in strip coordinates.
  void ToolbarMouseDown(int x, int y);
  void ToolbarMouseMove(int x, int y, bool leftHeld);
  void ToolbarMouseUp(int x, int y);
  void ToolbarMouseLeft();

private:
  void ShowButtonHint(int button);

  TToolbar m_toolbar;
  TToolbarStrip* m_strip = nullptr;
  std::vector<std::string> m_hints;
  TFieldHint m_buttonHint;
};

}  // namespace shell
