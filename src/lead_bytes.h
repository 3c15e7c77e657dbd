// The lead bytes of a double-byte code page: a byte in one of their ranges
// and the byte after it are one character. Pure: the sources of the ranges
// (the locale, the console, DOS) are the console halves'.
#pragma once

#include <span>

/// A range of byte values, both ends included.
struct byte_range {
	unsigned char first, last;
};

/// A code page's lead-byte ranges; none in a single-byte code page or UTF-8.
using lead_bytes = std::span<const byte_range>;

/// Whether `c` starts a two-byte character.
constexpr bool is_lead(lead_bytes leads, unsigned char c)
{
	for (byte_range r : leads)
		if (c >= r.first && c <= r.last)
			return true;
	return false;
}
