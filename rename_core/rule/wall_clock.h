// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillot {

// A wall clock's time (the user's local time, a camera's) in seconds since
// 1970 as if that clock were UTC: the same name is made of it wherever and
// whenever it is formatted.

// The wall clock's time, in the user's zone, at seconds since 1970.
std::int64_t Local_wall_clock(std::int64_t seconds_since_1970);

// The time of the wall clock from its year, month, day, hour, minute and
// second; false where they make no date ("0000:00:00", a 31 February).
bool Wall_clock_of(int year, int month, int day, int hour, int minute, int second, std::int64_t& time);

// The wall clock's time written by format: %Y %y %m %d %H %M %S %j %%;
// any other byte as it is. format has been checked by Bad_date_format_at.
std::string Formatted_date(std::int64_t time, std::string_view format);
// The place, from 0, of a "%" whose letter is none of those; npos for none.
std::size_t Bad_date_format_at(std::string_view format);

}  // namespace quillot
