// The run's steps from the reply to the status, over the fake console:
// what of the line read is compared, and when the lead bytes are asked for.

#include "main.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "exact_buffers.h"
#include "fake_console.h"

namespace {

using namespace std::literals;

TEST(reply_status, table)
{
	// Shift_JIS's lead bytes, which the console gives only when asked for
	// them: 83 61 is one character, not 83 and a letter that folds.
	const byte_range shift_jis[] = {{0x81, 0x9f}, {0xe0, 0xfc}};
	struct {
		std::string_view input;
		std::vector<const char *> answers;
		int want;
	} cases[] = {
		// Nothing read: no answer, not even the empty one.
		{"", {"", "Y"}, 0},
		// An empty line names the empty answer.
		{"\n", {"Y", ""}, 2},
		{"n\nnext\n", {"Y", "N"}, 2},
		// The last byte goes whatever it is: here the input's last, not a
		// line end.
		{"yes", {"YES", "YE"}, 2},
		// The text ends at a NUL, and its last byte goes.
		{"ab\0c\n"sv, {"AB", "ABC", "A"}, 3},
		{"a\0bc\n"sv, {"A", ""}, 2},
		// Ten bytes read, nine compared.
		{"abcdefghijkl\n", {"ABCDEFGHIJ", "ABCDEFGHI"}, 2},
		// A byte above ASCII: the lead bytes are asked for, and pair it
		// with the letter after it.
		{"\x83\x61\n", {"\x83\x41", "\x83\x61"}, 2},
		{"\x83\x41\n", {"\x83\x61", "\x83\x41"}, 2},
		{"a\x83\x61\n", {"A\x83\x41", "A\x83\x61"}, 2},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.input));
		exact_buffers heap;
		fake_stdin = {heap.bytes(c.input), input_kind::bytes};
		fake_leads = heap.copy(lead_bytes(shift_jis));
		EXPECT_EQ(reply_status(heap.c_strings(c.answers), nullptr), c.want);
	}
}

} // namespace
