// The screens recorded for the screen tests, read by name, and a position they share.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model/wrestler.h"

namespace pinfall::test {

using RecordedScreens = std::map<std::string, std::vector<std::string>>;

// A file of screens, each headed by a line "== NAME" and followed by its rows.
inline RecordedScreens readRecordedScreens(const std::string& path) {
    RecordedScreens screens;
    std::ifstream in(path);
    std::string line;
    std::vector<std::string>* screen = nullptr;
    while (std::getline(in, line)) {
        if (line.starts_with("== ")) {
            screen = &screens[line.substr(3)];
        } else if (screen != nullptr) {
            screen->push_back(line);
        }
    }
    return screens;
}

// The wrestler's Back lying bent down on the mat: pinned at the turn's end.
inline void pinBack(Wrestler& wrestler) {
    wrestler.limb(Back).elevation = Elevation::OnMat;
    wrestler.limb(Back).bend = Bend::Down;
}

}  // namespace pinfall::test
