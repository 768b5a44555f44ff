// The seccomp filter of every game and viewer: socket() and io_uring_setup refused, anything else
// allowed. Written as a classic BPF program, so that no library is needed.
#include "socket_filter.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>

namespace pinfall::server {

namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArchitecture = 0;  // unknown here: no filter
#endif

// x32 calls on x86_64 carry this bit: they are refused whole, as the game makes none.
constexpr unsigned kX32Bit = 0x40000000;

constexpr sock_filter statement(unsigned short code, unsigned value) {
    return sock_filter{code, 0, 0, value};
}

// A conditional jump: `ifTrue` and `ifFalse` count the statements skipped.
constexpr sock_filter jump(unsigned short test, unsigned value, unsigned char ifTrue,
                           unsigned char ifFalse) {
    return sock_filter{static_cast<unsigned short>(BPF_JMP | test | BPF_K), ifTrue, ifFalse, value};
}

}  // namespace

bool socketFilterAvailable() {
    // PR_GET_SECCOMP fails with EINVAL where the kernel has no seccomp.
    return kArchitecture != 0 && prctl(PR_GET_SECCOMP, 0, 0, 0, 0) >= 0;
}

bool enterSocketFilter() {
    if (kArchitecture == 0) return false;
    constexpr unsigned kRefuse = SECCOMP_RET_ERRNO | EACCES;
    sock_filter program[] = {
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        jump(BPF_JEQ, kArchitecture, 1, 0),
        statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),  // a foreign architecture's call
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        jump(BPF_JGE, kX32Bit, 3, 0),
        jump(BPF_JEQ, SYS_socket, 2, 0),
        jump(BPF_JEQ, SYS_io_uring_setup, 1, 0),
        statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        statement(BPF_RET | BPF_K, kRefuse),
    };
    sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}

}  // namespace pinfall::server
