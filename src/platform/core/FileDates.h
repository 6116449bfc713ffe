#pragma once
// Modification times as the listings and the comparison show and compare them: the local wall-clock
// time at a resolution of two seconds (an odd second drops to the even one below), counted in seconds
// since 01.01.1970 00:00:00 of that wall clock. Two times are equal exactly when these values are.
#include <cstdint>
#include <string>

namespace filedates {

// The local file time of a time in seconds since the epoch (UTC).
int64_t LocalFileTime(int64_t unixSeconds);

// "dd.mm.yyyy hh:nn:ss", or "dd.mm.yyyy" alone at exactly midnight; fixed, whatever the locale.
std::string DateText(int64_t localFileTime);

// Days since 30.12.1899 with the time of day as fraction, and back.
double ToDateTime(int64_t localFileTime);
int64_t FromDateTime(double dateTime);

} // namespace filedates
