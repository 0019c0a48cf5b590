/*
 * Draws the toolbar strip from TToolbar's state without changing it. A button is laid down in
 * layers, first the frame, then the picture and the mask, so a later step covers an earlier one;
 * the unused rest and the bottom line follow after the buttons.
 */
#include "shell/toolbar_painter.h"

#include "shell/shell_pictures.h"

namespace shell {
namespace {

constexpr platform::Color kFace{192, 192, 192};
constexpr platform::Color kShadow{128, 128, 128};
constexpr platform::Color kWhite{255, 255, 255};
constexpr platform::Color kBlack{0, 0, 0};

void Line(platform::DrawContext& dc, platform::Color c, platform::Point a, platform::Point b) {
  dc.SetPen(platform::Pen{platform::PenStyle::Solid, 1, c});
  dc.DrawLine(a, b);
}

// Bitmaps 90 (up) and 91 (down): the button face with a raised or a sunken bevel.
void PaintFrame(platform::DrawContext& dc, int x, bool down) {
  // The last column and row of the face: for the second button x = 24, so r = 46 and b = 18.
  const int r = x + TToolbar::kButtonWidth - 1;
  const int b = TToolbar::kButtonHeight - 1;
  dc.FillRect(platform::Rect{x, 0, x + TToolbar::kButtonWidth, TToolbar::kButtonHeight},
              platform::Brush{platform::BrushStyle::Solid, kFace, {}});
  const platform::Color topLeft = down ? kShadow : kWhite;
  const platform::Color bottomRight = down ? kWhite : kShadow;
  Line(dc, topLeft, {x, b}, {x, 0});
  Line(dc, topLeft, {x, 0}, {r + 1, 0});
  Line(dc, bottomRight, {r, 1}, {r, b + 1});
  Line(dc, bottomRight, {x + 1, b}, {r, b});
}

}  // namespace

void PaintToolbar(platform::DrawContext& dc, const TToolbar& toolbar, int width,
                  const BitmapExists& exists) {
  for (int i = 1; i <= toolbar.Count(); ++i) {
    const int x = (i - 1) * TToolbar::kPitch;
    PaintFrame(dc, x, toolbar.IsDrawnDown(i));
    int bitmap = toolbar.BitmapOf(i);
    // An empty exists is tested first, since calling an empty std::function throws; all buttons
    // then show the replacement picture.
    if (!exists || !exists(bitmap)) bitmap = kMissingBitmap;
    const platform::Rect picture{x + 1, 1, x + 1 + TToolbar::kPictureWidth,
                                 1 + TToolbar::kPictureHeight};
    dc.DrawPicture(picture, ShellPictureName(bitmap));
    if (!toolbar.IsEnabled(i)) dc.DrawPicture(picture, ShellPictureName(kButtonMaskBitmap));
    if (i < toolbar.Count()) {
      Line(dc, kBlack, {x + TToolbar::kButtonWidth, 0},
           {x + TToolbar::kButtonWidth, TToolbar::kHeight - 1});
    }
  }
  // The last button has no separator, so that pixel counts as rest: 3 buttons give 3 * 24 - 1 =
  // 71, and no buttons give 0.
  const int rest = toolbar.Count() * TToolbar::kPitch - (toolbar.Count() > 0 ? 1 : 0);
  if (rest < width) {
    dc.FillRect(platform::Rect{rest, 0, width, TToolbar::kHeight - 1},
                platform::Brush{platform::BrushStyle::Solid, kFace, {}});
  }
  Line(dc, kBlack, {0, TToolbar::kHeight - 1}, {width, TToolbar::kHeight - 1});
}

}  // namespace shell
