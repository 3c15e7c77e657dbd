// A byte source over a string for the reader's unit tests.
#pragma once

#include <cstddef>
#include <string_view>

#include "text_reader.h"

/// A byte source over a string that counts the bytes taken from it.
struct string_source {
	std::string_view bytes;
	size_t consumed = 0;

	explicit string_source(std::string_view b) : bytes(b) {}
	int next()
	{
		if (consumed == bytes.size())
			return -1;
		return static_cast<unsigned char>(bytes[consumed++]);
	}
};
