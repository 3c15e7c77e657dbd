#include "console.h"

#include <algorithm>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/uio.h>
#include <termios.h>
#include <unistd.h>

void console_init()
{
	// A write to a pipe nobody reads then fails with EPIPE, which is ignored
	// like any other write failure.
	signal(SIGPIPE, SIG_IGN);
}

void console_write_pieces(std::span<const std::string_view> pieces)
{
	iovec iov[console_max_pieces];
	int count = 0;
	for (std::string_view piece : pieces.first(std::min(pieces.size(), console_max_pieces)))
		if (!piece.empty())
			iov[count++] = {const_cast<char *>(piece.data()), piece.size()};

	iovec *first = iov;
	while (count > 0) {
		ssize_t n = writev(STDOUT_FILENO, first, count);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return;
		// A short write: skip what went out and send the rest.
		while (count > 0 && static_cast<size_t>(n) >= first->iov_len) {
			n -= static_cast<ssize_t>(first->iov_len);
			first++;
			count--;
		}
		if (count > 0) {
			first->iov_base = static_cast<char *>(first->iov_base) + n;
			first->iov_len -= static_cast<size_t>(n);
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
	termios t;
	if (tcgetattr(STDIN_FILENO, &t) != 0)
		return input_kind::bytes;
	return t.c_lflag & ICANON ? input_kind::line : input_kind::keys;
}

size_t console_read(std::span<char> buf)
{
	for (;;) {
		ssize_t n = read(STDIN_FILENO, buf.data(), buf.size());
		if (n >= 0)
			return static_cast<size_t>(n);
		if (errno == EINTR)
			continue;
		// A non-blocking input has nothing yet: wait for it rather than take
		// a person's silence for an empty answer.
		if (errno == EAGAIN || errno == EWOULDBLOCK) {
			pollfd p = {STDIN_FILENO, POLLIN, 0};
			if (poll(&p, 1, -1) >= 0 || errno == EINTR)
				continue;
		}
		return 0;
	}
}

void console_unread_byte()
{
	lseek(STDIN_FILENO, -1, SEEK_CUR);
}
