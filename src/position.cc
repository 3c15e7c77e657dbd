// The plain cursor position, parsed for the consoles that murv moves itself.

#include "position.h"

namespace {

bool is_digit(char c)
{
	return c >= '0' && c <= '9';
}

// Takes the digits at the front of `text` as a number of 1 to `last`.
// Digits past the edge change nothing, so no string of them overflows.
unsigned take_part(std::string_view &text, unsigned last)
{
	unsigned n = 0;
	for (; !text.empty() && is_digit(text.front()); text.remove_prefix(1))
		if (n <= last)
			n = n * 10 + static_cast<unsigned>(text.front() - '0');
	if (n == 0)
		return 1;
	return n < last ? n : last;
}

} // namespace

std::optional<cell> parse_position(std::string_view text, cell last)
{
	cell at;
	at.row = take_part(text, last.row);
	at.col = 1;
	if (!text.empty() && text.front() == ';') {
		text.remove_prefix(1);
		at.col = take_part(text, last.col);
	}
	if (!text.empty())
		return std::nullopt;
	return at;
}
