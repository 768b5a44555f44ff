// A game opens no socket: a seccomp filter, set in the child before exec, refuses socket() and
// io_uring_setup (which could make one) with EACCES, whatever the address family, so that a game
// reaches no network, no Unix socket of another program and nothing the file barrier's TCP rules
// would not cover (UDP, older kernels).
#pragma once

namespace pinfall::server {

// Whether this kernel filters system calls (seccomp filters) on this architecture.
bool socketFilterAvailable();

// In the child, after PR_SET_NO_NEW_PRIVS: only async-signal-safe calls; false when the kernel
// refused the filter.
bool enterSocketFilter();

}  // namespace pinfall::server
