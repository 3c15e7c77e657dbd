// Runs MURV.COM with the command tail that FILE holds: its first 128 bytes
// as they are, the length byte first, as a calling program may lay them
// out. Given OUT and OFFSET, standard output is first OUT, open for reading
// and writing at byte OFFSET. Exits with MURV.COM's status, or 255 when it
// could not run it.
// usage: tail FILE [OUT OFFSET]

#include "exec.h"
#include "main.h"
#include "syscall-dos.h"

int murv_main(int argc, char **argv, char **)
{
	if (argc < 2)
		return 255;
	char tail[128];
	dos::regs open = {0x3d00, 0, 0, dos::offset(argv[1])};
	if (dos::int21(open) || dos::read(open.ax, tail, sizeof tail) != sizeof tail)
		return 255;
	if (argc == 4) {
		unsigned short offset = 0;
		for (const char *c = argv[3]; *c; c++)
			offset = static_cast<unsigned short>(offset * 10 + (*c - '0'));
		dos::regs seek = {0x4200, 1, 0, offset};
		if (!redirect(1, argv[2], 2) || dos::int21(seek))
			return 255;
	}
	int status = exec("MURV.COM", tail);
	return status < 0 ? 255 : status;
}
