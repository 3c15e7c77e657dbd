// The command-line splitter of murv.com and murv.exe, whose systems hand a
// program its arguments as one string: one rule for both.

#include "command_tail.h"

#include <cstddef>

namespace {

bool is_blank(char c)
{
	return c == ' ' || c == '\t';
}

} // namespace

int split_command_tail(std::string_view tail, std::span<char> storage, std::span<char *> args,
		       lead_bytes leads)
{
	const char *in = tail.data(), *const end = in + tail.size();
	// The last byte of storage, kept for a terminator.
	char *out = storage.data(), *const last = storage.empty() ? out : &storage.back();
	int n = 0;
	// Room for one more byte before the terminator.
	auto put = [&](char c) __attribute__((always_inline))
	{
		if (out < last)
			*out++ = c;
	};
	for (;;) {
		while (in != end && is_blank(*in))
			in++;
		if (in == end || static_cast<size_t>(n) + 1 >= args.size() || storage.empty() ||
		    out > last)
			break;
		args[n++] = out;
		bool quoted = false;
		while (in != end && (quoted || !is_blank(*in))) {
			char c = *in++;
			if (is_lead(leads, static_cast<unsigned char>(c)) && in != end) {
				// The trail byte, copied below as it is.
				put(c);
				c = *in++;
			} else if (c == '"') {
				// Inside quotes, "" is one literal quote and the run goes on.
				if (!quoted || in == end || *in != '"') {
					quoted = !quoted;
					continue;
				}
				in++;
			} else if (c == '\\') {
				size_t slashes = 1;
				while (in != end && *in == '\\') {
					slashes++;
					in++;
				}
				bool before_quote = in != end && *in == '"';
				for (size_t k = before_quote ? slashes / 2 : slashes; k > 0; k--)
					put('\\');
				// An even run leaves the quote to group; an odd one escapes it.
				if (!before_quote || slashes % 2 == 0)
					continue;
				c = *in++;
			}
			put(c);
		}
		*out++ = '\0';
	}
	if (static_cast<size_t>(n) < args.size())
		args[n] = nullptr;
	return n;
}
