// Reading the reply from each kind of input: what is stored, and what is
// left for the next reader.

#include "reply.h"

#include <gtest/gtest.h>

#include <string>

#include "exact_buffers.h"
#include "fake_console.h"

namespace {

using namespace std::literals;

TEST(read_reply, table)
{
	using k = input_kind;
	// The longest line a Linux terminal hands over, its LF the 4096th byte.
	const std::string longest = std::string(4095, 'a') + "\nnext\n";
	struct {
		input_kind kind;
		std::string_view input, stored, left;
	} cases[] = {
		// A file: byte by byte, and a byte looked at is given back.
		{k::bytes, "", "", ""},
		{k::bytes, "n\nnext\n", "n\n", "next\n"},
		{k::bytes, "y\r\nnext", "y\n", "next"},
		{k::bytes, "y\rn\n", "y\rn\n", ""},
		{k::bytes, "abcdefghijkl\n", "abcdefghij", "kl\n"},
		{k::bytes, "abcdefghi\rX\n", "abcdefghi\r", "X\n"},
		{k::bytes, "ye\x1as\n", "ye", "\x1as\n"},
		// A canonical terminal: the line in one read, with the rest of it.
		{k::line, "n\nnext\n", "n\n", "next\n"},
		{k::line, "abcdefghijkl\nnext\n", "abcdefghij", "next\n"},
		{k::line, "abcdefghi\r\nnext\n", "abcdefghi\n", "next\n"},
		{k::line, "ye", "ye", ""},
		{k::line, longest, "aaaaaaaaaa", "next\n"},
		// Keys as typed: a CR ends the line as a LF does, and the next
		// line typed ahead stays.
		{k::keys, "y\nnext\n", "y\n", "next\n"},
		{k::keys, "y\rnext\r", "y\n", "next\r"},
		{k::keys, "y\r\nnext", "y\n", "\nnext"},
		{k::keys, "abcdefghi\rnext\r", "abcdefghi\n", "next\r"},
		{k::keys, "abcdefghijkl\rnext\r", "abcdefghij", "next\r"},
		{k::keys, "abcdefghijkl\nnext\n", "abcdefghij", "next\n"},
		{k::keys, "abcdefghij\r\nnext\n", "abcdefghij", "\nnext\n"},
		{k::keys, "abcdefghijkl", "abcdefghij", ""},
		{k::keys, "abcdefghijk\x1anext\n", "abcdefghij", "next\n"},
		{k::keys, "abcdefghijk\0l\rnext\r"sv, "abcdefghij", "next\r"},
		{k::keys, "ye\x1as\r", "ye", "s\r"},
	};
	for (const auto &c : cases) {
		exact_buffers heap;
		fake_stdin = {heap.bytes(c.input), c.kind};
		auto &reply = heap.object<char[reply_line_size]>();
		int n = read_reply(reply);
		std::string where = "kind " + std::to_string(static_cast<int>(c.kind)) +
				    " input \"" + std::string(c.input) + "\"";
		EXPECT_EQ(std::string_view(reply, n), c.stored) << where;
		EXPECT_EQ(reply[n], '\0') << where;
		EXPECT_EQ(fake_stdin.bytes.substr(fake_stdin.pos), c.left) << where;
	}
}

} // namespace
