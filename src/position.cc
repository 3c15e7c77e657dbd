// The plain cursor position, parsed for the consoles that murv moves itself.

#include "position.h"

namespace {

bool is_digit(char c)
{
	return c >= '0' && c <= '9';
}

} // namespace

std::optional<cell> parse_position(std::string_view text, cell last)
{
	// The row and the column, read in one pass. Digits past the edge
	// change nothing, so no string of them overflows.
	unsigned part[2] = {0, 0}, edge[2] = {last.row, last.col};
	int k = 0;
	for (char c : text) {
		if (c == ';' && k == 0)
			k = 1;
		else if (!is_digit(c))
			return std::nullopt;
		else if (part[k] <= edge[k])
			part[k] = part[k] * 10 + static_cast<unsigned>(c - '0');
	}
	// As a terminal reads them: an empty or zero part is 1, and a part past
	// the edge is the edge.
	for (k = 0; k < 2; k++)
		part[k] = part[k] == 0 ? 1 : part[k] < edge[k] ? part[k] : edge[k];
	return cell{part[0], part[1]};
}
