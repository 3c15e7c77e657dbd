#pragma once

// The Linux system calls murv makes, without a C library: one function per
// call, with each architecture's numbers here and nowhere else.

#include <cstddef>

namespace sys {

// Errors come back as -errno.
constexpr long eintr = 4, eagain = 11;
constexpr int sigpipe = 13;
constexpr unsigned long tcgets = 0x5401;
constexpr unsigned int icanon = 2;
constexpr short pollin = 1;

struct iovec {
	const void *base;
	size_t len;
};

struct pollfd {
	int fd;
	short events, revents;
};

// The kernel's own layout, the same on both architectures.
struct kernel_sigaction {
	unsigned long handler, flags, restorer, mask;
};

// The kernel's termios; only the local modes are looked at.
struct kernel_termios {
	unsigned int iflag, oflag, cflag, lflag;
	unsigned char line, cc[19];
};

#if defined(__x86_64__)
enum number : long {
	nr_read = 0,
	nr_poll = 7,
	nr_lseek = 8,
	nr_rt_sigaction = 13,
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

// Waits with no time-out until `p->fd` can be read.
inline long poll(pollfd *p)
{
	return call(nr_poll, reinterpret_cast<long>(p), 1, -1);
}
#elif defined(__aarch64__)
enum number : long {
	nr_ioctl = 29,
	nr_lseek = 62,
	nr_read = 63,
	nr_writev = 66,
	nr_ppoll = 73,
	nr_exit_group = 94,
	nr_rt_sigaction = 134,
};

inline long call(long n, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
	register long x8 asm("x8") = n, x0 asm("x0") = a, x1 asm("x1") = b, x2 asm("x2") = c,
			 x3 asm("x3") = d, x4 asm("x4") = e;
	asm volatile("svc 0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4) : "memory");
	return x0;
}

// Waits with no time-out until `p->fd` can be read; arm64 has only ppoll.
inline long poll(pollfd *p)
{
	return call(nr_ppoll, reinterpret_cast<long>(p), 1, 0, 0, 8);
}
#else
#error "no system call table for this architecture: configure with -DMURV_LIBC=ON"
#endif

inline long read(int fd, void *buf, size_t n)
{
	return call(nr_read, fd, reinterpret_cast<long>(buf), static_cast<long>(n));
}

inline long writev(int fd, const iovec *iov, int count)
{
	return call(nr_writev, fd, reinterpret_cast<long>(iov), count);
}

inline long lseek(int fd, long offset, int whence)
{
	return call(nr_lseek, fd, offset, whence);
}

inline long ioctl(int fd, unsigned long request, void *arg)
{
	return call(nr_ioctl, fd, static_cast<long>(request), reinterpret_cast<long>(arg));
}

inline long rt_sigaction(int sig, const kernel_sigaction *act)
{
	return call(nr_rt_sigaction, sig, reinterpret_cast<long>(act), 0, sizeof act->mask);
}

[[noreturn]] inline void exit_group(int status)
{
	for (;;)
		call(nr_exit_group, status);
}

} // namespace sys
