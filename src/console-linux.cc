#include "console.h"

#include <algorithm>

#include "syscall-linux.h"

void console_init()
{
	// A write to a pipe nobody reads then fails with EPIPE, which is ignored
	// like any other write failure.
	const sys::kernel_sigaction ignore = {1 /* SIG_IGN */, 0, 0, 0};
	sys::rt_sigaction(sys::sigpipe, &ignore);
}

void console_write_pieces(std::span<const std::string_view> pieces)
{
	sys::iovec iov[console_max_pieces];
	int count = 0;
	for (std::string_view piece : pieces.first(std::min(pieces.size(), console_max_pieces)))
		if (!piece.empty())
			iov[count++] = {piece.data(), piece.size()};

	sys::iovec *first = iov;
	while (count > 0) {
		long n = sys::writev(1, first, count);
		if (n == -sys::eintr)
			continue;
		if (n <= 0)
			return;
		// A short write: skip what went out and send the rest.
		while (count > 0 && static_cast<size_t>(n) >= first->len) {
			n -= static_cast<long>(first->len);
			first++;
			count--;
		}
		if (count > 0) {
			first->base = static_cast<const char *>(first->base) + n;
			first->len -= static_cast<size_t>(n);
		}
	}
}

// A terminal always interprets the sequence.
bool console_move_cursor(std::string_view)
{
	return false;
}

const std::string_view console_line_end = "\n";

input_kind console_input_kind()
{
	sys::kernel_termios t;
	if (sys::ioctl(0, sys::tcgets, &t) != 0)
		return input_kind::bytes;
	return t.lflag & sys::icanon ? input_kind::line : input_kind::keys;
}

size_t console_read(std::span<char> buf)
{
	for (;;) {
		long n = sys::read(0, buf.data(), buf.size());
		if (n >= 0)
			return static_cast<size_t>(n);
		if (n == -sys::eintr)
			continue;
		// A non-blocking input has nothing yet: wait for it rather than take
		// a person's silence for an empty answer.
		if (n == -sys::eagain) {
			sys::pollfd p = {0, sys::pollin, 0};
			long r = sys::poll(&p);
			if (r >= 0 || r == -sys::eintr)
				continue;
		}
		return 0;
	}
}

void console_unread_byte()
{
	sys::lseek(0, -1, 1 /* SEEK_CUR */);
}
