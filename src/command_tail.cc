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
	size_t out = 0, i = 0;
	int n = 0;
	// Room for one more byte before the terminator.
	auto put = [&](char c) __attribute__((always_inline)) {
		if (out + 1 < storage.size())
			storage[out++] = c;
	};
	for (;;) {
		while (i < tail.size() && is_blank(tail[i]))
			i++;
		if (i == tail.size() || static_cast<size_t>(n) + 1 >= args.size() ||
		    out >= storage.size())
			break;
		args[n++] = &storage[out];
		bool quoted = false;
		while (i < tail.size() && (quoted || !is_blank(tail[i]))) {
			if (is_lead(leads, static_cast<unsigned char>(tail[i])) &&
			    i + 1 < tail.size()) {
				put(tail[i++]);
				put(tail[i++]);
				continue;
			}
			if (tail[i] == '"') {
				// Inside quotes, "" is one literal quote and the run goes on.
				if (quoted && i + 1 < tail.size() && tail[i + 1] == '"') {
					put('"');
					i += 2;
				} else {
					quoted = !quoted;
					i++;
				}
				continue;
			}
			size_t slashes = 0;
			while (i + slashes < tail.size() && tail[i + slashes] == '\\')
				slashes++;
			if (slashes == 0) {
				put(tail[i++]);
				continue;
			}
			bool before_quote = i + slashes < tail.size() && tail[i + slashes] == '"';
			for (size_t k = 0; k < (before_quote ? slashes / 2 : slashes); k++)
				put('\\');
			i += slashes;
			if (before_quote && slashes % 2 == 1) {
				put('"');
				i++;
			}
		}
		storage[out++] = '\0';
	}
	if (static_cast<size_t>(n) < args.size())
		args[n] = nullptr;
	return n;
}
