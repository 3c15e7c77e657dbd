#pragma once

// The DOS calls murv makes, through int 21h: one function per call. The
// program is a .COM, so every pointer is an offset into the one segment
// that DS, ES and SS all name.

namespace dos {

struct regs {
	unsigned short ax, bx, cx, dx;
};

// Calls int 21h with `r` and gives back its registers; true when the call
// failed (the carry flag).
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

// AH=40h. `n` must not be 0: a write of no bytes truncates a file.
inline int write(unsigned short handle, const char *buf, unsigned short n)
{
	regs r = {0x4000, handle, n, offset(buf)};
	return int21(r) ? -1 : r.ax;
}

// AH=3Fh.
inline int read(unsigned short handle, char *buf, unsigned short n)
{
	regs r = {0x3f00, handle, n, offset(buf)};
	return int21(r) ? -1 : r.ax;
}

// AX=4400h: the device information word, or -1.
inline long device_info(unsigned short handle)
{
	regs r = {0x4400, handle, 0, 0};
	return int21(r) ? -1 : r.dx;
}
constexpr unsigned short is_device = 0x80, is_console_input = 0x01;

// AX=4201h with CX:DX = -1: one byte back from the current position.
inline void seek_back_one(unsigned short handle)
{
	regs r = {0x4201, handle, 0xffff, 0xffff};
	int21(r);
}

// AH=4Ch.
[[noreturn]] inline void exit(unsigned char status)
{
	for (;;) {
		regs r = {static_cast<unsigned short>(0x4c00 | status), 0, 0, 0};
		int21(r);
	}
}

} // namespace dos
