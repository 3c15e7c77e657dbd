// What murv.com's start code hands on: DOS's lead bytes, fetched once,
// before the command tail is split, for the tail and the replies both.
#pragma once

#include "lead_bytes.h"

// Shift_JIS has two ranges and Johab three: eight is room to spare, and
// every range costs each byte of the tail and the reply a test.
extern byte_range dos_leads[8];
extern size_t dos_lead_count;

/// The lead bytes of DOS's code page; none where DOS has no table.
inline lead_bytes dos_lead_bytes()
{
	return {dos_leads, dos_lead_count};
}
