#pragma once

#include <span>
#include <string_view>

#include "text_reader.h"

/// Sets up standard output for the run: a broken pipe must not end the
/// process, and a console must interpret escape sequences. Whatever it
/// changes is put back when the process ends.
void console_init();

/// Writes up to eight pieces to standard output as they are, in one write
/// where the system allows. Failures are ignored.
void console_write(std::span<const std::string_view> pieces);

/// Writes text to standard output with each "\n" as the platform's line end.
void console_write_text(std::string_view text);

/// Standard input, one byte per read, so that nothing past a taken byte is
/// consumed.
struct console_input final : byte_source {
	int next() override;
};

/// Puts the last byte read back where standard input is seekable; on a pipe
/// or a terminal it stays consumed.
void console_unread_byte();

/// Whether standard input is a terminal.
bool console_input_is_terminal();
