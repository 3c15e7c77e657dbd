// A console over a string, for the unit tests and the fuzz target: the
// reply reading runs on it as the command runs on the system's console.
#pragma once

#include <cstddef>
#include <string_view>

#include "console.h"

/// Standard input while a test runs: its bytes, its kind, how far it has
/// been read, and whether a byte was given back. A `bytes` input is a
/// seekable file; a `line` input hands over one line per read, as a
/// canonical terminal does; a `keys` input hands over what is asked for.
struct fake_input {
	std::string_view bytes;
	input_kind kind = input_kind::bytes;
	size_t pos = 0;
	bool unread = false;
};

extern fake_input fake_stdin;

/// The lead bytes console_lead_bytes gives when they are needed; none
/// otherwise, as the POSIX console gives.
extern lead_bytes fake_leads;
