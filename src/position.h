// The cursor position argument read as a terminal reads it, for consoles
// that murv must move itself. Pure: no I/O, no platform.
#pragma once

#include <optional>
#include <string_view>

/// A cell of the screen, its row and column counted from 1.
struct cell {
	unsigned row, col;
};

/// The cell that a plain position names on a screen whose last cell is
/// `last` (each part at most 65535): digits, optionally `;` and digits,
/// either part possibly empty. As in a terminal, an empty or zero part
/// means 1 and a part past the screen's edge means the edge. Nothing for
/// any other text, which only a terminal can interpret.
std::optional<cell> parse_position(std::string_view text, cell last);
