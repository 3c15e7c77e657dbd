// The command-line splitter against a table, and at its limits.

#include "command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exact_buffers.h"

namespace {

// Splits `tail` from a buffer of exactly its length into `room` bytes of
// storage (by default tail.size() + 1) and a table of `slots` entries.
std::vector<std::string> split(std::string_view tail, size_t slots = 66, size_t room = 0,
			       lead_bytes leads = {})
{
	exact_buffers heap;
	std::span<char> storage = heap.room<char>(room ? room : tail.size() + 1, 'X');
	std::span<char *> args = heap.room<char *>(slots, reinterpret_cast<char *>(1));
	int n = split_command_tail(heap.bytes(tail), storage, args, heap.copy(leads));
	if (static_cast<size_t>(n) < slots) {
		EXPECT_EQ(args[n], nullptr) << tail;
	}
	return {args.begin(), args.begin() + n};
}

using args = std::vector<std::string>;

TEST(split_command_tail, table)
{
	struct {
		std::string_view tail;
		args want;
	} cases[] = {
		{"", {}},
		{"   \t ", {}},
		{" 5;1 Y N", {"5;1", "Y", "N"}},
		{"\t12;30\tY\t", {"12;30", "Y"}},
		{" 5;1,2=3 a", {"5;1,2=3", "a"}},
		{" \"a b\" c", {"a b", "c"}},
		{" \"\"", {""}},
		{" 1;1 \"\" x", {"1;1", "", "x"}},
		{" a\"b c\"d", {"ab cd"}},
		// Two quotes inside a quoted run: one literal quote, still quoted.
		{" \"a\"\"b\"", {"a\"b"}},
		{" \"say \"\"hi\"\"\"", {"say \"hi\""}},
		{" \"a\"\"\" b", {"a\"", "b"}},
		{" \"\"\"\"", {"\""}},
		{" \"\"\"\" x", {"\"", "x"}},
		{" a\"\"b", {"ab"}},
		{" \"\" \"\"", {"", ""}},
		{" \"open to the end", {"open to the end"}},
		{" \"", {""}},
		{" a\\b", {"a\\b"}},
		{" a\\\\b", {"a\\\\b"}},
		{" a\\", {"a\\"}},
		{" \\\"a", {"\"a"}},
		{" \\\\\"a b\"", {"\\a b"}},
		{" \\\\\\\"a b", {"\\\"a", "b"}},
		{" \\\\\\\\\"a\"", {"\\\\a"}},
		{" \"a \\\" b\"", {"a \" b"}},
	};
	for (const auto &c : cases)
		EXPECT_EQ(split(c.tail), c.want) << "tail [" << c.tail << "]";
}

TEST(split_command_tail, double_byte_characters_stay_whole)
{
	constexpr byte_range shift_jis[] = {{0x81, 0x9f}, {0xe0, 0xfc}};
	// ソ is 83 5C and 表 95 5C: a backslash as the trail byte. 81 40, the
	// ideographic space, has none; 81 22 would be a quote.
	struct {
		std::string_view tail;
		lead_bytes leads;
		args want;
	} cases[] = {
		{" 1;1 \"\x83\\\" N", shift_jis, {"1;1", "\x83\\", "N"}},
		{" \x95\\\" x\"", shift_jis, {"\x95\\ x"}},
		{" \x83\\\\\\\"a b\"", shift_jis, {"\x83\\\\a b"}},
		{" \x81\x40 \x81\x22 x\"", shift_jis, {"\x81\x40", "\x81\x22", "x"}},
		// A trail byte that is itself a lead byte: the pair is 81 81.
		{" \x81\x81\\\"", shift_jis, {"\x81\x81\""}},
		// A lead byte at the end has no trail byte; one before the end has.
		{" a\x83", shift_jis, {"a\x83"}},
		{" a\x81\"", shift_jis, {"a\x81\""}},
		// With no lead bytes the same bytes split as before.
		{" 1;1 \"\x83\\\" N", {}, {"1;1", "\x83\" N"}},
	};
	for (const auto &c : cases)
		EXPECT_EQ(split(c.tail, 66, 0, c.leads), c.want) << "tail [" << c.tail << "]";
}

TEST(split_command_tail, longest_tail_fits)
{
	// 126 bytes, the most DOS hands over: 63 one-letter arguments, or one
	// quoted argument of 124 letters.
	std::string many, one(126, 'x');
	one.front() = one.back() = '"';
	for (int i = 0; i < 63; i++)
		many += " a";
	EXPECT_EQ(split(many), args(63, "a"));
	EXPECT_EQ(split(one), args{std::string(124, 'x')});
}

TEST(split_command_tail, what_does_not_fit_is_left_out)
{
	// (tail, table entries, storage bytes, arguments)
	struct {
		std::string_view tail;
		size_t slots, room;
		args want;
	} cases[] = {
		// The table exactly full: two arguments and the null pointer.
		{" a b", 3, 0, {"a", "b"}},
		{" a b c d", 3, 0, {"a", "b"}},
		{" a b", 2, 0, {"a"}},
		{" a", 1, 0, {}},
		// No table at all: not even the null pointer is written.
		{" a", 0, 0, {}},
		// The storage exactly full, then a byte short.
		{" ab cd", 8, 6, {"ab", "cd"}},
		{" ab cd", 8, 5, {"ab", "c"}},
		// Room for the terminator alone: the argument, empty.
		{" ab cd", 8, 4, {"ab", ""}},
		{" ab cd", 8, 3, {"ab"}},
		{" \"a\"\"b\"", 8, 4, {"a\"b"}},
		{" \"a\"\"b\"", 8, 3, {"a\""}},
		// Tails that end inside a quote, a doubled quote or backslashes.
		{" \"a\"\"", 8, 0, {"a\""}},
		{" \"\"\"", 8, 0, {"\""}},
		{" a\\\\", 8, 0, {"a\\\\"}},
		{" a\\\"", 8, 0, {"a\""}},
	};
	for (const auto &c : cases)
		EXPECT_EQ(split(c.tail, c.slots, c.room), c.want)
			<< "tail [" << c.tail << "] slots " << c.slots << " room " << c.room;
}

} // namespace
