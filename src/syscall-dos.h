// The DOS and BIOS calls murv and its test helpers make, through int 21h
// and int 10h: one function per call, each loading only the registers its
// call reads. The program is a .COM, so every pointer is an offset into the
// one segment that DS, ES and SS all name, and no object is 64 KiB long:
// every size fits in 16 bits.
#pragma once

#include "lead_bytes.h"

namespace dos {

struct regs {
	unsigned short ax, bx, cx, dx;
};

// Calls int 21h with `r` and gives back its registers; true when the call
// failed (the carry flag). For the test helpers' calls.
inline bool int21(regs &r)
{
	bool failed;
	asm volatile("int $0x21"
		     : "=@ccc"(failed), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
		     :
		     : "memory");
	return failed;
}

inline unsigned short offset(const void *p)
{
	return static_cast<unsigned short>(reinterpret_cast<unsigned long>(p));
}

// Each call below loads its function number and folds a failure (the
// carry flag) into its result inside the asm, which takes fewer bytes than
// the compiler's 32-bit moves and flag tests in real mode.

// AH=3Fh (read) or AH=40h (write) of `n` bytes at `buf`: the number of
// bytes moved, 0 at the end of the input or on a failure.
template <unsigned char function>
inline unsigned short transfer(unsigned short handle, const char *buf, unsigned short n)
{
	unsigned short moved;
	asm volatile("movb %[function], %%ah\n"
		     "int $0x21\n"
		     "jnc 1f\n"
		     "xorw %%ax, %%ax\n"
		     "1:"
		     : "=a"(moved)
		     : [function] "i"(function), "b"(handle), "c"(n), "d"(offset(buf))
		     : "cc", "memory");
	return moved;
}

// `n` must not be 0: a write of no bytes truncates a file.
inline unsigned short write(unsigned short handle, const char *buf, unsigned short n)
{
	return transfer<0x40>(handle, buf, n);
}

inline unsigned short read(unsigned short handle, char *buf, unsigned short n)
{
	return transfer<0x3f>(handle, buf, n);
}

// AX=4400h: the device information word, 0 (a file, no device bits) when
// the call fails.
inline unsigned short device_info(unsigned short handle)
{
	unsigned short info;
	asm volatile("movw $0x4400, %%ax\n"
		     "int $0x21\n"
		     "jnc 1f\n"
		     "xorw %%dx, %%dx\n"
		     "1:"
		     : "=d"(info)
		     : "b"(handle)
		     : "ax", "cc");
	return info;
}
// For a device; for a file the low bits hold the drive number instead.
constexpr unsigned short is_device = 0x80, is_console_output = 0x02, is_console_input = 0x01;

// AX=4201h with CX:DX = -1: one byte back from the current position.
inline void seek_back_one(unsigned short handle)
{
	asm volatile("movw $0x4201, %%ax\n"
		     "movw $-1, %%cx\n"
		     "movw %%cx, %%dx\n"
		     "int $0x21"
		     :
		     : "b"(handle)
		     : "ax", "cx", "dx", "cc");
}

// AX=6300h: DOS's table of lead-byte ranges, which a 0,0 pair ends, copied
// into `table` up to its size. Returns the number of ranges copied. DOS 4
// and later answer AL=0 and DS:SI at the table, empty outside a double-byte
// code page (so does DOSBox); AL=FFh, or DOS 2.25's AX=1, says the call is
// unknown, and MS-DOS 3.3 returns AL=0 with DS:SI as they were: at `table`,
// which must hold 0,0 on the way in. The call may destroy every register
// but CS:IP and SS:SP, the upper halves of the 32-bit ones too, so `table`
// must be static, its address built into the code, the count is set after
// it and read as 16 bits, and DS (which the copy reads DOS's segment
// through), ES and all of EBP are put back after it.
template <unsigned short n> inline unsigned short dbcs_lead_bytes(byte_range (&table)[n])
{
	static_assert(n > 0, "LOOP takes CX=0 for 65536");
	unsigned short count;
	asm volatile("pushw %%ds\n"
		     "pushw %%es\n"
		     "pushl %%ebp\n"
		     "movw %[table], %%si\n"
		     "movw $0x6300, %%ax\n"
		     "int $0x21\n"
		     "popl %%ebp\n"
		     "popw %%es\n"
		     "movw %[table], %%di\n"
		     "movw %[n], %%cx\n"
		     "testb %%al, %%al\n"
		     "jnz 2f\n"
		     "1:\n"
		     "lodsw\n"
		     "testw %%ax, %%ax\n"
		     "jz 2f\n"
		     "stosw\n"
		     "loop 1b\n"
		     "2:\n"
		     "popw %%ds\n"
		     "negw %%cx\n"
		     "addw %[n], %%cx"
		     : "=c"(count)
		     : [table] "i"(table), [n] "i"(n)
		     : "ax", "bx", "dx", "si", "di", "cc", "memory");
	return count;
}

// The text screen as the BIOS data area at 0040h:0000h describes it.
struct bios_screen {
	unsigned columns;   // 0040h:004Ah
	unsigned rows;      // 0040h:0084h plus one, or 25 where the BIOS keeps 0
	unsigned char page; // 0040h:0062h, the page shown
};

// FS is free for this: the compiled code uses DS, ES and SS only.
inline bios_screen screen()
{
	bios_screen s;
	asm("pushw $0x40\n"
	    "popw %%fs\n"
	    "movzwl %%fs:0x4a, %0\n"
	    "movzbl %%fs:0x84, %1\n"
	    "testl %1, %1\n"
	    "jnz 1f\n"
	    "movb $24, %b1\n"
	    "1:\n"
	    "incl %1\n"
	    "movb %%fs:0x62, %2"
	    : "=r"(s.columns), "=q"(s.rows), "=q"(s.page)
	    :
	    : "cc");
	return s;
}

// int 10h AH=02h: the cursor of `page` to a cell, its row and column
// counted from 1 and at most 256.
inline void move_cursor(unsigned char page, unsigned row, unsigned col)
{
	asm volatile("movb %%bl, %%bh\n"
		     "movb %%dl, %%dh\n"
		     "movb %%cl, %%dl\n"
		     "subw $0x101, %%dx\n"
		     "movb $0x02, %%ah\n"
		     "int $0x10"
		     : "+d"(row)
		     : "b"(page), "c"(col)
		     : "ax", "cc");
}

// AH=4Ch; DOS does not come back.
[[noreturn]] inline void exit(unsigned char status)
{
	asm volatile("movb $0x4c, %%ah\n"
		     "int $0x21"
		     :
		     : "a"(status));
	__builtin_unreachable();
}

} // namespace dos
