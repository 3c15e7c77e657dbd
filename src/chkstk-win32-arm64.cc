// The stack probe of murv.exe on ARM64, which clang calls before it opens a
// frame of a page or more (reply.cc's buffer) and which Debian's toolchain
// has no library for. Windows commits a thread's stack a page at a time, as
// the guard page below it is touched: so each page of the frame is touched
// in turn, from the top. The frame's size comes in x15, in 16-byte units;
// only x16, x17 and the flags may change.

asm(R"(
	.text
	.globl	__chkstk
	.p2align 2
__chkstk:
	lsl	x16, x15, #4
	mov	x17, sp
1:	sub	x17, x17, #4096
	ldr	xzr, [x17]
	subs	x16, x16, #4096
	b.gt	1b
	ret
)");
