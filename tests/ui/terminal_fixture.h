// A game shown through the terminal layer on a real curses screen, for screen tests.
#pragma once

#include "support/fixtures.h"
#include "ui/curses_screen.h"
#include "ui/terminal/terminal.h"

namespace pinfall::test {

struct TerminalFixture : GameFixture {
    CursesScreen curses;
    ui::Terminal terminal;
    void SetUp() override {
        GameFixture::SetUp();
        ui::fitToScreen(terminal);
    }
    void TearDown() override {
        ui::destroyWindows(terminal.windows);
        GameFixture::TearDown();
    }
};

}  // namespace pinfall::test
