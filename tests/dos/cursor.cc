// Writes the BIOS cursor of the page shown as ROW;COL, counted from 1.
// Given ROW COL N, it then writes the N characters shown from that cell on,
// row by row of an 80-column screen.
// usage: cursor [ROW COL N]

#include "main.h"
#include "syscall-dos.h"

namespace {

void put(const char *s, int n)
{
	if (n > 0)
		dos::write(1, s, static_cast<unsigned short>(n));
}

void put_number(unsigned n)
{
	char digits[6];
	int i = sizeof digits;
	do
		digits[--i] = static_cast<char>('0' + n % 10);
	while ((n /= 10) > 0);
	put(digits + i, static_cast<int>(sizeof digits) - i);
}

unsigned number(const char *s)
{
	unsigned n = 0;
	while (*s >= '0' && *s <= '9')
		n = n * 10 + static_cast<unsigned>(*s++ - '0');
	return n;
}

// The page shown, in BH's place.
unsigned short page()
{
	unsigned short bx;
	asm("pushw $0x40\n"
	    "popw %%fs\n"
	    "movb %%fs:0x62, %%bh"
	    : "=b"(bx));
	return bx & 0xff00;
}

unsigned short cursor()
{
	unsigned short ax = 0x0300, dx, cx;
	asm volatile("int $0x10" : "+a"(ax), "=d"(dx), "=c"(cx) : "b"(page()));
	return dx;
}

void move(unsigned short dx)
{
	asm volatile("int $0x10" : : "a"(0x0200), "b"(page()), "d"(dx));
}

char shown()
{
	unsigned short ax = 0x0800;
	asm volatile("int $0x10" : "+a"(ax) : "b"(page()));
	return static_cast<char>(ax & 0xff);
}

} // namespace

int murv_main(int argc, char **argv, char **)
{
	unsigned short at = cursor();
	put_number((at >> 8) + 1u);
	put(";", 1);
	put_number((at & 0xff) + 1u);
	if (argc == 4) {
		unsigned cell = (number(argv[1]) - 1) * 80 + number(argv[2]) - 1,
			 n = number(argv[3]);
		put(" ", 1);
		for (unsigned i = cell; i < cell + n; i++) {
			move(static_cast<unsigned short>((i / 80) << 8 | i % 80));
			char c = shown();
			put(&c, 1);
		}
		move(at);
	}
	put("\r\n", 2);
	return 0;
}
