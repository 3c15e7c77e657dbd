// Starting MURV.COM from a test helper with int 21h AX=4B00h, and the
// redirections the child inherits.

#include "exec.h"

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

} // namespace

bool redirect(unsigned short handle, const char *name, unsigned char mode)
{
	dos::regs open = {static_cast<unsigned short>(0x3d00 | mode), 0, 0, dos::offset(name)};
	if (dos::int21(open))
		return false;
	dos::regs force = {0x4600, open.ax, handle, 0};
	return !dos::int21(force);
}

// DOS may leave SS:SP and the segment registers changed.
int exec(const char *program, const char *tail)
{
	// A .COM owns all memory: give back what lies past its 64 KiB.
	dos::regs shrink = {0x4a00, 0x1000, 0, 0};
	dos::int21(shrink);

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
