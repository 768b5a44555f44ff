// Colour by role: what each kind of text is, mapped in one table to a colour pair and attributes.
// Without colour (no colours on the terminal, or NO_COLOR set) the roles keep their bold, dim and
// reverse, which curses leaves out where the terminal has none.
#pragma once

#include <curses.h>

#include <string>

namespace pinfall::ui {

enum class Role {
    Plain,
    Player,   // the Player's '@' and its marks
    Enemy,    // the Enemy's '&' and its marks
    Wall,     // the mat's wall
    Heading,  // panel headings
    Pinned,   // the Back line of a pinned wrestler
};

// Whether to draw in colour: the terminal has colours and NO_COLOR is unset or empty. Asks the
// current curses screen, so call it after curses has started.
bool colourWanted();

// Turns colour on (setting up the colour pairs) or off for everything drawn from now on.
void startColours(bool wanted);

bool coloursOn();

// The attributes and colour pair of a role; only the attributes while colour is off.
attr_t roleAttributes(Role role);

// Writes text at the window's cursor in the role's colour and attributes.
void putRoleText(WINDOW* window, Role role, const std::string& text);

}  // namespace pinfall::ui
