// The console of console.h over fake_stdin, writing nowhere.

#include "fake_console.h"

fake_input fake_stdin;
lead_bytes fake_leads;

void console_init() {}

void console_write_pieces(std::span<const std::string_view>) {}

const std::string_view console_line_end = "\n";

bool console_move_cursor(std::string_view)
{
	return false;
}

void console_enable_sequences() {}

input_kind console_input_kind()
{
	return fake_stdin.kind;
}

size_t console_read(input_kind, std::span<char> buf)
{
	std::string_view rest = fake_stdin.bytes.substr(fake_stdin.pos);
	if (size_t end = rest.find('\n'); fake_stdin.kind == input_kind::line && end != rest.npos)
		rest = rest.substr(0, end + 1);
	size_t n = rest.copy(buf.data(), buf.size());
	fake_stdin.pos += n;
	return n;
}

// As long a line as a Linux terminal's.
size_t console_read_line(std::span<char> head)
{
	char line[4096];
	return console_read_line_into(line, head);
}

void console_unread_byte()
{
	if (fake_stdin.kind == input_kind::bytes && fake_stdin.pos > 0) {
		fake_stdin.pos--;
		fake_stdin.unread = true;
	}
}

lead_bytes console_lead_bytes(const char *const *, bool needed)
{
	return needed ? fake_leads : lead_bytes{};
}
