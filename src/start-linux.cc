// The process entry without a C library: argc, argv and the environment
// from the initial stack, and the run's status to exit_group.

#include "main.h"
#include "sys-kernel.h"

extern "C" [[noreturn, gnu::used]] void start_c(long *stack)
{
	int argc = static_cast<int>(stack[0]);
	char **argv = reinterpret_cast<char **>(stack + 1);
	// The environment follows argv's null pointer: handed on, not kept,
	// so that the program has no writable memory but its stack.
	sys::kernel::exit_group(murv_main(argc, argv, argv + argc + 1));
}

// The stack pointer points at argc; calls want it 16-byte aligned.
#if defined(__x86_64__)
asm(".text\n"
    ".globl _start\n"
    "_start:\n"
    "	xor %ebp, %ebp\n"
    "	mov %rsp, %rdi\n"
    "	and $-16, %rsp\n"
    "	call start_c\n"
    "	hlt\n");
#elif defined(__aarch64__)
asm(".text\n"
    ".globl _start\n"
    "_start:\n"
    "	mov x29, #0\n"
    "	mov x30, #0\n"
    "	mov x0, sp\n"
    "	and x1, x0, #-16\n"
    "	mov sp, x1\n"
    "	bl start_c\n"
    "	brk #0\n");
#elif defined(__riscv)
// gp first: the linker turns accesses near __global_pointer$ into ones
// relative to gp.
asm(".text\n"
    ".globl _start\n"
    "_start:\n"
    "	.option push\n"
    "	.option norelax\n"
    "	lla gp, __global_pointer$\n"
    "	.option pop\n"
    "	li fp, 0\n"
    "	li ra, 0\n"
    "	mv a0, sp\n"
    "	andi sp, sp, -16\n"
    "	call start_c\n"
    "	unimp\n");
#else
#error "no entry for this architecture: configure with -DMURV_LIBC=ON"
#endif
