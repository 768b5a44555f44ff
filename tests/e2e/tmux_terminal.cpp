// A private tmux server per test.
#include "tmux_terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace pinfall::e2e {
namespace {

using Clock = std::chrono::steady_clock;

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Runs a program and returns its standard output.
std::string capture(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) return "";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDERR_FILENO);
        // Nothing but fds 0 to 2 may reach the tmux server, or the pipe would never close.
        close(null);
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string text = readAll(out[0], 10s);
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string makeDirectory() {
    char pattern[] = "/tmp/pinfall-e2e-XXXXXX";
    return mkdtemp(pattern);
}

}  // namespace

TmuxTerminal::TmuxTerminal(const std::vector<std::string>& args, int columns, int rows,
                           const EnvChanges& env)
    : dir_(makeDirectory()), socket_(dir_ + "/tmux.sock") {
    // The shell then stays, so that the pane keeps the modes the game left behind; the cursor flag
    // is also recorded while the pane lives.
    const std::string record = "status=$?; stty -a > " + dir_ + "/stty; tmux display-message -p " +
                               "\"#{cursor_flag}\" > " + dir_ + "/cursor; echo $status > " + dir_ +
                               "/status.tmp; mv " + dir_ + "/status.tmp " + dir_ +
                               "/status; exec sleep 1000";
    // Each game keeps its journal in a state directory of its own, gone with the terminal.
    std::string environment = "XDG_STATE_HOME=" + quoted(dir_ + "/state") + " env";
    for (const auto& [name, value] : env) {
        environment += value ? " " + quoted(name + "=" + *value) : " -u " + quoted(name);
    }
    environment += " ";
    // No core dumps from the signals that end the game by their default action.
    start("sh -c " + quoted("ulimit -c 0; trap : INT TERM HUP QUIT; " + environment +
                            gameCommand(args) + "; " + record),
          columns, rows);
}

TmuxTerminal::TmuxTerminal(InteractiveShell) : dir_(makeDirectory()), socket_(dir_ + "/tmux.sock") {
    start("env PS1='$ ' bash --norc --noprofile -i", 120, 30);
}

// Ends a game still running and waits until its shell has reaped it. Left to the hang-up of the
// server, a game built with the leak checker can hang at exit: the checker stops the process while
// the orphaned process group gets SIGHUP and SIGCONT.
void TmuxTerminal::endGame() {
    const pid_t pid = gamePid();
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);  // a stopped game takes the signal only once it runs
    const auto deadline = Clock::now() + 5s;
    while (kill(pid, 0) == 0 && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
    if (kill(pid, 0) == 0) kill(pid, SIGKILL);
}

void TmuxTerminal::start(const std::string& command, int columns, int rows) {
    tmux({"-f", "/dev/null", "start-server", ";", "set", "-g", "status", "off", ";", "set", "-g",
          "remain-on-exit", "on", ";", "new-session", "-d", "-x", std::to_string(columns), "-y",
          std::to_string(rows),
          // mkdtemp names the folder with letters and digits only: it needs no quoting.
          "env TERM=tmux-256color LANG=C.UTF-8 " + std::string(kPaneMark) + "=" + dir_ + " " +
              command});
    panePid_ =
        static_cast<pid_t>(std::atoi(tmux({"display-message", "-p", "#{pane_pid}"}).c_str()));
}

bool TmuxTerminal::cursorVisible() {
    return tmux({"display-message", "-p", "#{cursor_flag}"}).starts_with("1");
}

bool TmuxTerminal::cursorVisibleAfter() {
    return readFile(dir_ + "/cursor").starts_with("1");
}

