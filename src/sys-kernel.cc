// The POSIX calls of sys.h as Linux system calls, for the build with no C
// library: -errno comes back from the kernel and is mapped here.

#include "sys.h"

#include "sys-kernel.h"

namespace sys {

namespace {

long result(long r)
{
	if (r >= 0)
		return r;
	if (r == -kernel::eintr)
		return interrupted;
	if (r == -kernel::eagain)
		return would_block;
	return failed;
}

} // namespace

long read(int fd, void *buf, size_t n)
{
	return result(kernel::call(kernel::nr_read, fd, reinterpret_cast<long>(buf),
				   static_cast<long>(n)));
}

// Passed to writev as they are: the kernel's iovec is a pointer and then a
// length, each a word.
static_assert(sizeof(iovec) == 2 * sizeof(long) && offsetof(iovec, base) == 0 &&
	      offsetof(iovec, len) == sizeof(long) && sizeof(iovec::len) == sizeof(long));

long writev(int fd, const iovec *iov, int count)
{
	return result(kernel::call(kernel::nr_writev, fd, reinterpret_cast<long>(iov), count));
}

long poll(int fd, event what)
{
	kernel::pollfd p = {fd, what == event::readable ? kernel::pollin : kernel::pollout, 0};
	long r = result(kernel::poll(&p));
	if (r < 0)
		return r;
	return p.revents & p.events ? ready : hung_up;
}

long seek_back_one(int fd)
{
	return result(kernel::call(kernel::nr_lseek, fd, -1, kernel::seek_cur));
}

terminal terminal_mode(int fd)
{
	kernel::termios t;
	if (kernel::call(kernel::nr_ioctl, fd, kernel::tcgets, reinterpret_cast<long>(&t)) != 0)
		return terminal::none;
	return t.lflag & kernel::icanon ? terminal::canonical : terminal::keys;
}

void block_write_signals()
{
	// The set is built in a register and stored on the stack, a page in use.
	kernel::sigset set = 1ul << (kernel::sigpipe - 1) | 1ul << (kernel::sigxfsz - 1);
	kernel::call(kernel::nr_rt_sigprocmask, kernel::sig_block, reinterpret_cast<long>(&set), 0,
		     sizeof set);
}

} // namespace sys
