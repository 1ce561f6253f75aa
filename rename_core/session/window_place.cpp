// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/window_place.h"

#include <algorithm>

namespace quillot {

namespace {

// The start of a span of size within [area_start, area_start + area_size).
int Fitted_start(int start, int size, int area_start, int area_size)
{
    return std::max(area_start, std::min(start, area_start + area_size - size));
}

}  // namespace

Screen_rect Fitted_in(Screen_rect frame, const Screen_rect& work_area)
{
    frame.left = Fitted_start(frame.left, frame.width, work_area.left, work_area.width);
    frame.top = Fitted_start(frame.top, frame.height, work_area.top, work_area.height);
    return frame;
}

}  // namespace quillot
