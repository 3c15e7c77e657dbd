// Reading the reply: one line of standard input by the text rules, taken
// as each kind of input allows, consuming nothing a later reader needs.
// Portable: it reaches the system only through console.h.
#pragma once

/// The buffer of the line the reply is taken from: ten bytes of text and
/// the terminator. The reply is at most nine of them.
constexpr int reply_line_size = 11;

/// Reads one line of standard input into `reply`, as fgets would from a
/// text stream: stops after a line feed (stored), after ten bytes, or at
/// the end of the input; always NUL-terminates. Returns the number of bytes
/// stored, 0 when the input ended or failed first.
int read_reply(char (&reply)[reply_line_size]);
