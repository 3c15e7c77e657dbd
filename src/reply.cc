// Reading the reply from standard input: which kind of input is read how,
// the end of a typed line, and what is given back or drained, so that
// nothing past the reply is lost to a later reader and nothing of it is
// left over for one.

#include "reply.h"

#include "console.h"
#include "text_reader.h"

namespace {

// Standard input for the reader. A typed line comes in one read, so that the
// rest of an over-long line goes with it while lines typed ahead stay queued;
// anything else comes byte by byte, so that nothing past the reply is taken.
class stdin_source {
public:
	explicit stdin_source(input_kind kind) : kind_(kind) {}

	int next()
	{
		if (pos_ == len_ && !fill())
			return -1;
		char c = buf_[pos_++];
		// Keys come as typed, and Enter may come as a lone CR: it ends the
		// line, and a LF after it belongs to what comes next.
		if (kind_ == input_kind::keys && c == '\r')
			c = '\n';
		return static_cast<unsigned char>(c);
	}

private:
	// The next bytes into the buffer; false when there are none. Out of line:
	// the reader takes a byte in four places, and each would otherwise have
	// its own copy of the reads.
	[[gnu::noinline]] bool fill()
	{
		if (ended_)
			return false;
		len_ = kind_ == input_kind::line ? console_read_line(buf_)
						 : console_read(kind_, {buf_, 1});
		pos_ = 0;
		ended_ = len_ == 0 || kind_ == input_kind::line;
		return len_ != 0;
	}

	// The buffer last, so that the other members lie within a byte's
	// offset: shorter code in real mode.
	size_t pos_ = 0, len_ = 0;
	input_kind kind_;
	bool ended_ = false;
	// As much of a line as the reader takes: ten bytes of text and the byte
	// after a CR among them, to tell a CR LF from a lone CR.
	char buf_[reply_line_size];
};

} // namespace

int read_reply(char (&reply)[reply_line_size])
{
	input_kind kind = console_input_kind();
	stdin_source input(kind);
	text_reader reader(input);
	int taken = read_line(reader, reply);
	bool cut_short = taken == reply_line_size - 1 && reply[taken - 1] != '\n';
	if (kind == input_kind::keys && cut_short) {
		// The rest of a line typed key by key would otherwise reach the
		// shell as a command, or the next call as its answer.
		int c;
		do
			c = reader.get();
		while (c >= 0 && c != '\n');
	} else if (kind == input_kind::bytes && reader.holds_unread()) {
		console_unread_byte();
	}
	return taken;
}
