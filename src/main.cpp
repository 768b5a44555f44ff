// pinfall: a turn-based wrestling game for the text terminal.
#include "ui/app.h"

int main(int argc, char** argv) {
    return pinfall::ui::runApp(argc, argv);
}
