// The floor of murv's own job: the cheapest process that does murv's I/O
// for a reply from a file or a pipe. It writes the positioning sequence of
// its first argument in one call, asks whether standard input is a
// terminal, reads it a byte at a time up to a line feed, and exits; from
// the same start code as murv, built the same way.

#include "main.h"
#include "sys-kernel.h"

int murv_main(int argc, char **argv, char **)
{
	using namespace sys::kernel;
	if (argc < 2)
		return 0;
	long length = 0;
	while (argv[1][length] != '\0')
		length++;
	struct {
		const char *base;
		long len;
	} iov[] = {{"\x1b[", 2}, {argv[1], length}, {"f", 1}};
	call(nr_writev, 1, reinterpret_cast<long>(iov), 3);
	termios mode;
	call(nr_ioctl, 0, tcgets, reinterpret_cast<long>(&mode));
	char c;
	while (call(nr_read, 0, reinterpret_cast<long>(&c), 1) == 1 && c != '\n') {
	}
	return 0;
}
