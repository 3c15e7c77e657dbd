// Opens FILE as standard input, runs MURV.COM with ARGS twice from that one
// handle, then writes the two statuses and what is left of the file.
// usage: twice FILE ARGS...

#include "syscall-dos.h"

// Named only in the asm below: kept by `used` through the link-time compile.
extern "C" unsigned short exec_saved_sp;
[[gnu::used]] unsigned short exec_saved_sp;

namespace {

unsigned short segment()
{
	unsigned short cs;
	asm("movw %%cs, %0" : "=r"(cs));
	return cs;
}

// AX=4B00h. DOS may leave SS:SP and the segment registers changed.
int exec(const char *program, const char *tail)
{
	unsigned short seg = segment();
	unsigned short block[7] = {0, dos::offset(tail), seg, 0x5c, seg, 0x6c, seg};
	unsigned short ax = 0x4b00, bx = dos::offset(block), dx = dos::offset(program);
	bool failed;
	asm volatile("pushl %%ebp\n"
		     "movw %%sp, exec_saved_sp\n"
		     "int $0x21\n"
		     "movw %%cs, %%dx\n"
		     "movw %%dx, %%ss\n"
		     "movw %%cs:exec_saved_sp, %%sp\n"
		     "movzwl %%sp, %%esp\n"
		     "movw %%dx, %%ds\n"
		     "movw %%dx, %%es\n"
		     "popl %%ebp\n"
		     : "=@ccc"(failed), "+a"(ax), "+b"(bx), "+d"(dx)
		     :
		     : "ecx", "esi", "edi", "memory");
	if (failed)
		return -1;
	dos::regs r = {0x4d00, 0, 0, 0}; // the child's status
	dos::int21(r);
	return r.ax & 0xff;
}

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

int main(int argc, char **argv)
{
	if (argc < 2)
		return 1;
	// A .COM owns all memory: give back what lies past its 64 KiB.
	dos::regs shrink = {0x4a00, 0x1000, 0, 0};
	dos::int21(shrink);

	dos::regs open = {0x3d00, 0, 0, dos::offset(argv[1])};
	if (dos::int21(open))
		return 2;
	dos::regs force = {0x4600, open.ax, 0, 0};
	if (dos::int21(force))
		return 3;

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
