#pragma once

#include "platform/draw_context.h"
#include "shell/kal_state.h"

namespace shell {

platform::Font KalDayFont();    // Arial 12, weight 400
platform::Font KalTitleFont();  // Arial 12, weight 900

// Paints the month calendar in its client coordinates: every day cell (the selected
// one sunken, its number yellow), both arrows in their pressed state, the month name
// and the weekday headings.
void PaintKal(platform::DrawContext& dc, const TKalState& state);

// One day cell, raised or sunken (the selected day).
void PaintKalDay(platform::DrawContext& dc, const TKalState& state, int day);

// The left or right arrow, pressed or not.
void PaintKalArrow(platform::DrawContext& dc, bool right, bool pressed);

}  // namespace shell
