// The DOS half of the console seam, over int 21h, and the BIOS for the
// cursor where no driver would act on the positioning sequence.

#include "console.h"

#include "position.h"
#include "start-dos.h"
#include "syscall-dos.h"

namespace {

constexpr unsigned short stdin_handle = 0, stdout_handle = 1;

} // namespace

// DOS has no broken pipes to ignore.
void console_init() {}

// A DOS write takes all it is given unless the disk is full, when the rest
// cannot go either: one write per piece, and none after a short one.
void console_write_pieces(std::span<const std::string_view> pieces)
{
	for (std::string_view piece : pieces) {
		// Exact: nothing in the one segment is 64 KiB long.
		auto size = static_cast<unsigned short>(piece.size());
		if (size > 0 && dos::write(stdout_handle, piece.data(), size) != size)
			return;
	}
}

// DOS's own console driver prints the sequence as text unless ANSI.SYS is
// loaded, so on the console a plain position goes through the BIOS, which
// is what ANSI.SYS would do with it. Anything else is left to the sequence,
// and so to the driver, as is output to a file or another device.
bool console_move_cursor(std::string_view position)
{
	constexpr unsigned short console_output = dos::is_device | dos::is_console_output;
	if ((dos::device_info(stdout_handle) & console_output) != console_output)
		return false;
	dos::bios_screen screen = dos::screen();
	std::optional<cell> at = parse_position(position, {screen.rows, screen.columns});
	if (!at)
		return false;
	dos::move_cursor(screen.page, at->row, at->col);
	return true;
}

// A driver that interprets the sequence does so unasked.
void console_enable_sequences() {}

const std::string_view console_line_end = "\r\n";

input_kind console_input_kind()
{
	constexpr unsigned short console_input = dos::is_device | dos::is_console_input;
	// DOS line input: the person edits the line, and Enter hands it over.
	if ((dos::device_info(stdin_handle) & console_input) == console_input)
		return input_kind::line;
	return input_kind::bytes;
}

size_t console_read(input_kind, std::span<char> buf)
{
	return dos::read(stdin_handle, buf.data(), static_cast<unsigned short>(buf.size()));
}

// DOS's line input holds 128 bytes, the CR among them, and hands the line
// over with a LF after it.
size_t console_read_line(std::span<char> head)
{
	char line[128 + 1];
	return console_read_line_into(line, head);
}

// DOS keeps a position for every handle and leaves a device's unused, so
// the seek needs no test first: on a device it changes nothing.
void console_unread_byte()
{
	dos::seek_back_one(stdin_handle);
}

// The start code fetched them for the command tail: given whether needed
// or not, which costs nothing, and lets the compiler drop the test of the
// reply that would add tens of bytes to murv.com.
lead_bytes console_lead_bytes(const char *const *, bool)
{
	return dos_lead_bytes();
}
