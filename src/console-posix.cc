// The console on POSIX systems: standard input and output as descriptors 0
// and 1, reached through sys.h. Every rule of theirs (a short write goes
// on, a signal interrupts nothing, a descriptor not ready is waited for) is
// written here once, for both ways of making the calls.

#include "console.h"

#include "codeset.h"
#include "sys.h"

namespace {

constexpr int stdin_fd = 0, stdout_fd = 1;

// Waits until `fd` is ready for `what`; false when it never will be.
bool wait_for(int fd, sys::event what)
{
	for (;;) {
		long r = sys::poll(fd, what);
		if (r != sys::interrupted)
			return r == sys::ready;
	}
}

} // namespace

void console_init()
{
	// A write to a pipe nobody reads, or past a file size limit, then fails,
	// and the failure is ignored like any other.
	sys::block_write_signals();
}

void console_write_pieces(std::span<const std::string_view> pieces)
{
	sys::iovec iov[console_max_pieces];
	int count = 0;
	for (std::string_view piece : pieces)
		if (!piece.empty() && count < static_cast<int>(console_max_pieces))
			iov[count++] = {piece.data(), piece.size()};

	sys::iovec *first = iov;
	while (count > 0) {
		long n = sys::writev(stdout_fd, first, count);
		if (n == sys::interrupted)
			continue;
		// An output shared with a program that made it non-blocking: wait
		// until it takes more, rather than drop the rest.
		if (n == sys::would_block && wait_for(stdout_fd, sys::event::writable))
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

const std::string_view console_line_end = "\n";

// A terminal always interprets the sequence, and needs no asking.
bool console_move_cursor(std::string_view)
{
	return false;
}

void console_enable_sequences() {}

input_kind console_input_kind()
{
	switch (sys::terminal_mode(stdin_fd)) {
	case sys::terminal::canonical:
		return input_kind::line;
	case sys::terminal::keys:
		return input_kind::keys;
	case sys::terminal::none:
		break;
	}
	return input_kind::bytes;
}

size_t console_read(input_kind kind, std::span<char> buf)
{
	bool waited = false;
	for (;;) {
		long n = sys::read(stdin_fd, buf.data(), buf.size());
		if (n > 0)
			return static_cast<size_t>(n);
		if (n == sys::interrupted)
			continue;
		// Nothing there yet, from a non-blocking input or from a terminal
		// that hands over keys with no minimum count: wait for a person's
		// answer rather than take their silence for an empty one. Once the
		// terminal has said it is ready, nothing means it has ended.
		bool nothing_yet =
			n == sys::would_block || (n == 0 && !waited && kind == input_kind::keys);
		if (!nothing_yet || !wait_for(stdin_fd, sys::event::readable))
			return 0;
		waited = n == 0;
	}
}

// A Linux terminal's longest line, its line feed among its 4096 bytes. In a
// frame of its own, on this path alone, so that a reply from a file or a
// pipe takes no stack page that the process has not touched.
[[gnu::noinline]] size_t console_read_line(std::span<char> head)
{
	char line[4096];
	return console_read_line_into(line, head);
}

void console_unread_byte()
{
	sys::seek_back_one(stdin_fd);
}

lead_bytes console_lead_bytes(const char *const *environment, bool needed)
{
	return needed ? codeset_lead_bytes(environment) : lead_bytes{};
}
