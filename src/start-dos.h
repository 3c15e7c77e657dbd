// What murv.com's start code hands on: DOS's lead bytes, fetched once,
// before the command tail is split, for the tail and the replies both.
#pragma once

#include "lead_bytes.h"

/// The lead bytes of DOS's code page; none where DOS has no table.
extern lead_bytes dos_lead_bytes;
