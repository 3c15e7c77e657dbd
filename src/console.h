#pragma once

#include <cstddef>
#include <span>
#include <string_view>

/// Sets up standard output for the run: a broken pipe must not end the
/// process, and a console must interpret escape sequences. Whatever it
/// changes is put back when the process ends.
void console_init();

/// Writes up to eight pieces to standard output as they are, in one write
/// where the system allows. Failures are ignored.
void console_write(std::span<const std::string_view> pieces);

/// The line end of text on standard output: CR LF on DOS and Windows.
extern const std::string_view console_line_end;

/// How standard input hands over what it holds.
enum class input_kind {
	bytes, // a file, pipe or device: read byte by byte, nothing over-read
	line,  // a terminal or console that hands over one typed line per read
	keys,  // a terminal that hands over keys as they come
};

input_kind console_input_kind();

/// Reads up to `buf.size()` bytes of standard input, waiting for them when
/// none are there yet. Returns the number read, 0 at the end of the input
/// or on an error.
size_t console_read(std::span<char> buf);

/// Puts the last byte read back where standard input is seekable; on a pipe
/// or a terminal it stays consumed.
void console_unread_byte();
