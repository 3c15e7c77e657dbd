// The text-mode reader against a table: the line stored, the bytes taken
// from the source, and what was looked at but not delivered.

#include "text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "exact_buffers.h"
#include "string_source.h"

namespace {

struct line_case {
	std::string_view input;
	std::string_view line; // what read_line stores, limit 11
	size_t consumed;       // bytes taken from the source
	bool unread;           // one of them was not delivered
};

using namespace std::literals;

TEST(read_line, table)
{
	const line_case cases[] = {
		{"", "", 0, false},
		{"n\n", "n\n", 2, false},
		{"y\r\nnext", "y\n", 3, false},
		{"\r\n", "\n", 2, false},
		{"a\rb\n", "a\rb\n", 4, false},
		{"a\r", "a\r", 2, false},
		{"a\r\r\n", "a\r\n", 4, false},
		{"yes", "yes", 3, false},
		{"abcdefghi\n", "abcdefghi\n", 10, false},
		{"abcdefghij\n", "abcdefghij", 10, false},
		{"abcdefghijkl\n", "abcdefghij", 10, false},
		// A CR as the tenth byte: the byte after it is seen but not taken.
		{"abcdefghi\rX", "abcdefghi\r", 11, true},
		{"abcdefghi\r\n", "abcdefghi\n", 11, false},
		{"abcdefghi\r", "abcdefghi\r", 10, false},
		// 0x1A ends the input and is not delivered.
		{"ye\x1as\n", "ye", 3, true},
		{"\032abc", "", 1, true},
		{"a\r\x1a", "a\r", 3, true},
		// A lone CR before a NUL or a 0x1A: the NUL is text, the 0x1A ends it.
		{"a\r\0b\n"sv, "a\r\0b\n"sv, 5, false},
		{"a\r\032b\n", "a\r", 3, true},
		{"a\0b\n"sv, "a\0b\n"sv, 4, false},
		{"\xff\x80\n", "\xff\x80\n", 3, false},
	};
	for (const line_case &c : cases) {
		exact_buffers heap;
		string_source source(heap.bytes(c.input));
		text_reader reader(source);
		std::span<char> buf = heap.room<char>(11, 'X');
		int n = read_line(reader, buf);
		std::string where = "input \"" + std::string(c.input) + "\"";
		EXPECT_EQ(std::string_view(buf.data(), n), c.line) << where;
		EXPECT_EQ(buf[n], '\0') << where;
		EXPECT_EQ(source.consumed, c.consumed) << where;
		EXPECT_EQ(reader.holds_unread(), c.unread) << where;
	}
}

// Room for fewer bytes: as many as fit before the terminator, and with no
// room at all, nothing written.
TEST(read_line, stores_what_its_room_holds)
{
	struct {
		size_t room;
		std::string_view input, line;
	} cases[] = {
		{2, "ab\n", "a"},
		{2, "\r\n", "\n"},
		{1, "ab\n", ""},
		{0, "ab\n", ""},
	};
	for (const auto &c : cases) {
		exact_buffers heap;
		string_source source(heap.bytes(c.input));
		text_reader reader(source);
		std::span<char> buf = heap.room<char>(c.room, 'X');
		int n = read_line(reader, buf);
		std::string where = "room " + std::to_string(c.room);
		EXPECT_EQ(std::string_view(buf.data(), n), c.line) << where;
		if (c.room > 0) {
			EXPECT_EQ(buf[n], '\0') << where;
		}
	}
}

TEST(text_reader, input_stays_ended_after_0x1a)
{
	exact_buffers heap;
	string_source source(heap.bytes("a\032b\nc\n"));
	text_reader reader(source);
	EXPECT_EQ(reader.get(), 'a');
	EXPECT_EQ(reader.get(), -1);
	EXPECT_EQ(reader.get(), -1);
	EXPECT_EQ(source.consumed, 2u);
}

TEST(text_reader, byte_after_lone_cr_comes_next)
{
	exact_buffers heap;
	string_source source(heap.bytes("\r\r\rx"));
	text_reader reader(source);
	std::span<char> buf = heap.room<char>(11, 'X');
	EXPECT_EQ(read_line(reader, buf), 4);
	EXPECT_STREQ(buf.data(), "\r\r\rx");
	EXPECT_FALSE(reader.holds_unread());
}

} // namespace
