// The matcher against a table of replies and answers.

#include "match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct match_case {
	const char *reply;
	int length;
	std::vector<const char *> options;
	int want;
};

TEST(match_reply, table)
{
	const match_case cases[] = {
		{"n", 1, {"Y", "N"}, 2},
		{"YES", 3, {"yes", "YES"}, 1},
		{"ye", 2, {"yes"}, 0},
		{"yes", 3, {"ye"}, 0},
		{"", 0, {"a", ""}, 2},
		{"", -1, {"", "a"}, 0},
		{"\xe9", 1, {"\xc9"}, 0},
		{"\xe9", 1, {"\xe9"}, 1},
		{"1", 1, {"!"}, 0},
		{"q", 1, {"Q", "Q", "Q"}, 1},
		{"q", 1, {}, 0},
		{"abcdefghi", 9, {"ABCDEFGHI"}, 1},
		{"abcdefghi", 9, {"ABCDEFGHIJ"}, 0},
		// Only the first `length` bytes of the reply count.
		{"ab\n", 2, {"AB"}, 1},
		// The bytes either side of the letters do not fold: '@' '[' '`' '{'.
		{"@[`{", 4, {"@[`{"}, 1},
		{"`", 1, {"@"}, 0},
		{"{", 1, {"["}, 0},
		{"Y", 1, {"", "yy", "y"}, 3},
	};
	for (const match_case &c : cases)
		EXPECT_EQ(match_reply(c.reply, c.length, c.options), c.want)
			<< "reply \"" << c.reply << "\" length " << c.length;
}

TEST(match_reply, positions_past_255_never_match)
{
	std::vector<const char *> options(300, "x");
	options[254] = "a";
	options[255] = "b";
	options[299] = "c";
	EXPECT_EQ(match_reply("a", 1, options), 255);
	EXPECT_EQ(match_reply("b", 1, options), 0);
	EXPECT_EQ(match_reply("c", 1, options), 0);
	EXPECT_EQ(match_reply("x", 1, options), 1);
}

TEST(fold_upper, only_ascii_letters_fold)
{
	for (int c = 0; c < 256; c++) {
		int want = c >= 'a' && c <= 'z' ? c - 32 : c;
		EXPECT_EQ(fold_upper(static_cast<unsigned char>(c)), want) << c;
	}
}

} // namespace
