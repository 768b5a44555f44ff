// The compact layout's short words for a limb: a two-letter code for each limb, the posture words
// cut short, the flags, and the legend the help page gives for them.
#pragma once

#include <string>
#include <vector>

#include "model/limb.h"

namespace pinfall::ui {

// "RH" for the Right Hand.
const char* limbCode(int id);

// A limb's line in the compact layout's lists: code, posture, fatigue, power, the limb it grips and
// its flags, as "RH Air Bk Up f12 p1 >BK BH".
std::string compactLimbLine(const Limb& limb, FatigueCount fatigue);

// What the codes and words of compactLimbLine stand for, as sentences.
std::vector<std::string> limbCodeLegend();

}  // namespace pinfall::ui
