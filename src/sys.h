// The few POSIX calls the console makes, one function per call, with the
// same meaning on every system: sys-kernel.cc makes them as Linux system
// calls with no C library, sys-libc.cc through the C library. Nothing here
// decides anything; the rules are console-posix.cc's.
#pragma once

#include <cstddef>

namespace sys {

/// What a failed call gives back, whatever the system's error numbers are.
enum : long {
	failed = -1,
	interrupted = -2, // by a signal: try again
	would_block = -3, // a non-blocking descriptor that is not ready
};

/// What poll waits for, and what it finds.
enum class event { readable, writable };
enum : long { ready = 1, hung_up = 0 };

struct iovec {
	const void *base;
	size_t len;
};

enum class terminal { none, canonical, keys };

long read(int fd, void *buf, size_t n);
long writev(int fd, const iovec *iov, int count);
/// Waits with no time-out until `fd` is ready for `what`; gives ready, or
/// hung_up when it never will be (a hang-up, an error), or a failure.
long poll(int fd, event what);
/// Moves `fd`'s offset one byte back; fails on what cannot seek.
long seek_back_one(int fd);
/// Whether `fd` is a terminal, and whether it hands over whole lines.
terminal terminal_mode(int fd);
/// The broken pipe (SIGPIPE) and file size limit (SIGXFSZ) signals, blocked
/// in one call, so that the writes they would stop fail instead. A blocked
/// signal stays pending, interrupts no call and ends with the process, which
/// starts no other program that would inherit the mask.
void block_write_signals();

} // namespace sys
