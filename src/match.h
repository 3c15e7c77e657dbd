// Which answer a reply names: the matcher, a pure function of bytes and
// the code page's lead bytes, with no I/O.
#pragma once

#include <span>

#include "lead_bytes.h"

/// The highest status a caller can see: only the low eight bits of an exit
/// status survive, so answers past this position never match.
constexpr int max_status = 255;

/// `c` with an ASCII lower-case letter turned into upper case; every other
/// byte, 0x80 to 0xFF included, unchanged.
constexpr unsigned char fold_upper(unsigned char c)
{
	return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

/// Whether any of the `length` bytes of `reply` is 0x80 or above. Every code
/// page's lead bytes are, and fold_upper changes none of them, so a reply
/// without one matches the same whatever the lead bytes.
constexpr bool needs_lead_bytes(const char *reply, int length)
{
	for (int j = 0; j < length; j++)
		if (static_cast<unsigned char>(reply[j]) >= 0x80)
			return true;
	return false;
}

/// The 1-based position of the first answer equal to the `length` bytes of
/// `reply` under ASCII case folding, or 0 when none is. A character of two
/// bytes, a lead byte of `leads` and the byte after it, taken in pairs from
/// the start, compares exactly, as does a lead byte with nothing after it.
/// A negative length matches nothing.
int match_reply(const char *reply, int length, std::span<const char *const> answers,
		lead_bytes leads);
