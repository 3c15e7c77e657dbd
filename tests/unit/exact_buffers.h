// Inputs and outputs of exactly the room a function is allowed, each in a
// heap block of its own, for the unit tests: under ASan, a byte read or
// written past one is an error, where a literal or a std::string has room.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

/// Heap blocks of exactly the sizes asked for, freed together; every byte
/// is 0xA5 until written, so that a byte left unwritten shows.
class exact_buffers {
public:
	/// `bytes` in a block of their length, with no terminator after them.
	std::string_view bytes(std::string_view bytes)
	{
		char *p = block<char>(bytes.size());
		bytes_to(p, bytes);
		return {p, bytes.size()};
	}

	/// `s` and its terminator, as a C string.
	const char *c_string(std::string_view s)
	{
		char *p = block<char>(s.size() + 1);
		bytes_to(p, s);
		p[s.size()] = '\0';
		return p;
	}

	/// A copy of `items`, a table of a type whose bytes may be copied.
	template <class T> std::span<const T> copy(std::span<const T> items)
	{
		T *p = block<T>(items.size());
		if (!items.empty())
			std::memcpy(p, items.data(), items.size_bytes());
		return {p, items.size()};
	}

	/// `n` entries of room, each a copy of `fill` (of a type whose bytes may
	/// be copied).
	template <class T> std::span<T> room(size_t n, T fill = {})
	{
		T *p = block<T>(n);
		for (size_t k = 0; k < n; k++)
			p[k] = fill;
		return {p, n};
	}

	/// A T in a block of its size: an array of a fixed length, say.
	template <class T> T &object() { return *block<T>(1); }

	/// The strings, each a C string of its own, in a table of their number.
	std::span<const char *> c_strings(std::span<const char *const> strings)
	{
		return c_strings_into(room<const char *>(strings.size()), strings);
	}

	/// The strings as an environment: a table of them ended by a null
	/// pointer.
	const char *const *environment(std::span<const char *const> strings)
	{
		return c_strings_into(room<const char *>(strings.size() + 1, nullptr), strings)
			.data();
	}

private:
	// Each of the strings as a C string of its own, at the front of `table`.
	std::span<const char *> c_strings_into(std::span<const char *> table,
					       std::span<const char *const> strings)
	{
		for (size_t k = 0; k < strings.size(); k++)
			table[k] = c_string(strings[k]);
		return table;
	}

	// memcpy takes no null pointer, which an empty view may hold.
	static void bytes_to(char *p, std::string_view bytes)
	{
		if (!bytes.empty())
			std::memcpy(p, bytes.data(), bytes.size());
	}

	// Raw bytes from new[], which begins the lifetime of the objects put in
	// them (C++20's implicit object creation), and is aligned for any type.
	// ASan lets a program use a byte of new[] of no bytes, so an empty block
	// is the end of a block of one T.
	template <class T> T *block(size_t n)
	{
		size_t size = (n == 0 ? 1 : n) * sizeof(T);
		blocks_.push_back(std::make_unique<unsigned char[]>(size));
		unsigned char *p = blocks_.back().get();
		std::memset(p, 0xa5, size);
		return reinterpret_cast<T *>(n == 0 ? p + size : p);
	}

	std::vector<std::unique_ptr<unsigned char[]>> blocks_;
};
