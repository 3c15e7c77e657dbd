// The Windows console half: standard output and input through the console
// API, the cursor moved directly where the position is plain.

#include "console-win32.h"
#include "console.h"

#include <atomic>
#include <iterator>

#include <windows.h>

#include "position.h"

namespace {

HANDLE output;
DWORD saved_mode;

// Where the change of the console mode stands. Ctrl-C and Ctrl-Break run
// their handler on a thread of its own, at any moment: it waits out a
// change under way, so that the mode it puts back is never changed after.
enum class mode_change { none, under_way, made };
std::atomic<mode_change> change{mode_change::none};

// Ctrl-C and Ctrl-Break end the process once this returns, so the console
// mode is put back first. 32-bit Windows starts the thread with the stack
// aligned to 4 bytes, not the 16 that gcc assumes: it aligns it again, as
// start_c does.
[[gnu::force_align_arg_pointer]] BOOL WINAPI on_break(DWORD)
{
	console_restore_mode();
	return FALSE;
}

void write_all(const char *data, size_t size)
{
	while (size > 0) {
		DWORD chunk = size > 65536 ? 65536 : static_cast<DWORD>(size), written = 0;
		if (!WriteFile(output, data, chunk, &written, nullptr) || written == 0)
			return;
		data += written;
		size -= written;
	}
}

} // namespace

void console_init()
{
	output = GetStdHandle(STD_OUTPUT_HANDLE);
}

void console_write_pieces(std::span<const std::string_view> pieces)
{
	for (std::string_view piece : pieces)
		write_all(piece.data(), piece.size());
}

// A plain position moves the cursor as a terminal would: within the visible
// window, counted from 1 and clamped to it. That needs no console mode, and
// works on the consoles that show escape sequences as text.
bool console_move_cursor(std::string_view position)
{
	CONSOLE_SCREEN_BUFFER_INFO info;
	if (GetConsoleScreenBufferInfo(output, &info)) {
		const SMALL_RECT &window = info.srWindow;
		cell last = {static_cast<unsigned>(window.Bottom - window.Top + 1),
			     static_cast<unsigned>(window.Right - window.Left + 1)};
		if (auto at = parse_position(position, last)) {
			COORD to = {static_cast<SHORT>(window.Left + at->col - 1),
				    static_cast<SHORT>(window.Top + at->row - 1)};
			return SetConsoleCursorPosition(output, to);
		}
	}
	return false;
}

// Asks the console to interpret escape sequences, until the run ends.
// Where it refuses (before Windows 10), the bytes are written all the same.
void console_enable_sequences()
{
	DWORD mode;
	if (GetConsoleMode(output, &mode) && !(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
		saved_mode = mode;
		SetConsoleCtrlHandler(on_break, TRUE);
		change.store(mode_change::under_way, std::memory_order_release);
		bool made = SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
		change.store(made ? mode_change::made : mode_change::none,
			     std::memory_order_release);
	}
}

void console_restore_mode()
{
	mode_change now;
	while ((now = change.load(std::memory_order_acquire)) == mode_change::under_way)
		continue;
	if (now == mode_change::made)
		SetConsoleMode(output, saved_mode);
}

const std::string_view console_line_end = "\r\n";

input_kind console_input_kind()
{
	DWORD mode;
	if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode))
		return input_kind::bytes;
	return mode & ENABLE_LINE_INPUT ? input_kind::line : input_kind::keys;
}

size_t console_read(input_kind, std::span<char> buf)
{
	DWORD n = 0;
	if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buf.data(), static_cast<DWORD>(buf.size()),
		      &n, nullptr))
		return 0;
	return n;
}

// A console in line mode hands over no more of a line than the read asks
// for, and keeps the rest for the next: a line of a terminal's 4096 bytes.
size_t console_read_line(std::span<char> head)
{
	char line[4096];
	return console_read_line_into(line, head);
}

void console_unread_byte()
{
	HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
	if (GetFileType(input) == FILE_TYPE_DISK) {
		LARGE_INTEGER back;
		back.QuadPart = -1;
		SetFilePointerEx(input, back, nullptr, FILE_CURRENT);
	}
}

unsigned reply_code_page()
{
	UINT cp = GetConsoleCP();
	return cp != 0 ? cp : GetOEMCP();
}

// The ranges GetCPInfo gives, in pairs ended by two 0s; none for a code
// page it does not know. It gives none for GB18030 (54936), whose bytes
// pair as GBK's do.
lead_bytes console_lead_bytes(const char *const *, bool needed)
{
	constexpr UINT gb18030 = 54936;
	if (!needed)
		return {};
	static byte_range ranges[MAX_LEADBYTES / 2];
	UINT cp = reply_code_page();
	if (cp == gb18030)
		return high_half_leads;
	CPINFO info;
	if (!GetCPInfo(cp, &info))
		return {};
	size_t n = 0;
	while (n < std::size(ranges) && info.LeadByte[2 * n] != 0) {
		ranges[n] = {info.LeadByte[2 * n], info.LeadByte[2 * n + 1]};
		n++;
	}
	return {ranges, n};
}
