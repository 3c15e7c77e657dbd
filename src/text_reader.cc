// The text-mode reader: CR LF folding, the 0x1A end, fgets' line.

#include "text_reader.h"

int text_reader::get()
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

int read_line(text_reader &reader, std::span<char> buf)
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
