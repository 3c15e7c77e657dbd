// The console seam: everything murv needs from the system it runs on, with
// one implementation per family (POSIX, Windows, DOS). The run, the reader
// and the matcher see nothing else of the system.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "lead_bytes.h"

/// Sets up standard output for the run: a broken pipe or a full file must
/// not end the process.
void console_init();

/// The most pieces one write takes.
constexpr size_t console_max_pieces = 8;

/// Writes the pieces to standard output as they are, in one write where the
/// system allows, waiting while the output takes no more. Failures are
/// ignored.
void console_write_pieces(std::span<const std::string_view> pieces);

/// console_write_pieces with the piece limit checked at compile time.
template <size_t n> void console_write(const std::string_view (&pieces)[n])
{
	static_assert(n <= console_max_pieces, "more pieces than one write takes");
	console_write_pieces(pieces);
}

/// The line end of text on standard output: CR LF on DOS and Windows.
extern const std::string_view console_line_end;

/// Moves the cursor to `position` itself where standard output is a console
/// that would not interpret the positioning sequence, and returns true.
/// Otherwise moves nothing and returns false: the caller then writes the
/// sequence.
bool console_move_cursor(std::string_view position);

/// Asks standard output to interpret the positioning sequence, where it is
/// a console that must be asked (Windows 10's). The console mode it changes
/// is put back when the run ends, and on Ctrl-C and Ctrl-Break.
void console_enable_sequences();

/// How standard input hands over what it holds.
enum class input_kind {
	bytes, // a file, pipe or device: read byte by byte, nothing over-read
	line,  // a terminal or console that hands over one typed line per read
	keys,  // a terminal or console that hands over keys as they come
};

input_kind console_input_kind();

/// Reads up to `buf.size()` bytes of standard input, of the kind
/// console_input_kind gave, waiting for them when none are there yet.
/// Returns the number read, 0 at the end of the input or on an error.
size_t console_read(input_kind kind, std::span<char> buf);

/// Reads one typed line whole, as the console hands it over, into a buffer
/// of the longest line that this family's console hands over, so that the
/// rest of an over-long line goes with it; keeps as much of its start as
/// `head` holds. Returns the number of bytes kept, 0 at the end of the
/// input or on an error.
size_t console_read_line(std::span<char> head);

/// console_read_line's work, over a half's buffer of its longest line.
template <size_t n> size_t console_read_line_into(char (&line)[n], std::span<char> head)
{
	size_t got = console_read(input_kind::line, line), kept = 0;
	// To the line feed that ends a typed line, byte by byte: a plain copy of
	// a size unknown here would be a call to memcpy.
	while (kept < got && kept < head.size()) {
		head[kept] = line[kept];
		if (line[kept++] == '\n')
			break;
	}
	return kept;
}

/// Puts the last byte read back where standard input is seekable; on a pipe
/// or a terminal it stays consumed.
void console_unread_byte();

/// The lead bytes of the code page that replies and answers meet in: the
/// locale's, which `environment` (murv_main's third parameter) names, the
/// console's or DOS's; none where it has no double-byte characters. Looked
/// up only when `needed`, else none, or where they cost nothing to give
/// (DOS, whose start code fetched them) the same; either way an ASCII reply
/// matches alike.
lead_bytes console_lead_bytes(const char *const *environment, bool needed);
