// The game in a private tmux server: send keys, read the screen, resize, wait for the end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "process.h"

namespace pinfall::e2e {

// The modes the pane's terminal is in, as tmux keeps them.
struct PaneModes {
    bool alternateScreen = false;
    bool cursorVisible = false;
    bool keypad = false;  // application keypad or cursor keys
};

class TmuxTerminal {
  public:
    // Starts a server on a private socket with one window of the given size, in which a shell
    // runs the game with `args` (and `env` changed) and afterwards records its exit status,
    // `stty -a` and the cursor.
    explicit TmuxTerminal(const std::vector<std::string>& args, int columns = 120, int rows = 30,
                          const EnvChanges& env = {});
    // Starts an interactive shell with job control instead; type commands with typeLine.
    struct InteractiveShell {};
    explicit TmuxTerminal(InteractiveShell);
    ~TmuxTerminal();
    TmuxTerminal(const TmuxTerminal&) = delete;
    TmuxTerminal& operator=(const TmuxTerminal&) = delete;

    // Keys by tmux name: "1", "Escape", "Left", "C-c".
    void sendKeys(const std::vector<std::string>& keys);
    void resize(int columns, int rows);
    // Closes the pane as a closed terminal window does: the game gets a hang-up.
    void closePane();
    // Types a line of text into the pane and presses Enter.
    void typeLine(const std::string& line);
    // Sends raw bytes, given as two hex digits each ("1b", "5b"), as typed input.
    void sendBytes(const std::vector<std::string>& hexBytes);
    PaneModes paneModes();

    // The pane's rows, trailing blanks removed.
    std::vector<std::string> screen();
    std::string screenText();

    // Polls the screen until the condition holds; returns the last screen seen.
    std::vector<std::string> waitForScreen(
        const std::function<bool(const std::vector<std::string>&)>& done,
        std::chrono::milliseconds timeout = 5s);
    bool waitForText(const std::string& text, std::chrono::milliseconds timeout = 5s);

    // Waits until the pane's terminal has no unread input: every key sent has been read.
    bool waitForInputRead(std::chrono::milliseconds timeout = 5s);

    // The exit status of the game, once it has ended.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = 5s);
    // `stty -a` as the shell ran it in the pane after the game.
    std::string sttyAfter();

    // Whether the pane shows its cursor now, and whether it did when the game had ended.
    bool cursorVisible();
    bool cursorVisibleAfter();

    // The pane's terminal by its own name (/dev/pts/N).
    std::string paneTty();

    // The game's process id, or 0 when the game is not running.
    pid_t gamePid();

  private:
    // Marks the environment of the pane's shell with the terminal's folder.
    static constexpr const char* kPaneMark = "PINFALL_E2E_PANE";

    void start(const std::string& command, int columns, int rows);
    void endGame();
    void endPaneShell();
    std::string tmux(const std::vector<std::string>& command);

    std::string dir_;
    std::string socket_;
    pid_t panePid_ = 0;  // the pane's shell, noted when the pane starts
};

// A shell command line that runs the game with these arguments.
std::string gameCommand(const std::vector<std::string>& args);

// A screen row from a column on, empty when the row is shorter.
std::string from(const std::vector<std::string>& screen, std::size_t row, std::size_t column);

}  // namespace pinfall::e2e
