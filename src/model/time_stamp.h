// The run's times as the game writes them (20261216T031043Z: sorts as text, safe in a file name)
// and as people read them (2026-12-16 03:10 UTC).
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace pinfall {

// A UTC time as 20261216T031043Z.
std::string timeStamp(std::time_t when);

// Whether the text is such a stamp.
bool isTimeStamp(std::string_view text);

// The same time for people: 2026-12-16 03:10 UTC. A text that is not a stamp comes back as it is.
std::string readableTime(const std::string& stamp);

}  // namespace pinfall
