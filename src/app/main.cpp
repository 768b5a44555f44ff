// pinfall: a turn-based wrestling game for the text terminal.
#include "app/app.h"

int main(int argc, char** argv) {
    return pinfall::app::runApp(argc, argv);
}
