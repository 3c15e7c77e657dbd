// Linux system calls without a C library: each architecture's call numbers
// and calling convention, and the kernel's own constants and layouts, here
// and nowhere else. Used by sys-kernel.cc, the start code and the benchmark.
#pragma once

#include <cstddef>

namespace sys::kernel {

// The same on every Linux architecture: the poll entry and its two events,
// and the seek from the current offset.
struct pollfd {
	int fd;
	short events, revents;
};
constexpr short pollin = 1, pollout = 4;
constexpr long seek_cur = 1;

#if defined(__x86_64__) || defined(__aarch64__) || (defined(__riscv) && __riscv_xlen == 64)
// x86_64 and the generic table of arm64 and riscv64 agree on these; others
// (mips, powerpc, sparc, alpha) differ in some, and would bring their own.

// Errors come back as -errno.
constexpr long eintr = 4, eagain = 11;
// A signal set is a word, signal n its bit n - 1.
using sigset = unsigned long;
constexpr int sigpipe = 13, sigxfsz = 25;
constexpr long sig_block = 0;
constexpr long tcgets = 0x5401;
constexpr unsigned int icanon = 2;

// The kernel's termios; only the local modes are looked at.
struct termios {
	unsigned int iflag, oflag, cflag, lflag;
	unsigned char line, cc[19];
};
#endif

#if defined(__x86_64__)
enum number : long {
	nr_read = 0,
	nr_poll = 7,
	nr_lseek = 8,
	nr_rt_sigprocmask = 14,
	nr_ioctl = 16,
	nr_writev = 20,
	nr_exit_group = 231,
};

inline long call(long n, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
	register long r10 asm("r10") = d, r8 asm("r8") = e;
	long ret;
	asm volatile("syscall"
		     : "=a"(ret)
		     : "a"(n), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8)
		     : "rcx", "r11", "memory");
	return ret;
}

// Waits with no time-out for `p->events`.
inline long poll(pollfd *p)
{
	return call(nr_poll, reinterpret_cast<long>(p), 1, -1);
}
#elif defined(__aarch64__) || (defined(__riscv) && __riscv_xlen == 64)
// The generic numbers, which both use.
enum number : long {
	nr_ioctl = 29,
	nr_lseek = 62,
	nr_read = 63,
	nr_writev = 66,
	nr_ppoll = 73,
	nr_exit_group = 94,
	nr_rt_sigprocmask = 135,
};

#if defined(__aarch64__)
inline long call(long n, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
	register long x8 asm("x8") = n, x0 asm("x0") = a, x1 asm("x1") = b, x2 asm("x2") = c,
			 x3 asm("x3") = d, x4 asm("x4") = e;
	asm volatile("svc 0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4) : "memory");
	return x0;
}
#else
inline long call(long n, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
	register long a7 asm("a7") = n, a0 asm("a0") = a, a1 asm("a1") = b, a2 asm("a2") = c,
			 a3 asm("a3") = d, a4 asm("a4") = e;
	asm volatile("ecall" : "+r"(a0) : "r"(a7), "r"(a1), "r"(a2), "r"(a3), "r"(a4) : "memory");
	return a0;
}
#endif

// Waits with no time-out for `p->events`; the generic table has only ppoll.
inline long poll(pollfd *p)
{
	return call(nr_ppoll, reinterpret_cast<long>(p), 1, 0, 0, sizeof(sigset));
}
#else
#error "no system call table for this architecture: configure with -DMURV_LIBC=ON"
#endif

[[noreturn]] inline void exit_group(int status)
{
	for (;;)
		call(nr_exit_group, status);
}

} // namespace sys::kernel
