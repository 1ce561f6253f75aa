// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/wall_clock.h"

#include <ctime>

namespace quillot {

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar
// (Howard Hinnant's days_from_civil).
std::int64_t Days_from_civil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, so the leap day falls at the end of a year, and January and
    // February count with the year before.
    year -= month <= 2;
    // This is floor division by 400 for negative years too: year -1 gives (-1 - 399) / 400 = -1.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    // Days since 1 March: 1 March gives (153·0 + 2) / 5 + 0 = 0, and 1 January, month 1 shifted to
    // 10, gives 1532 / 5 = 306.
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // Traced for 1970-01-01, year becomes 1969, era 4, year_of_era 369, day_of_year 306, and
    // day_of_era 134685 + 92 − 3 + 306 = 135080. The result is 584388 + 135080 − 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// This is the inverse of Days_from_civil. Formatted_date depends on the two agreeing for %j.
Civil Civil_from_days(std::int64_t days)
{
    days += 719468;
    // Floor division by the days of a 400-year era, so days before the era's start land in the era
    // before.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146097);
    const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned shifted_month = (5 * day_of_year + 2) / 153;
    const unsigned day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    // Shifted months 10 and 11 are January and February, which is why the year is raised by one
    // for month <= 2 below.
    const unsigned month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    return {static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2), month, day};
}

std::int64_t Floor_div(std::int64_t value, std::int64_t by)
{
    // The quotient is rounded toward minus infinity: Floor_div(-1, 86400) is -1, so one second
    // before 1970 becomes day -1 with second_of_day 86399, which is 23:59:59.
    return value / by - (value % by != 0 && (value < 0) != (by < 0));
}

void Append_padded(std::string& out, std::int64_t value, int width)
{
    // The sign is put before the zeros: -5 at width 4 gives "-0005". Wider values are never cut.
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    out += (value < 0 ? "-" : "") + digits;
}

// These are the letters Bad_date_format_at accepts after '%'. Formatted_date prints '%' through
// its default case.
constexpr std::string_view date_letters = "YymdHMSj%";

}  // namespace

std::int64_t Local_wall_clock(std::int64_t seconds_since_1970)
{
    const auto time = static_cast<std::time_t>(seconds_since_1970);
    std::tm local{};
#ifdef _WIN32
    // When the conversion fails, the seconds are kept as they are, read as if UTC were the wall
    // clock.
    if (localtime_s(&local, &time) != 0)
        return seconds_since_1970;
#else
    if (!localtime_r(&time, &local))
        return seconds_since_1970;
#endif
    std::int64_t wall = 0;
    // A leap second of 60 is taken as 59, so that Wall_clock_of accepts the reading.
    Wall_clock_of(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec > 59 ? 59 : local.tm_sec, wall);
    return wall;
}

bool Wall_clock_of(int year, int month, int day, int hour, int minute, int second, std::int64_t& time)
{
    // February is given 29 here, and the check below refuses 29 February outside leap years.
    static constexpr int month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > month_days[month - 1] ||
        (month == 2 && day == 29 && !leap) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return false;
    time = Days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
           minute * 60 + second;
    return true;
}

std::string Formatted_date(std::int64_t time, std::string_view format)
{
    const std::int64_t days = Floor_div(time, 86400);
    const std::int64_t second_of_day = time - days * 86400;
    const Civil date = Civil_from_days(days);
    std::string out;
    for (std::size_t at = 0; at < format.size(); ++at) {
        // A '%' at the very end of the format is copied as it is.
        if (format[at] != '%' || at + 1 == format.size()) {
            out += format[at];
            continue;
        }
        switch (format[++at]) {
        case 'Y': Append_padded(out, date.year, 4); break;
        // Negative years are kept within 00–99: for year -1, -1 % 100 = -1, and (-1 + 100) % 100 =
        // 99.
        case 'y': Append_padded(out, ((date.year % 100) + 100) % 100, 2); break;
        case 'm': Append_padded(out, date.month, 2); break;
        case 'd': Append_padded(out, date.day, 2); break;
        case 'H': Append_padded(out, second_of_day / 3600, 2); break;
        case 'M': Append_padded(out, second_of_day / 60 % 60, 2); break;
        case 'S': Append_padded(out, second_of_day % 60, 2); break;
        // The day of the year counts from 1, so 1 January gives "001".
        case 'j': Append_padded(out, days - Days_from_civil(date.year, 1, 1) + 1, 3); break;
        default: out += format[at]; break;
        }
    }
    return out;
}

std::size_t Bad_date_format_at(std::string_view format)
{
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%')
            continue;
        // The place given is that of the '%' itself. For "%%", both signs are passed over by the
        // ++at below.
        if (at + 1 == format.size() || date_letters.find(format[at + 1]) == std::string_view::npos)
            return at;
        ++at;
    }
    return std::string_view::npos;
}

}  // namespace quillot
