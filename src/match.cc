// The matcher: the first answer equal to the reply, ASCII letters folded
// and double-byte characters compared exactly.

#include "match.h"

int match_reply(const char *reply, int length, std::span<const char *const> options,
		lead_bytes leads)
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
		while (j < length && option[j] != '\0') {
			auto r = static_cast<unsigned char>(reply[j]);
			auto o = static_cast<unsigned char>(option[j]);
			// A trail byte may lie among the ASCII letters, and is no letter:
			// a lead byte and the one after it must both be the same.
			bool pair = is_lead(leads, r) || is_lead(leads, o);
			if (pair ? r != o : fold_upper(r) != fold_upper(o))
				break;
			j++;
			if (pair && j < length) {
				if (reply[j] != option[j])
					break;
				j++;
			}
		}
		if (j == length && option[j] == '\0')
			return static_cast<int>(k) + 1;
	}
	return 0;
}
