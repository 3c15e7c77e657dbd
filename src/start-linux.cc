// The process entry without a C library: argc and argv from the initial
// stack to main, and main's status to exit_group.

#include "start.h"
#include "sys-kernel.h"

extern "C" [[noreturn, gnu::used]] void start_c(long *stack)
{
	int argc = static_cast<int>(stack[0]);
	sys::kernel::exit_group(run_main(argc, reinterpret_cast<char **>(stack + 1)));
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
#endif
