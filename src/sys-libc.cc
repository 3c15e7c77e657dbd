// The POSIX calls of sys.h through the C library, for every system but
// Linux on the architectures that sys-kernel.h knows, and for the
// sanitizer, valgrind and fuzz builds.

// A 64-bit off_t on 32-bit systems too, so that giving a byte back far into
// a file is one seek that cannot overflow; before any header sees it.
#define _FILE_OFFSET_BITS 64

#include "sys.h"

#include <cstddef>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/uio.h>
#include <termios.h>
#include <unistd.h>

namespace sys {

namespace {

long result(long r)
{
	if (r >= 0)
		return r;
	if (errno == EINTR)
		return interrupted;
	if (errno == EAGAIN || errno == EWOULDBLOCK)
		return would_block;
	return failed;
}

} // namespace

long read(int fd, void *buf, size_t n)
{
	return result(::read(fd, buf, n));
}

// Passed to writev as they are: the same two members in the same order.
static_assert(sizeof(iovec) == sizeof(::iovec) &&
	      offsetof(iovec, base) == offsetof(::iovec, iov_base) &&
	      offsetof(iovec, len) == offsetof(::iovec, iov_len));

long writev(int fd, const iovec *iov, int count)
{
	return result(::writev(fd, reinterpret_cast<const ::iovec *>(iov), count));
}

long poll(int fd, event what)
{
	pollfd p = {fd, static_cast<short>(what == event::readable ? POLLIN : POLLOUT), 0};
	long r = result(::poll(&p, 1, -1));
	if (r < 0)
		return r;
	return p.revents & p.events ? ready : hung_up;
}

static_assert(sizeof(off_t) == 8);

long seek_back_one(int fd)
{
	return result(lseek(fd, -1, SEEK_CUR));
}

terminal terminal_mode(int fd)
{
	termios t;
	if (tcgetattr(fd, &t) != 0)
		return terminal::none;
	return t.c_lflag & ICANON ? terminal::canonical : terminal::keys;
}

void block_write_signals()
{
	sigset_t set;
	sigemptyset(&set);
	sigaddset(&set, SIGPIPE);
	sigaddset(&set, SIGXFSZ);
	sigprocmask(SIG_BLOCK, &set, nullptr);
}

} // namespace sys
