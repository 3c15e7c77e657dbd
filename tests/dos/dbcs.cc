// Runs MURV.COM with the command tail that TAIL holds (128 bytes, as tail
// takes them) while its own int 21h handler answers AX=6300h, the lead-byte
// table, as a double-byte DOS would: with AL and DS:SI at the bytes that
// TABLE holds, whatever AL says, or, given -, with DS:SI left as they were,
// as MS-DOS 3.3 does. The handler changes all that DOS may change: every
// register but CS:IP and SS:SP, and the upper halves of the 32-bit ones,
// ESI's too; every other call goes on to DOS. Exits with MURV.COM's status,
// or 255 when it could not run it.
// usage: dbcs AL TABLE|- TAIL

#include "exec.h"
#include "main.h"
#include "syscall-dos.h"

// Named only in the handler's asm: kept by `used` through the link-time
// compile. dbcs_si is 0 for DS:SI left as they were.
extern "C" {
[[gnu::used]] unsigned short dbcs_old[2], dbcs_si;
[[gnu::used]] unsigned char dbcs_al, dbcs_table[64];
}

// Entered with any DS: the handler's data is reached through CS. IRET and
// the far jump take 16-bit operands, which .code16gcc would widen.
asm(".pushsection .text\n"
    ".globl dbcs_handler\n"
    "dbcs_handler:\n"
    "	cmpw $0x6300, %ax\n"
    "	je 1f\n"
    "	ljmpw *%cs:dbcs_old\n"
    "1:\n"
    "	movl $-1, %eax\n"
    "	movb %cs:dbcs_al, %al\n"
    "	movl %eax, %ebx\n"
    "	movl %eax, %ecx\n"
    "	movl %eax, %edx\n"
    "	movl %eax, %edi\n"
    "	movl %eax, %ebp\n"
    "	orl $0xffff0000, %esi\n"
    "	movw %bx, %es\n"
    "	movw %bx, %fs\n"
    "	movw %bx, %gs\n"
    "	cmpw $0, %cs:dbcs_si\n"
    "	je 2f\n"
    "	movw %cs:dbcs_si, %si\n"
    "	pushw %cs\n"
    "	popw %ds\n"
    "2:\n"
    "	iretw\n"
    ".popsection\n");

namespace {

unsigned short number(const char *s)
{
	unsigned short n = 0;
	for (; *s; s++)
		n = static_cast<unsigned short>(n * 10 + (*s - '0'));
	return n;
}

// Exchanges int 21h's vector, at 0000h:0084h, with dbcs_old, interrupts off.
void swap_vector()
{
	asm volatile("pushw $0\n"
		     "popw %%fs\n"
		     "cli\n"
		     "movw %%fs:0x84, %%ax\n"
		     "xchgw %%ax, dbcs_old\n"
		     "movw %%ax, %%fs:0x84\n"
		     "movw %%fs:0x86, %%ax\n"
		     "xchgw %%ax, dbcs_old+2\n"
		     "movw %%ax, %%fs:0x86\n"
		     "sti"
		     :
		     :
		     : "ax", "memory");
}

bool read_file(const char *name, char *buf, unsigned short n)
{
	dos::regs open = {0x3d00, 0, 0, dos::offset(name)};
	return !dos::int21(open) && dos::read(open.ax, buf, n) > 0;
}

} // namespace

extern "C" void dbcs_handler();

int murv_main(int argc, char **argv, char **)
{
	char tail[128];
	if (argc != 4 || !read_file(argv[3], tail, sizeof tail))
		return 255;
	dbcs_al = static_cast<unsigned char>(number(argv[1]));
	if (argv[2][0] != '-') {
		if (!read_file(argv[2], reinterpret_cast<char *>(dbcs_table), sizeof dbcs_table))
			return 255;
		dbcs_si = dos::offset(dbcs_table);
	}
	unsigned short segment;
	asm("movw %%cs, %0" : "=r"(segment));
	dbcs_old[0] = dos::offset(reinterpret_cast<const void *>(dbcs_handler));
	dbcs_old[1] = segment;
	swap_vector();
	int status = exec("MURV.COM", tail);
	swap_vector();
	return status < 0 ? 255 : status;
}
