#include "console.h"

#include "syscall-dos.h"

namespace {

constexpr unsigned short stdin_handle = 0, stdout_handle = 1;

} // namespace

// DOS has no broken pipes to ignore, and its console driver, not murv,
// decides whether the sequence moves the cursor.
void console_init() {}

void console_write_pieces(std::span<const std::string_view> pieces)
{
	for (std::string_view piece : pieces) {
		const char *data = piece.data();
		size_t size = piece.size();
		while (size > 0) {
			auto chunk = static_cast<unsigned short>(size > 0x8000 ? 0x8000 : size);
			int n = dos::write(stdout_handle, data, chunk);
			if (n <= 0)
				return;
			data += n;
			size -= static_cast<size_t>(n);
		}
	}
}

// DOSBox's console, and one with an ANSI driver loaded, interpret the
// sequence.
bool console_move_cursor(std::string_view)
{
	return false;
}

const std::string_view console_line_end = "\r\n";

input_kind console_input_kind()
{
	long info = dos::device_info(stdin_handle);
	if (info < 0 || !(info & dos::is_device) || !(info & dos::is_console_input))
		return input_kind::bytes;
	// DOS line input: the person edits the line, and Enter hands it over.
	return input_kind::line;
}

size_t console_read(std::span<char> buf)
{
	auto n = static_cast<unsigned short>(buf.size() > 0x8000 ? 0x8000 : buf.size());
	int got = dos::read(stdin_handle, buf.data(), n);
	return got > 0 ? static_cast<size_t>(got) : 0;
}

void console_unread_byte()
{
	long info = dos::device_info(stdin_handle);
	if (info >= 0 && !(info & dos::is_device))
		dos::seek_back_one(stdin_handle);
}
