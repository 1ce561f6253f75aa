// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillot {

// A rectangle of the screen, in pixels.
struct Screen_rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Screen_rect&) const = default;
};

// The main window's frame at the place it opens at, moved only as much as
// the work area asks: kept where the whole frame fits (the classic place on
// any screen it fits), else pushed back inside, and against the work area's
// top and left where the frame is larger than it, so that its title bar
// and first controls stay reachable.
Screen_rect Fitted_in(Screen_rect frame, const Screen_rect& work_area);

}  // namespace quillot
