// The command-line splitter against a table, and at its limits.

#include "command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> split(std::string_view tail, size_t max_args = 66)
{
	char storage[128];
	std::vector<char *> args(max_args, reinterpret_cast<char *>(1));
	int n = split_command_tail(tail, {storage, tail.size() + 1}, args);
	EXPECT_EQ(args[n], nullptr) << tail;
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

TEST(split_command_tail, extra_arguments_are_left_out)
{
	EXPECT_EQ(split(" a b c d", 3), (args{"a", "b"}));
	char storage[3];
	char *list[8];
	EXPECT_EQ(split_command_tail(" ab cd", storage, list), 1);
	EXPECT_STREQ(list[0], "ab");
	EXPECT_EQ(list[1], nullptr);
}

} // namespace
