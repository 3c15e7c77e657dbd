// Opens FILE as standard input, runs MURV.COM with ARGS twice from that one
// handle, then writes the two statuses and what is left of the file.
// usage: twice FILE ARGS...

#include "exec.h"
#include "main.h"
#include "syscall-dos.h"

namespace {

void put(const char *s, int n)
{
	if (n > 0)
		dos::write(1, s, static_cast<unsigned short>(n));
}

void put_status(int s)
{
	char text[4] = {' ', static_cast<char>('0' + s / 10), static_cast<char>('0' + s % 10)};
	put(text, s < 0 ? 0 : 3);
}

} // namespace

int murv_main(int argc, char **argv, char **)
{
	if (argc < 2)
		return 1;
	if (!redirect(0, argv[1], 0))
		return 2;

	char tail[128];
	unsigned n = 0;
	for (int i = 2; i < argc && n < 120; i++) {
		tail[1 + n++] = ' ';
		for (const char *c = argv[i]; *c && n < 120; c++)
			tail[1 + n++] = *c;
	}
	tail[0] = static_cast<char>(n);
	tail[1 + n] = '\r';

	put("status", 6);
	put_status(exec("MURV.COM", tail));
	put_status(exec("MURV.COM", tail));
	put("\r\n", 2);
	char c;
	while (dos::read(0, &c, 1) == 1)
		put(&c, 1);
	return 0;
}
