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

/// The lead bytes of GBK, GB18030, Big5 and UHC: the upper half but FF.
/// GB18030's four-byte characters are two such pairs.
inline constexpr byte_range high_half_leads[] = {{0x81, 0xfe}};

/// Whether `c` starts a two-byte character.
// Inline and from the last range back: the shape that compiles smallest in
// murv.com's real mode, where every 32-bit operand costs a byte.
[[gnu::always_inline]] constexpr bool is_lead(lead_bytes leads, unsigned char c)
{
	for (size_t k = leads.size(); k > 0; k--)
		if (c >= leads[k - 1].first && c <= leads[k - 1].last)
			return true;
	return false;
}
