#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>

#include "console.h"
#include "match.h"
#include "text_reader.h"

constexpr std::string_view usage_text =
	"Usage: \n"
	"murv row;col str1 str2 str3 ... \n"
	"where  row;col - the cursor position.\n"
	"Entering of strn gives errorlevel n, in any other case - errorlevel 0.\n";

// The reply buffer holds at most ten bytes and the terminator.
constexpr int reply_limit = 11;

namespace {

// The usage text's lines without their line ends, split at compile time.
constexpr auto usage_lines = [] {
	std::array<std::string_view, std::ranges::count(usage_text, '\n')> lines;
	std::string_view rest = usage_text;
	for (std::string_view &line : lines) {
		line = rest.substr(0, rest.find('\n'));
		rest.remove_prefix(line.size() + 1);
	}
	return lines;
}();

// The usage text with the platform's line ends, in one write.
void write_usage()
{
	const std::string_view &end = console_line_end;
	const std::string_view pieces[] = {usage_lines[0], end, usage_lines[1], end,
					   usage_lines[2], end, usage_lines[3], end};
	static_assert(std::size(pieces) == 2 * usage_lines.size());
	console_write(pieces);
}

// Standard input for the reader. A typed line comes in one read, so that the
// rest of an over-long line goes with it while lines typed ahead stay queued;
// anything else comes byte by byte, so that nothing past the reply is taken.
class stdin_source final : public byte_source {
public:
	explicit stdin_source(bool whole_line) : whole_line_(whole_line) {}

	int next() override
	{
		if (pos_ == len_) {
			if (ended_)
				return -1;
			len_ = console_read({buf_, whole_line_ ? sizeof buf_ : 1});
			pos_ = 0;
			ended_ = len_ == 0 || whole_line_;
			if (len_ == 0)
				return -1;
		}
		return static_cast<unsigned char>(buf_[pos_++]);
	}

private:
	char buf_[4096]; // a Linux terminal's longest line
	size_t pos_ = 0, len_ = 0;
	bool whole_line_, ended_ = false;
};

} // namespace

int main(int argc, char **argv)
{
	console_init();

	// 1. No arguments: the usage text.
	if (argc < 2) {
		write_usage();
		return 0;
	}

	// 2. Move the cursor: with the positioning sequence, in one unbuffered
	// write so that a terminal has it before the wait for the reply, or
	// directly on a console that would not interpret it.
	if (!console_move_cursor(argv[1])) {
		const std::string_view sequence[] = {"\x1b[", argv[1], "f"};
		console_write(sequence);
	}

	// 3. A position alone: nothing to read.
	if (argc == 2)
		return 0;

	// 4. Read one line, consuming nothing past it.
	input_kind kind = console_input_kind();
	stdin_source input(kind == input_kind::line);
	text_reader reader(input);
	char reply[reply_limit];
	int taken = read_line(reader, reply);
	bool cut_short = taken == reply_limit - 1 && reply[taken - 1] != '\n';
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

	// 5. Nothing taken: no answer.
	if (taken == 0)
		return 0;

	// 6. Drop the last byte of the text before any NUL.
	int length = static_cast<int>(std::strlen(reply)) - 1;

	// 7. The matched option's position is the status.
	return match_reply(reply, length, {argv + 2, static_cast<size_t>(argc - 2)});
}
