// The wait for the next key.
#include "ui/terminal/key_wait.h"

#include "ui/terminal/exit_codes.h"
#include "ui/terminal/key_input.h"
#include "ui/terminal/signals.h"

namespace pinfall::ui {

NextKey waitForKey(Terminal& terminal, const std::function<void()>& redraw, int timeoutMs,
                   int otherFd) {
    for (;;) {
        // Tested first on each pass, so an ending signal wins over a pending suspend, resize or
        // key.
        if (caughtSignal() != 0) return {ERR, kSignalStatusBase + caughtSignal()};
        if (takeSuspendRequest()) {
            suspendTerminal(terminal);
            redraw();
            continue;
        }
        // The note is cleared before the size is followed, so a resize arriving during the redraw
        // is handled on the next pass.
        if (takeResizeNote()) {
            followScreenSize(terminal);
            redraw();
            continue;
        }
        const KeyRead read = readKey();
        if (read.kind == KeyReadKind::Key) return {read.key, std::nullopt};
        // Ready and Interrupted match no case below and loop again, to read the key or answer the
        // flag.
        const InputWait wait = read.kind == KeyReadKind::Failed
                                   ? InputWait::Gone
                                   : waitForInputOrSignal(timeoutMs, otherFd);
        if (wait == InputWait::TimedOut) return {ERR, std::nullopt, true};
        if (wait == InputWait::Other) return {ERR, std::nullopt, false, true};
        // The terminal is gone: reading again would only fail.
        if (wait == InputWait::Gone) {
            // The hang-up can show before its signal lands; this brief wait lets SIGHUP decide the
            // status instead of kExitInputEnded.
            awaitHangUpSignal();
            return {ERR,
                    caughtSignal() != 0 ? kSignalStatusBase + caughtSignal() : kExitInputEnded};
        }
    }
}

}  // namespace pinfall::ui
