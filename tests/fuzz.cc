// Drives the text-mode reader and the matcher as the command does, and holds
// the result against a plain statement of the rules.
//
// An input is: one byte N, then N bytes of standard input, then the options
// separated by NUL bytes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "match.h"
#include "string_source.h"
#include "text_reader.h"

namespace {

// The line as the rules define it, how many input bytes it takes, and
// whether one more byte must be looked at (a 0x1A, or the byte after a CR
// that the limit leaves as the last one taken).
struct expected_line {
	std::string text;
	size_t taken = 0;
	bool looked_past = false;
};

expected_line expect_line(std::string_view in)
{
	expected_line e;
	while (e.text.size() < 10 && e.taken < in.size()) {
		char c = in[e.taken];
		if (c == '\x1a') {
			e.looked_past = true;
			break;
		}
		if (c == '\r' && e.taken + 1 < in.size() && in[e.taken + 1] == '\n') {
			e.text += '\n';
			e.taken += 2;
			break;
		}
		e.text += c;
		e.taken++;
		if (c == '\n')
			break;
		if (c == '\r' && e.text.size() == 10 && e.taken < in.size())
			e.looked_past = true;
	}
	return e;
}

bool same_folded(std::string_view a, std::string_view b)
{
	if (a.size() != b.size())
		return false;
	for (size_t i = 0; i < a.size(); i++) {
		auto up = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
		if (up(a[i]) != up(b[i]))
			return false;
	}
	return true;
}

void check(bool ok)
{
	if (!ok)
		abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size == 0)
		return 0;
	std::string_view all(reinterpret_cast<const char *>(data), size);
	size_t n = std::min<size_t>(data[0], size - 1);
	std::string_view input = all.substr(1, n), rest = all.substr(1 + n);

	std::vector<std::string> option_text;
	for (size_t start = 0; !rest.empty();) {
		size_t end = rest.find('\0', start);
		option_text.emplace_back(rest.substr(start, end - start));
		if (end == std::string_view::npos)
			break;
		start = end + 1;
	}
	std::vector<const char *> options;
	for (const std::string &o : option_text)
		options.push_back(o.c_str());

	// The command's steps 4 to 7.
	string_source source(input);
	text_reader reader(source);
	char reply[11];
	int taken = read_line(reader, reply);
	int status = 0;
	int length = -1;
	if (taken > 0) {
		length = static_cast<int>(std::strlen(reply)) - 1;
		status = match_reply(reply, length, options);
	}

	expected_line e = expect_line(input);
	check(std::string_view(reply, taken) == e.text);
	check(source.consumed == e.taken + e.looked_past);
	check(reader.holds_unread() == e.looked_past);
	check(length <= 9);

	std::string want_reply = e.text.substr(0, std::strlen(e.text.c_str()));
	bool answered = !e.text.empty() && !want_reply.empty();
	if (answered)
		want_reply.pop_back();
	int first = 0;
	for (size_t k = 0; answered && k < options.size() && k < 255 && first == 0; k++)
		if (same_folded(want_reply, option_text[k]))
			first = static_cast<int>(k) + 1;
	check(status == first);
	check(status >= 0 && static_cast<size_t>(status) <= std::min<size_t>(options.size(), 255));
	return 0;
}
