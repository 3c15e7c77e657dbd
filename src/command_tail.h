// Splits a command line that the system hands over as one string (DOS's
// command tail, Windows' command line) into arguments, by one rule for both.
// Pure: no I/O.
#pragma once

#include <span>
#include <string_view>

#include "lead_bytes.h"

/// Splits `tail` into `args`, ended by a null pointer, with the strings in
/// `storage` (tail.size() + 1 bytes hold any tail). Blanks and tabs
/// separate; double quotes group and are removed, and inside a quoted run
/// two double quotes give one literal quote; before a double quote, 2n
/// backslashes give n and the quote groups, 2n+1 give n and a literal
/// quote; other backslashes are literal. A lead byte of `leads` and the
/// byte after it are one character, copied as they are, so that a trail
/// byte is never taken for a quote, a backslash or a blank. Returns the
/// number stored; what does not fit is left out.
int split_command_tail(std::string_view tail, std::span<char> storage, std::span<char *> args,
		       lead_bytes leads);
