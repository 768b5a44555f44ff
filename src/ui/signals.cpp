// Handlers of the signals that end the game.
#include "ui/signals.h"

#include <csignal>
#include <initializer_list>

namespace pinfall::ui {
namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void noteSignal(int signal) {
    if (caught == 0) caught = signal;
}

}  // namespace

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int caughtSignal() {
    return caught;
}

}  // namespace pinfall::ui
