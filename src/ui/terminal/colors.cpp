// The colour table and the colour switch.
#include "ui/terminal/colors.h"

#include <array>
#include <cstdlib>

#include "ui/terminal/windows.h"

namespace pinfall::ui {
namespace {

constexpr short kNoColour = -1;

struct RoleStyle {
    Role role;
    short foreground;  // kNoColour: the role has no colour pair, only attributes
    attr_t attributes;
};

// In Role order; a role with a colour uses the pair numbered by its place here.
constexpr std::array<RoleStyle, 6> kStyles{{
    {Role::Plain, kNoColour, A_NORMAL},
    {Role::Player, COLOR_GREEN, A_BOLD},
    {Role::Enemy, COLOR_RED, A_BOLD},
    {Role::Wall, kNoColour, A_DIM},
    {Role::Heading, kNoColour, A_BOLD},
    {Role::Pinned, COLOR_YELLOW, A_BOLD | A_REVERSE},
}};

constexpr std::size_t indexOf(Role role) {
    return static_cast<std::size_t>(role);
}

constexpr bool inRoleOrder() {
    for (std::size_t i = 0; i < kStyles.size(); ++i) {
        if (indexOf(kStyles[i].role) != i) return false;
    }
    return true;
}
static_assert(inRoleOrder());

bool colourOn = false;

}  // namespace

bool colourWanted() {
    const char* noColour = std::getenv("NO_COLOR");
    const bool refused = noColour != nullptr && *noColour != '\0';
    return !refused && has_colors();
}

void startColours(bool wanted) {
    colourOn = wanted && has_colors() && start_color() == OK;
    if (!colourOn) return;
    // The terminal's own background where it allows it, black otherwise.
    const short background = use_default_colors() == OK ? kNoColour : COLOR_BLACK;
    for (const RoleStyle& style : kStyles) {
        if (style.foreground == kNoColour) continue;
        init_pair(static_cast<short>(indexOf(style.role)), style.foreground, background);
    }
}

bool coloursOn() {
    return colourOn;
}

attr_t roleAttributes(Role role) {
    const RoleStyle& style = kStyles[indexOf(role)];
    if (!colourOn || style.foreground == kNoColour) return style.attributes;
    return style.attributes | static_cast<attr_t>(COLOR_PAIR(static_cast<int>(indexOf(role))));
}

void putRoleText(WINDOW* window, Role role, const std::string& text) {
    const attr_t attributes = roleAttributes(role);
    if (attributes == A_NORMAL) {
        putText(window, text);
        return;
    }
    wattron(window, static_cast<int>(attributes));
    putText(window, text);
    wattroff(window, static_cast<int>(attributes));
}

}  // namespace pinfall::ui
