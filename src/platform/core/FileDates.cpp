/*
 * Turns UTC seconds into a local wall-clock count, and that count into text or a day number and
 * back. LocalFileTime comes first: DateText and ToDateTime expect its result, not UTC. Only that
 * step consults the time zone; the rest is plain arithmetic on days and seconds.
 */
#include "platform/core/FileDates.h"

#include <cmath>
#include <ctime>

namespace filedates {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kDaysFrom1899To1970 = 25569;

// Days since 01.01.1970 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 01.01.1970 has y = 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t year;
    unsigned month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    // Division truncates toward zero, so a negative z is shifted first to round down: -1 gives era
    // -1, not 0.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Rounds down for negative values too: -2 seconds is day -1, which leaves DateText 86398
    // seconds within that day.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

void AppendTwo(std::string& s, unsigned v) {
    s += static_cast<char>('0' + v / 10 % 10);
    s += static_cast<char>('0' + v % 10);
}

} // namespace

int64_t LocalFileTime(int64_t unixSeconds) {
    const auto t = static_cast<time_t>(unixSeconds);
    struct tm lt {};
    int64_t local;
    if (static_cast<int64_t>(t) == unixSeconds && localtime_r(&t, &lt) != nullptr) {
        // The local fields are counted as though they were UTC, so the zone offset becomes part of
        // the number.
        local = DaysFromCivil(static_cast<int64_t>(lt.tm_year) + 1900, static_cast<unsigned>(lt.tm_mon + 1),
                              static_cast<unsigned>(lt.tm_mday)) *
                    kSecondsPerDay +
                lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec;
    } else {
        // A time the C library cannot convert is taken as it is.
        local = unixSeconds;
    }
    // An odd negative value also drops downward: -3 becomes -4.
    return local - (local & 1);
}

std::string DateText(int64_t localFileTime) {
    const int64_t days = FloorDiv(localFileTime, kSecondsPerDay);
    const auto secs = static_cast<unsigned>(localFileTime - days * kSecondsPerDay);
    const Civil c = CivilFromDays(days);
    std::string s;
    s.reserve(19);
    AppendTwo(s, c.day);
    s += '.';
    AppendTwo(s, c.month);
    s += '.';
    std::string year = std::to_string(c.year < 0 ? -c.year : c.year);
    if (c.year < 0) s += '-';
    s.append(year.size() < 4 ? 4 - year.size() : 0, '0');
    s += year;
    if (secs == 0) return s;
    s += ' ';
    AppendTwo(s, secs / 3600);
    s += ':';
    AppendTwo(s, secs / 60 % 60);
    s += ':';
    AppendTwo(s, secs % 60);
    return s;
}

double ToDateTime(int64_t localFileTime) {
    // 129600 is 1.5 days and gives 25570.5.
    return static_cast<double>(localFileTime) / static_cast<double>(kSecondsPerDay) +
           static_cast<double>(kDaysFrom1899To1970);
}

int64_t FromDateTime(double dateTime) {
    // Whole seconds survive the way through the fraction of a day; rounding undoes its last bits.
    return std::llround((dateTime - static_cast<double>(kDaysFrom1899To1970)) *
                        static_cast<double>(kSecondsPerDay));
}

} // namespace filedates
