#pragma once

#include <span>
#include <string_view>

/// Splits a DOS command tail into `args`, ended by a null pointer, with the
/// strings in `storage` (tail.size() + 1 bytes hold any tail). Blanks and
/// tabs separate; double quotes group and are removed; before a double
/// quote, 2n backslashes give n and the quote groups, 2n+1 give n and a
/// literal quote; other backslashes are literal. Returns the number stored;
/// what does not fit is left out.
int split_command_tail(std::string_view tail, std::span<char> storage, std::span<char *> args);
