#pragma once

// The by-id view of a dialog that the field readers need. The Qt dialog base class
// (qtplatform::TDialog) implements it over its widgets; tests implement it over a map,
// so every reader and check runs without widgets.
//
// Text positions are 0-based and count characters (code points) of the field's text.

#include <string>
#include <string_view>

#include "platform/message_layer.h"

namespace platform {

class FieldAccess {
public:
  virtual ~FieldAccess() = default;

  // The text of control `id` in UTF-8 (empty for an unknown id).
  virtual std::string FieldText(int id) const = 0;
  virtual void SetFieldText(int id, std::string_view text) = 0;
  virtual void FocusField(int id) = 0;
  // Selects [from, to) of the field's text; to = -1 selects to the end.
  virtual void SelectFieldText(int id, int from, int to) = 0;

  // The dialog's window, owner of the error boxes.
  virtual WindowHandle FieldWindow() const = 0;

  // When set, every value a reader writes back gets one blank appended.
  bool PadFlag() const { return m_pad; }
  void SetPadFlag(bool pad) { m_pad = pad; }

  // The control being read; the "Fehler" box puts the focus back on it.
  int ReadFieldId() const { return m_readField; }
  void SetReadFieldId(int id) { m_readField = id; }

private:
  bool m_pad = false;
  int m_readField = 0;
};

}  // namespace platform
