// Reading the reply: one line of standard input by the text rules, taken
// as each kind of input allows, consuming nothing a later reader needs.
// Portable: it reaches the system only through console.h.
#pragma once

/// The reply buffer: ten bytes of text and the terminator.
constexpr int reply_limit = 11;

/// Reads one line of standard input into `reply`, as fgets would from a
/// text stream: stops after a line feed (stored), after ten bytes, or at
/// the end of the input; always NUL-terminates. Returns the number of bytes
/// stored, 0 when the input ended or failed first.
int read_reply(char (&reply)[reply_limit]);