TmuxTerminal::~TmuxTerminal() {
    endGame();
    tmux({"kill-server"});
    endPaneShell();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string TmuxTerminal::tmux(const std::vector<std::string>& command) {
    std::vector<std::string> argv{"tmux", "-S", socket_};
    argv.insert(argv.end(), command.begin(), command.end());
    return capture(argv);
}

void TmuxTerminal::sendKeys(const std::vector<std::string>& keys) {
    // "--" ends tmux's options: a key such as "-" is sent, not read as one.
    std::vector<std::string> command{"send-keys", "--"};
    command.insert(command.end(), keys.begin(), keys.end());
    tmux(command);
}

void TmuxTerminal::typeLine(const std::string& line) {
    tmux({"send-keys", "-l", line + "\r"});
}

void TmuxTerminal::closePane() {
    tmux({"kill-pane"});
}

void TmuxTerminal::sendBytes(const std::vector<std::string>& hexBytes) {
    std::vector<std::string> command{"send-keys", "-H"};
    command.insert(command.end(), hexBytes.begin(), hexBytes.end());
    tmux(command);
}

PaneModes TmuxTerminal::paneModes() {
    const std::string flags =
        tmux({"display-message", "-p", "#{alternate_on}#{cursor_flag}#{keypad_flag}"});
    PaneModes modes;
    modes.alternateScreen = flags.size() > 0 && flags[0] == '1';
    modes.cursorVisible = flags.size() > 1 && flags[1] == '1';
    modes.keypad = flags.size() > 2 && flags[2] == '1';
    return modes;
}

void TmuxTerminal::resize(int columns, int rows) {
    tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::vector<std::string> TmuxTerminal::screen() {
    std::vector<std::string> rows;
    std::istringstream text(tmux({"capture-pane", "-p"}));
    for (std::string row; std::getline(text, row);) {
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

std::string TmuxTerminal::screenText() {
    std::string text;
    for (const std::string& row : screen()) text += row + "\n";
    return text;
}

std::vector<std::string> TmuxTerminal::waitForScreen(
    const std::function<bool(const std::vector<std::string>&)>& done,
    std::chrono::milliseconds timeout) {
    // A frame reaches the pane window by window: the condition must hold on two polls in a row
    // that show the same screen, so a half-drawn frame is never taken for the whole.
    const auto deadline = Clock::now() + timeout;
    std::vector<std::string> previous;
    std::vector<std::string> rows = screen();
    while (!(done(rows) && rows == previous) && Clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        previous = std::move(rows);
        rows = screen();
    }
    return rows;
}

bool TmuxTerminal::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
    const auto contains = [&](const std::vector<std::string>& rows) {
        for (const std::string& row : rows) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    };
    return contains(waitForScreen(contains, timeout));
}

bool TmuxTerminal::waitForInputRead(std::chrono::milliseconds timeout) {
    const int fd = open(paneTty().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const auto deadline = Clock::now() + timeout;
    int unread = 1;
    while ((ioctl(fd, FIONREAD, &unread) != 0 || unread > 0) && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    close(fd);
    return unread == 0;
}

std::optional<int> TmuxTerminal::waitForExit(std::chrono::milliseconds timeout) {
    const std::string path = dir_ + "/status";
    const auto deadline = Clock::now() + timeout;
    while (!std::filesystem::exists(path)) {
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
    return std::atoi(readFile(path).c_str());
}

std::string TmuxTerminal::sttyAfter() {
    return readFile(dir_ + "/stty");
}

std::string TmuxTerminal::paneTty() {
    std::string tty = tmux({"display-message", "-p", "#{pane_tty}"});
    tty.erase(tty.find_last_not_of('\n') + 1);
    return tty;
}

// A hang-up that reaches the pane's shell while it records what the game left behind is trapped,
// so the shell goes on to its closing sleep with no terminal left to end it (also when the pane was
// closed and tmux is gone): that process, known by the mark its environment carries, is killed
// here.
void TmuxTerminal::endPaneShell() {
    if (panePid_ <= 0) return;
    const std::string environment = readFile("/proc/" + std::to_string(panePid_) + "/environ");
    const std::string mark = std::string(kPaneMark) + "=" + dir_ + '\0';
    if (environment.find(mark) != std::string::npos) kill(panePid_, SIGKILL);
}

pid_t TmuxTerminal::gamePid() {
    std::string shell = tmux({"display-message", "-p", "#{pane_pid}"});
    shell.erase(shell.find_last_not_of('\n') + 1);
    if (shell.empty()) return 0;
    const std::string children = readFile("/proc/" + shell + "/task/" + shell + "/children");
    const auto pid = static_cast<pid_t>(std::atoi(children.c_str()));
    // The shell's child may also be a command that runs after the game.
    const std::string commandLine = readFile("/proc/" + std::to_string(pid) + "/cmdline");
    return pid > 0 && commandLine.starts_with(kBinary + '\0') ? pid : 0;
}

std::string gameCommand(const std::vector<std::string>& args) {
    std::string command = quoted(kBinary);
    for (const std::string& arg : args) command += " " + quoted(arg);
    return command;
}

std::string from(const std::vector<std::string>& screen, std::size_t row, std::size_t column) {
    if (row >= screen.size() || column >= screen[row].size()) return "";
    return screen[row].substr(column);
}

}  // namespace pinfall::e2e
