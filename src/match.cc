// The matcher: the first answer equal to the reply, ASCII letters folded
// and double-byte characters compared exactly.

#include "match.h"

int match_reply(const char *reply, int length, std::span<const char *const> answers,
		lead_bytes leads)
{
	if (length < 0)
		return 0;
	if (answers.size() > max_status)
		answers = answers.first(max_status);

	for (size_t k = 0; k < answers.size(); k++) {
		// Compare at most length + 1 bytes, so that a long answer costs no
		// more than a short one.
		const char *answer = answers[k];
		int j = 0;
		// A trail byte may lie among the ASCII letters, and is no letter: a
		// lead byte and the one after it compare exactly, and so does a
		// letter against a lead byte.
		bool trail = false;
		while (j < length && answer[j] != '\0') {
			auto r = static_cast<unsigned char>(reply[j]);
			auto a = static_cast<unsigned char>(answer[j]);
			bool lead = !trail && is_lead(leads, r);
			if (r != a &&
			    (trail || lead || fold_upper(r) != fold_upper(a) || is_lead(leads, a)))
				break;
			trail = lead;
			j++;
		}
		if (j == length && answer[j] == '\0')
			return static_cast<int>(k) + 1;
	}
	return 0;
}
