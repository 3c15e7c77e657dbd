#include <cstring>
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

int main(int argc, char **argv)
{
	console_init();

	// 1. No arguments: the usage text.
	if (argc < 2) {
		console_write_text(usage_text);
		return 0;
	}

	// 2. Move the cursor. One unbuffered write, so that a terminal has it
	// before the wait for the reply.
	const std::string_view sequence[] = {"\x1b[", argv[1], "f"};
	console_write(sequence);

	// 3. A position alone: nothing to read.
	if (argc == 2)
		return 0;

	// 4. Read one line, consuming nothing past it.
	console_input input;
	text_reader reader(input);
	char reply[reply_limit];
	int taken = read_line(reader, reply);
	bool cut_short = taken == reply_limit - 1 && reply[taken - 1] != '\n';
	if (cut_short && console_input_is_terminal()) {
		// The rest of a typed line would otherwise reach the shell as a
		// command, or the next call as its answer.
		int c;
		do
			c = reader.get();
		while (c >= 0 && c != '\n');
	} else if (reader.holds_unread()) {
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
