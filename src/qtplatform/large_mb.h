#pragma once

// LargeMB: the message dialog of the number and date errors, from the resource
// "LargeMB": a picture button 60, the message in static 61, OK 1. Registered as the
// runner of DialogRequests named "LargeMB".

#include <string_view>

#include "qtplatform/dialog.h"

namespace qtplatform {

class TLargeMB : public TDialog {
  Q_OBJECT

public:
  TLargeMB(QWidget* parent, std::string_view caption, std::string_view text);

  static constexpr int kPictureId = 60;
  static constexpr int kTextId = 61;
};

}  // namespace qtplatform
