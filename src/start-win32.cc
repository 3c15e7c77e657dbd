// The entry of murv.exe, with no C runtime: the command line as Windows
// holds it (UTF-16), split by the rule murv.com splits its tail by, its
// arguments converted to the code page that replies come in; then the run's
// status to ExitProcess. No heap: every buffer is sized for the longest
// command line.

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <span>

#include "command_tail.h"
#include "console-win32.h"
#include "main.h"

namespace {

// The longest command line Windows passes to a process, in UTF-16 units.
constexpr size_t line_limit = 32767;
// Every argument but the last takes at least one unit and a blank.
constexpr size_t arg_limit = line_limit / 2 + 1;

// The tail in a form the splitter reads: ASCII as itself and every other
// UTF-16 unit as three bytes from 0x80 up, so that blanks, quotes and
// backslashes are seen only where they were typed and the rest is copied
// whole.
char tail[3 * line_limit + 1];
char split[sizeof tail + 1];
// The program's name, the arguments and the null pointer.
char *args[1 + arg_limit + 1];
// One argument's UTF-16 units at a time.
wchar_t units[line_limit];
// Each argument in the code page: four bytes a unit hold it in any code
// page but the stateful ones, where one that does not fit is unholdable.
char converted[4 * line_limit + arg_limit];

// What stands for an argument that the code page cannot hold: longer than
// any reply, so that no reply matches it.
char unholdable[] = "(not in the console code page)";

// The program name ends at the first blank or tab outside double quotes;
// quotes only group, and backslashes are plain, as in the C runtime.
const wchar_t *skip_program_name(const wchar_t *p)
{
	bool quoted = false;
	for (; *p && (quoted || (*p != L' ' && *p != L'\t')); p++)
		if (*p == L'"')
			quoted = !quoted;
	return p;
}

size_t encode_tail(const wchar_t *p)
{
	size_t n = 0;
	for (size_t units = 0; p[units] && units < line_limit; units++) {
		unsigned u = p[units];
		if (u < 0x80) {
			tail[n++] = static_cast<char>(u);
		} else {
			tail[n++] = static_cast<char>(0xe0 | u >> 12);
			tail[n++] = static_cast<char>(0x80 | (u >> 6 & 0x3f));
			tail[n++] = static_cast<char>(0x80 | (u & 0x3f));
		}
	}
	return n;
}

// The UTF-16 units of one split argument, at the front of `units`; the
// splitter never parts the three bytes of a unit.
std::span<const wchar_t> decode_arg(const char *s, std::span<wchar_t> units)
{
	size_t n = 0;
	for (; *s; s++) {
		auto b = static_cast<unsigned char>(*s);
		if (b < 0x80) {
			units[n++] = b;
		} else {
			units[n++] = static_cast<wchar_t>((b & 0x0f) << 12 | (s[1] & 0x3f) << 6 |
							  (s[2] & 0x3f));
			s += 2;
		}
	}
	return units.first(n);
}

// Whether `bytes` read back in code page `cp` as `text`.
bool reads_back(std::span<const char> bytes, std::span<const wchar_t> text, UINT cp)
{
	static wchar_t read_back[line_limit];
	int n = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), read_back,
				    static_cast<int>(line_limit));
	return static_cast<size_t>(n) == text.size() &&
	       std::ranges::equal(text, std::span(read_back, text.size()));
}

// `text` in code page `cp` at the front of `out`, a byte left for the
// terminator: the number of bytes, 0 where the code page takes none of it.
int encode(std::span<const wchar_t> text, UINT cp, DWORD flags, std::span<char> out)
{
	if (text.empty())
		return 0;
	return WideCharToMultiByte(cp, flags, text.data(), static_cast<int>(text.size()),
				   out.data(), static_cast<int>(out.size()) - 1, nullptr, nullptr);
}

// The `len` bytes at the front of `out` terminated, and `out` moved past.
char *keep(std::span<char> &out, int len)
{
	char *at = out.data();
	at[len] = '\0';
	out = out.subspan(static_cast<size_t>(len) + 1);
	return at;
}

// The position in code page `cp`, stored at the front of `out`: as the code
// page gives it, for the terminal. First, it has all the room.
char *convert_position(std::span<const wchar_t> text, UINT cp, std::span<char> &out)
{
	int len = encode(text, cp, 0, out);
	// A code page that takes none of the position, which the system cannot
	// convert to: US-ASCII's bytes instead, every other character '?', as a
	// code page writes one it lacks, rather than no position at all.
	constexpr UINT us_ascii = 20127;
	if (!text.empty() && len == 0)
		len = encode(text, us_ascii, WC_NO_BEST_FIT_CHARS, out);
	return keep(out, len);
}

// An answer in code page `cp`, stored at the front of `out`. It is held only
// when its bytes read back as the same text: a best-fit letter or the
// default character would otherwise let a reply match what was never
// typed.
char *convert_answer(std::span<const wchar_t> text, UINT cp, std::span<char> &out)
{
	// A stateful code page may have taken more than its four bytes a unit;
	// with no room left the call would only count.
	if (out.size() < 2)
		return unholdable;
	int len = encode(text, cp, 0, out);
	if (!text.empty() && (len == 0 || !reads_back(out.first(len), text, cp)))
		return unholdable;
	return keep(out, len);
}

} // namespace

// The entry point, by this name on every architecture (32-bit Windows would
// otherwise give it a leading underscore). 32-bit Windows calls it with the
// stack aligned to 4 bytes, not the 16 that gcc assumes: it aligns it
// again. It never returns, so the convention it is called by is no matter.
extern "C" [[noreturn]] __attribute__((force_align_arg_pointer)) void start_c() asm("start_c");

extern "C" void start_c()
{
	args[0] = const_cast<char *>("murv");
	// The tail holds UTF-16 units, not code-page bytes: no lead bytes.
	size_t size = encode_tail(skip_program_name(GetCommandLineW()));
	int argc = 1 + split_command_tail({tail, size}, split, std::span(args).subspan(1), {});

	UINT cp = reply_code_page();
	std::span<char> out = converted;
	for (int i = 1; i < argc; i++) {
		std::span<const wchar_t> text = decode_arg(args[i], units);
		args[i] = i == 1 ? convert_position(text, cp, out) : convert_answer(text, cp, out);
	}

	int status = murv_main(argc, args);
	console_restore_mode();
	ExitProcess(static_cast<UINT>(status));
}
