// Drives the command's steps from the reply to the status, over a fake
// console, and holds the result against a plain statement of the rules.
//
// An input is: one byte K, then two bytes that are the first and last lead
// byte (none when the first is above the last), then N = K & 0x7f bytes of
// standard input (a seekable file, or keys from a terminal when K & 0x80),
// then the answers separated by NUL bytes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "exact_buffers.h"
#include "fake_console.h"
#include "main.h"
#include "reply.h"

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

// The characters of `s`: a byte from `first` to `last` and the byte after
// it, if any, are one; every other byte is one.
std::vector<std::string_view> characters(std::string_view s, unsigned first, unsigned last)
{
	std::vector<std::string_view> out;
	for (size_t i = 0; i < s.size();) {
		auto c = static_cast<unsigned char>(s[i]);
		size_t n = c >= first && c <= last && i + 1 < s.size() ? 2 : 1;
		out.push_back(s.substr(i, n));
		i += n;
	}
	return out;
}

// Equal as texts: the same characters, where only a one-byte character that
// is not a lead byte folds, and only from a to z.
bool same_text(std::string_view a, std::string_view b, unsigned first, unsigned last)
{
	if (a.size() != b.size())
		return false;
	auto x = characters(a, first, last), y = characters(b, first, last);
	if (x.size() != y.size())
		return false;
	auto up = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
	auto lead = [&](unsigned char c) { return c >= first && c <= last; };
	for (size_t i = 0; i < x.size(); i++) {
		bool plain =
			x[i].size() == 1 && y[i].size() == 1 && !lead(x[i][0]) && !lead(y[i][0]);
		if (plain ? up(x[i][0]) != up(y[i][0]) : x[i] != y[i])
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
	if (size < 3)
		return 0;
	std::string_view all(reinterpret_cast<const char *>(data), size);
	bool keys = data[0] & 0x80;
	unsigned lead_first = data[1], lead_last = data[2];
	size_t n = std::min<size_t>(data[0] & 0x7f, size - 3);
	std::string_view input = all.substr(3, n), rest = all.substr(3 + n);
	const byte_range leads[] = {{data[1], data[2]}};

	std::vector<std::string> answer_text;
	for (size_t start = 0; !rest.empty();) {
		size_t end = rest.find('\0', start);
		answer_text.emplace_back(rest.substr(start, end - start));
		if (end == std::string_view::npos)
			break;
		start = end + 1;
	}
	std::vector<const char *> answers;
	for (const std::string &o : answer_text)
		answers.push_back(o.c_str());

	// The command's steps 4 to 7 on exact copies of what it is given, and
	// the reply they read, read again by itself from the same input.
	exact_buffers heap;
	input_kind kind = keys ? input_kind::keys : input_kind::bytes;
	lead_bytes given = lead_first <= lead_last ? lead_bytes(leads) : lead_bytes();
	fake_leads = heap.copy(given);
	fake_stdin = {heap.bytes(input), kind};
	int status = reply_status(heap.c_strings(answers), nullptr);
	fake_input after_answer = fake_stdin;
	fake_stdin = {heap.bytes(input), kind};
	auto &reply = heap.object<char[reply_line_size]>();
	int taken = read_reply(reply);

	// Keys end a line at a CR as at a LF, and an over-long line is drained
	// through its end; nothing is given back to a terminal.
	std::string as_typed(input);
	if (keys)
		std::replace(as_typed.begin(), as_typed.end(), '\r', '\n');
	expected_line e = expect_line(as_typed);
	size_t consumed = e.taken;
	if (keys) {
		consumed += e.looked_past;
		bool ended = e.looked_past && as_typed[consumed - 1] == '\x1a';
		if (e.text.size() == 10 && e.text.back() != '\n' && !ended)
			while (consumed < input.size()) {
				char c = as_typed[consumed++];
				if (c == '\n' || c == '\x1a')
					break;
			}
	}
	check(std::string_view(reply, taken) == e.text);
	check(std::strlen(reply) < reply_line_size);
	for (const fake_input &after : {fake_stdin, after_answer}) {
		check(after.pos == consumed);
		check(after.unread == (!keys && e.looked_past));
	}

	std::string want_reply = e.text.substr(0, std::strlen(e.text.c_str()));
	bool answered = !e.text.empty() && !want_reply.empty();
	if (answered)
		want_reply.pop_back();
	// The console gives the lead bytes only to a reply with a byte above
	// ASCII, where every code page's lie; this input's may lie anywhere.
	bool above_ascii = std::any_of(want_reply.begin(), want_reply.end(), [](char c) {
		return static_cast<unsigned char>(c) >= 0x80;
	});
	unsigned first_lead = above_ascii ? lead_first : 1, last_lead = above_ascii ? lead_last : 0;
	int first = 0;
	for (size_t k = 0; answered && k < answers.size() && k < 255 && first == 0; k++)
		if (same_text(want_reply, answer_text[k], first_lead, last_lead))
			first = static_cast<int>(k) + 1;
	check(status == first);
	check(status >= 0 && static_cast<size_t>(status) <= std::min<size_t>(answers.size(), 255));
	return 0;
}
