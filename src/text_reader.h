// Text-mode reading over any byte source: the line-end and end-of-input
// rules of a text stream, with no I/O of its own.
#pragma once

#include <concepts>
#include <cstddef>
#include <span>
#include <utility>

/// Where a text_reader gets its bytes: `next()` gives the next byte, 0 to
/// 255, or -1 at the end of the input or on an error.
template <class source>
concept byte_source = std::same_as<decltype(std::declval<source &>().next()), int>;

/// Text-mode reading: CR LF comes out as LF, a lone CR stays, and a 0x1A
/// byte ends the input. Reads from the source only as far as it must.
template <byte_source source> class text_reader {
public:
	explicit text_reader(source &from) : source_(from) {}

	/// The next byte of text, or -1 once the input has ended.
	int get();

	/// Whether a byte was taken from the source but not delivered: the look-
	/// ahead after a CR, or the 0x1A that ended the input.
	bool holds_unread() const { return unread_; }

private:
	source &source_;
	int pending_ = -1; // the byte seen after a lone CR
	bool ended_ = false;
	bool unread_ = false;
};

template <byte_source source> int text_reader<source>::get()
{
	if (ended_)
		return -1;
	int c = pending_;
	if (c >= 0) {
		pending_ = -1;
		unread_ = false;
	} else {
		c = source_.next();
	}
	if (c == 0x1a)
		unread_ = true;
	if (c < 0 || c == 0x1a) {
		ended_ = true;
		return -1;
	}
	if (c != '\r')
		return c;

	int after = source_.next();
	if (after == '\n')
		return '\n';
	if (after < 0 || after == 0x1a) {
		ended_ = true;
		unread_ = after == 0x1a;
	} else {
		pending_ = after;
		unread_ = true;
	}
	return '\r';
}

/// Reads one line into `buf` as fgets does: stops after a LF (stored), when
/// buf.size() - 1 bytes are stored, or at the end of the input; then
/// NUL-terminates, but for an empty `buf`, which gets nothing and reads
/// nothing. Returns the number of bytes stored.
template <byte_source source> int read_line(text_reader<source> &reader, std::span<char> buf)
{
	if (buf.empty())
		return 0;
	int n = 0;
	while (static_cast<size_t>(n) + 1 < buf.size()) {
		int c = reader.get();
		if (c < 0)
			break;
		buf[n++] = static_cast<char>(c);
		if (c == '\n')
			break;
	}
	buf[n] = '\0';
	return n;
}
