// The matcher: the first answer equal to the reply, ASCII letters folded.

#include "match.h"

int match_reply(const char *reply, int length, std::span<const char *const> options)
{
	if (length < 0)
		return 0;
	if (options.size() > max_status)
		options = options.first(max_status);

	for (size_t k = 0; k < options.size(); k++) {
		// Compare at most length + 1 bytes, so that a long option costs no
		// more than a short one.
		const char *option = options[k];
		int j = 0;
		while (j < length && option[j] != '\0' &&
		       fold_upper(reply[j]) == fold_upper(option[j]))
			j++;
		if (j == length && option[j] == '\0')
			return static_cast<int>(k) + 1;
	}
	return 0;
}
