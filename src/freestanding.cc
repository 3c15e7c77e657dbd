// What the compiler and the standard headers call when there is no C
// library: built with -ffreestanding and without link-time optimisation, so
// that gcc does not turn these loops back into calls to themselves.

#include <cstddef>

extern "C" {

size_t strlen(const char *s)
{
	size_t n = 0;
	while (s[n])
		n++;
	return n;
}

void *memchr(const void *s, int c, size_t n)
{
	const unsigned char *p = static_cast<const unsigned char *>(s);
	for (; n > 0; p++, n--)
		if (*p == static_cast<unsigned char>(c))
			return const_cast<unsigned char *>(p);
	return nullptr;
}

void *memcpy(void *to, const void *from, size_t n)
{
	unsigned char *d = static_cast<unsigned char *>(to);
	const unsigned char *s = static_cast<const unsigned char *>(from);
	while (n--)
		*d++ = *s++;
	return to;
}

void *memset(void *s, int c, size_t n)
{
	unsigned char *d = static_cast<unsigned char *>(s);
	while (n--)
		*d++ = static_cast<unsigned char>(c);
	return s;
}

int memcmp(const void *a, const void *b, size_t n)
{
	const unsigned char *p = static_cast<const unsigned char *>(a);
	const unsigned char *q = static_cast<const unsigned char *>(b);
	for (; n > 0; p++, q++, n--)
		if (*p != *q)
			return *p - *q;
	return 0;
}
}

#if defined(_GLIBCXX_ASSERTIONS)
// A failed check in the standard headers, kept on by -D_GLIBCXX_ASSERTIONS,
// stops murv at once: there is no C library to print the message with.
void std::__glibcxx_assert_fail(const char *, int, const char *, const char *) noexcept
{
	__builtin_trap();
}
#endif
