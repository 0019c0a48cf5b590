#pragma once

namespace app {

// A developer's aid for looking at the program without a desktop (xvfb-run): when the
// environment variable KASSIOPA_SCREENSHOT names a file stem, the screen is saved as
// <stem>-1.png after 1 s (the information dialog of the start), <stem>-2.png after 3 s
// (the frame alone), then the frame is asked to close and <stem>-3.png shows the close
// query after 4 s; then the program ends. Without the variable nothing happens.
void ScheduleScreenshots();

}  // namespace app
