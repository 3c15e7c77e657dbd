// The plain position parser against a table: what a terminal would make of
// each position on an 80 by 25 screen, or that it is not plain.

#include "position.h"

#include <gtest/gtest.h>

#include <string>

#include "exact_buffers.h"

namespace {

TEST(parse_position, table)
{
	constexpr cell screen = {25, 80};
	const std::string long_column = "5;" + std::string(1000, '9');
	struct {
		std::string_view text;
		std::optional<cell> want;
	} cases[] = {
		{"5;10", cell{5, 10}},
		{"12;30", cell{12, 30}},
		{"1;1", cell{1, 1}},
		{"25;80", cell{25, 80}},
		// Empty and zero parts mean 1.
		{"", cell{1, 1}},
		{";", cell{1, 1}},
		{"7", cell{7, 1}},
		{"7;", cell{7, 1}},
		{";9", cell{1, 9}},
		{"0;0", cell{1, 1}},
		{"000;0010", cell{1, 10}},
		// Past the edge: the edge, however long the digits run.
		{"26;81", cell{25, 80}},
		{"99999;99999", cell{25, 80}},
		{"4294967296;18446744073709551617", cell{25, 80}},
		{long_column, cell{5, 80}},
		// Anything else is for a terminal to read.
		{"5;10;1", std::nullopt},
		{"5;;10", std::nullopt},
		{";;", std::nullopt},
		{" 5;10", std::nullopt},
		{"5;10 ", std::nullopt},
		{"5:10", std::nullopt},
		{"-5;10", std::nullopt},
		{"+5", std::nullopt},
		{"2J\x1b[5;10", std::nullopt},
		{"abc", std::nullopt},
		{std::string_view("5\0;1", 4), std::nullopt},
	};
	for (const auto &c : cases) {
		exact_buffers heap;
		std::optional<cell> got = parse_position(heap.bytes(c.text), screen);
		std::string where = "position [" + std::string(c.text) + "]";
		ASSERT_EQ(got.has_value(), c.want.has_value()) << where;
		if (got) {
			EXPECT_EQ(got->row, c.want->row) << where;
			EXPECT_EQ(got->col, c.want->col) << where;
		}
	}
}

TEST(parse_position, edges_at_the_largest_screen)
{
	constexpr cell largest = {65535, 65535};
	exact_buffers heap;
	auto got = parse_position(heap.bytes("65535;65536"), largest);
	ASSERT_TRUE(got);
	EXPECT_EQ(got->row, 65535u);
	EXPECT_EQ(got->col, 65535u);
}

} // namespace
