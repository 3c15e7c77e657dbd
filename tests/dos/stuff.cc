// Puts keys into the BIOS keyboard buffer, as if typed: the characters of
// its arguments, with ~ for Enter. The buffer holds 15 keys.
// usage: stuff KEYS...

#include "main.h"
#include "syscall-dos.h"

int murv_main(int argc, char **argv, char **)
{
	int status = 0;
	for (int i = 1; i < argc; i++)
		for (const char *c = argv[i]; *c; c++) {
			unsigned short key = *c == '~' ? 0x1c0d : static_cast<unsigned char>(*c);
			unsigned short ax = 0x0500;
			asm volatile("int $0x16" : "+a"(ax) : "c"(key));
			if (ax & 0xff)
				status = 1; // the buffer was full
		}
	return status;
}
