// Text-mode reading over any byte source: the line-end and end-of-input
// rules of a text stream, with no I/O of its own.
#pragma once

#include <span>

/// Where a text_reader gets its bytes.
struct byte_source {
	/// The next byte, 0 to 255, or -1 at the end of the input or on an error.
	virtual int next() = 0;

protected:
	~byte_source() = default;
};

/// Text-mode reading: CR LF comes out as LF, a lone CR stays, and a 0x1A
/// byte ends the input. Reads from the source only as far as it must.
class text_reader {
public:
	explicit text_reader(byte_source &source) : source_(source) {}

	/// The next byte of text, or -1 once the input has ended.
	int get();

	/// Whether a byte was taken from the source but not delivered: the look-
	/// ahead after a CR, or the 0x1A that ended the input.
	bool holds_unread() const { return unread_; }

private:
	byte_source &source_;
	int pending_ = -1; // the byte seen after a lone CR
	bool ended_ = false;
	bool unread_ = false;
};

/// Reads one line into `buf` as fgets does: stops after a LF (stored), when
/// buf.size() - 1 bytes are stored, or at the end of the input; always NUL-
/// terminates. Returns the number of bytes stored.
int read_line(text_reader &reader, std::span<char> buf);
