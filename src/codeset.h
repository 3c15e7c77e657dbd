// The double-byte code page of a POSIX locale, as the environment names it.
// Pure: no setlocale, no I/O.
#pragma once

#include "lead_bytes.h"

/// The lead bytes of the codeset of the locale that `environment` (an
/// environ-style array, ended by a null pointer) selects for characters:
/// the first non-empty of LC_ALL, LC_CTYPE and LANG, its codeset the text
/// after a '.' before any '@', compared by its letters and digits in any
/// case, as glibc compares codesets; a name without one has the codeset
/// glibc gives it. None for a codeset without double-byte characters, no
/// locale, or no environment (a null pointer).
lead_bytes codeset_lead_bytes(const char *const *environment);
