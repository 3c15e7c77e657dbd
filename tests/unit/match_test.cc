// The matcher against a table of replies and answers.

#include "match.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "exact_buffers.h"

namespace {

// The matcher on exact copies: the reply's bytes with nothing after them,
// each answer and its terminator, the table of answers and the lead bytes.
int match(std::string_view reply, int length, std::span<const char *const> answers,
	  lead_bytes leads)
{
	exact_buffers heap;
	return match_reply(heap.bytes(reply).data(), length, heap.c_strings(answers),
			   heap.copy(leads));
}

struct match_case {
	const char *reply;
	int length;
	std::vector<const char *> answers;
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
		EXPECT_EQ(match(c.reply, c.length, c.answers, {}), c.want)
			<< "reply \"" << c.reply << "\" length " << c.length;
}

constexpr byte_range shift_jis[] = {{0x81, 0x9f}, {0xe0, 0xfc}};
constexpr byte_range high_half[] = {{0x81, 0xfe}};
constexpr byte_range letter_a[] = {{'A', 'A'}};

TEST(match_reply, double_byte_characters_compare_exactly)
{
	struct {
		lead_bytes leads;
		const char *reply;
		std::vector<const char *> answers;
		int want;
	} cases[] = {
		// Shift_JIS: ア 83 41 and ヂ 83 61; ハイ 83 6E 83 43, クイ 83 4E 83 43.
		{shift_jis, "\x83\x41", {"\x83\x61", "\x83\x41"}, 2},
		{shift_jis, "\x83\x61", {"\x83\x41"}, 0},
		{shift_jis, "\x83\x4e\x83\x43", {"\x83\x6e\x83\x43"}, 0},
		{shift_jis, "\x83\x6e\x83\x43", {"\x83\x6e\x83\x43"}, 1},
		// 81 81 is one character, whose trail byte is in the lead range:
		// the letter after it is a letter, and folds.
		{shift_jis, "\x81\x81y", {"\x81\x81Y"}, 1},
		{shift_jis, "\x81\x81\x81\x61", {"\x81\x81\x81\x41"}, 0},
		// A lead byte with nothing after it compares as itself.
		{shift_jis, "a\x83", {"A\x83", "a\x83"}, 1},
		{shift_jis, "a\x83", {"a\x83\x41"}, 0},
		// A lead byte against a letter, either way round.
		{shift_jis, "\x83\x41", {"a\x41"}, 0},
		{shift_jis,
		 "aA",
		 {"\x83"
		  "A"},
		 0},
		// A letter beside a double-byte character still folds.
		{shift_jis, "a\x83\x41", {"A\x83\x61", "A\x83\x41"}, 2},
		{shift_jis,
		 "\x83\x41"
		 "b",
		 {"\x83\x41"
		  "B"},
		 1},
		// Nine bytes, the last a lead byte whose trail the limit cut off.
		{shift_jis, "abcdefgh\x83", {"ABCDEFGH\x83"}, 1},
		// GBK, Big5 and UHC: leads 81 to FE, trails from 40 (GBK 81 61 and
		// 81 41; Big5 A4 61 and A4 41; UHC 81 61 and 81 41).
		{high_half, "\x81\x61", {"\x81\x41", "\x81\x61"}, 2},
		{high_half, "\xa4\x61", {"\xa4\x41"}, 0},
		{high_half, "\xfe\x7a", {"\xfe\x5a"}, 0},
		// GB18030's four bytes are two pairs.
		{high_half, "\x81\x30\x81\x30", {"\x81\x30\x81\x30"}, 1},
		// A lead byte never folds, even where a table names a letter.
		{letter_a, "a", {"A"}, 0},
		{letter_a, "b", {"B"}, 1},
		// With no lead bytes, as in UTF-8 or any single-byte code page, a
		// byte after 80 up folds as before.
		{{}, "\x83\x41", {"\x83\x61"}, 1},
		{{}, "\xe9", {"\xc9"}, 0},
	};
	for (const auto &c : cases)
		EXPECT_EQ(match(c.reply, static_cast<int>(std::string(c.reply).size()), c.answers,
				c.leads),
			  c.want)
			<< "reply \"" << c.reply << "\"";
}

TEST(match_reply, positions_past_255_never_match)
{
	std::vector<const char *> answers(300, "x");
	answers[254] = "a";
	answers[255] = "b";
	answers[299] = "c";
	EXPECT_EQ(match("a", 1, answers, {}), 255);
	EXPECT_EQ(match("b", 1, answers, {}), 0);
	EXPECT_EQ(match("c", 1, answers, {}), 0);
	EXPECT_EQ(match("x", 1, answers, {}), 1);
}

TEST(needs_lead_bytes, only_a_byte_above_ascii)
{
	struct {
		const char *reply;
		int length;
		bool want;
	} cases[] = {
		{"", 0, false},
		{"", -1, false},
		{"yes", 3, false},
		{"\x7f", 1, false},
		{"\x80", 1, true},
		{"\xff", 1, true},
		{"abcdefgh\x83", 9, true},
		// Only the first `length` bytes count.
		{"y\x83", 1, false},
	};
	for (const auto &c : cases) {
		exact_buffers heap;
		EXPECT_EQ(needs_lead_bytes(heap.bytes(c.reply).data(), c.length), c.want)
			<< "reply \"" << c.reply << "\" length " << c.length;
	}
}

// What lets murv skip the lookup: a reply of ASCII bytes matches every
// answer alike with any lead bytes a code page has, all from 0x81 up.
TEST(needs_lead_bytes, an_ascii_reply_matches_alike_without_them)
{
	const lead_bytes tables[] = {shift_jis, high_half};
	for (int r = 0; r < 0x80; r++)
		for (int o = 1; o < 0x100; o++) {
			const char reply[] = {static_cast<char>(r), 'x', '\0'};
			const char answer[] = {static_cast<char>(o), 'x', '\0'};
			const char *answers[] = {answer};
			for (lead_bytes leads : tables)
				EXPECT_EQ(match_reply(reply, 2, answers, leads),
					  match_reply(reply, 2, answers, {}))
					<< "reply " << r << " answer " << o;
		}
}

TEST(fold_upper, only_ascii_letters_fold)
{
	for (int c = 0; c < 256; c++) {
		int want = c >= 'a' && c <= 'z' ? c - 32 : c;
		EXPECT_EQ(fold_upper(static_cast<unsigned char>(c)), want) << c;
	}
}

} // namespace
