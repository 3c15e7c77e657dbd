// The command's run: usage, cursor, reply, status, in the order the steps
// are numbered. Platform-free: the system is console.h's.

#include "main.h"

#include <cstring>
#include <string_view>

#include "console.h"
#include "match.h"
#include "reply.h"

namespace {

// The usage text, each line followed by the platform's line end, in one
// write.
void write_usage()
{
	const std::string_view &end = console_line_end;
	const std::string_view usage_text[] = {
		"Usage: ",
		end,
		"murv row;col str1 str2 str3 ... ",
		end,
		"where  row;col - the cursor position.",
		end,
		"Entering of strn gives errorlevel n, in any other case - errorlevel 0.",
		end,
	};
	console_write(usage_text);
}

} // namespace

int murv_main(int argc, char **argv, char **envp)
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
		console_enable_sequences();
		const std::string_view sequence[] = {"\x1b[", argv[1], "f"};
		console_write(sequence);
	}

	// 3. A position alone: nothing to read.
	if (argc == 2)
		return 0;

	// 4 to 7. The answer the reply names is the status.
	return reply_status({argv + 2, static_cast<size_t>(argc - 2)}, envp);
}

int reply_status(std::span<const char *const> answers, const char *const *environment)
{
	// 4. Read one line, consuming nothing past it.
	char reply[reply_line_size];
	int taken = read_reply(reply);

	// 5. Nothing taken: no answer.
	if (taken == 0)
		return 0;

	// 6. Drop the last byte of the text before any NUL.
	int length = static_cast<int>(std::strlen(reply)) - 1;

	// 7. The matched answer's position is the status, compared in the code
	// page the reply was typed in; its lead bytes matter only to a reply
	// with a byte above ASCII, and are looked up only for one.
	lead_bytes leads = console_lead_bytes(environment, needs_lead_bytes(reply, length));
	return match_reply(reply, length, answers, leads);
}
