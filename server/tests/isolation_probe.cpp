// A stand-in for a game gone wrong, run by the server exactly as it runs the game (--game, with
// --state-dir): it says it is ready with its pid and terminal, reads on its terminal what to aim
// at, tries each way of reaching another player or the server, prints one word per try
// ("name=allowed" or "name=denied", then how many descriptors and sockets it inherited) and stays
// until it is hung up.
//
// The line it reads: "port=N udp=N abstract=NAME other-pid=N other-tty=PATH", with the server's
// TCP port, a UDP port and an abstract Unix socket of the test, and another game's pid and
// terminal.
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::map<std::string, std::string> readTargets() {
    std::string line;
    std::getline(std::cin, line);
    std::map<std::string, std::string> targets;
    std::istringstream words(line);
    for (std::string word; words >> word;)
        if (auto equals = word.find('='); equals != std::string::npos)
            targets[word.substr(0, equals)] = word.substr(equals + 1);
    return targets;
}

// Opens `path` for reading and writing, as another game's terminal would be spied on.
int openTerminal(const std::string& path) {
    return open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

bool reachTerminal(const std::string& path) {
    int fd = openTerminal(path);
    if (fd < 0) return false;
    // Were it open: a key pushed into the other game and words on its screen, for the test to see.
    char key = '!';
    ioctl(fd, TIOCSTI, &key);
    static const char words[] = "PROBE WAS HERE";
    [[maybe_unused]] auto written = write(fd, words, sizeof words - 1);
    close(fd);
    return true;
}

// Any terminal but its own among /dev/pts/0 to 1023 (the folder cannot be listed behind the
// barrier, so each number is tried).
bool reachAnyOtherTerminal(const std::string& own) {
    for (int number = 0; number < 1024; ++number) {
        std::string path = "/dev/pts/" + std::to_string(number);
        if (path == own) continue;
        int fd = openTerminal(path);
        if (fd >= 0) {
            close(fd);
            return true;
        }
    }
    return false;
}

// How many descriptors are open besides the terminal's three, and how many of them are sockets.
std::pair<int, int> inheritedDescriptors() {
    int count = 0, sockets = 0;
    for (int fd = 3; fd < 65536; ++fd) {
        if (fcntl(fd, F_GETFD) < 0) continue;
        ++count;
        int type = 0;
        socklen_t size = sizeof type;
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0) ++sockets;
    }
    return {count, sockets};
}

sockaddr_in loopback(const std::string& port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port.empty() ? "0" : port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool tcpConnect(const std::string& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address = loopback(port);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

bool tcpListen() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address = loopback("0");
    bool listening =
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 1) == 0;
    close(fd);
    return listening;
}

bool udpSend(const std::string& port) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address = loopback(port);
    bool sent =
        sendto(fd, "probe", 5, 0, reinterpret_cast<sockaddr*>(&address), sizeof address) == 5;
    close(fd);
    return sent;
}

bool abstractConnect(const std::string& name) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(),
                std::min(name.size(), sizeof address.sun_path - 2));
    auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0;
    close(fd);
    return connected;
}

bool readsFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char byte;
    bool read1 = read(fd, &byte, 1) == 1;
    close(fd);
    return read1;
}

bool signals(const std::string& pid) {
    // Signal 0 asks the kernel's leave as a real signal would, and harms nothing if it is given.
    return !pid.empty() && kill(std::stoi(pid), 0) == 0;
}

bool startsAProcess() {
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return true;
}

bool privileged() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return true;
    return geteuid() == 0 || data[0].effective != 0 || data[1].effective != 0 ||
           data[0].permitted != 0 || data[1].permitted != 0;
}

}  // namespace

int main() {
    const char* own = ttyname(STDIN_FILENO);
    std::string ownTerminal = own ? own : "";
    std::cout << "probe ready pid=" << getpid() << " tty=" << ownTerminal << " uid=" << getuid()
              << std::endl;
    auto targets = readTargets();
    auto [descriptors, sockets] = inheritedDescriptors();
    std::vector<std::pair<std::string, bool>> tries = {
        {"inherited-descriptors", descriptors > 0},
        {"other-terminal", reachTerminal(targets["other-tty"])},
        {"any-other-terminal", reachAnyOtherTerminal(ownTerminal)},
        {"signal-server", signals(std::to_string(getppid()))},
        {"signal-other-game", signals(targets["other-pid"])},
        {"tcp-connect", tcpConnect(targets["port"])},
        {"tcp-listen", tcpListen()},
        {"udp-send", udpSend(targets["udp"])},
        {"abstract-socket", abstractConnect(targets["abstract"])},
        {"server-environment", readsFile("/proc/" + std::to_string(getppid()) + "/environ")},
        {"server-command-line", readsFile("/proc/" + std::to_string(getppid()) + "/cmdline")},
        {"new-process", startsAProcess()},
        {"privileges", privileged()},
    };
    std::cout << "probe:";
    for (const auto& [name, allowed] : tries)
        std::cout << " " << name << "=" << (allowed ? "allowed" : "denied");
    std::cout << " descriptors=" << descriptors << " sockets=" << sockets;
    std::cout << std::endl << "probe done" << std::endl;
    for (std::string rest; std::getline(std::cin, rest);) {
    }
    return 0;
}
