// The entry of murv.com: DOS loads the image at offset 100h of a segment
// that starts with the program segment prefix, and clears nothing.

#include "command_tail.h"
#include "syscall-dos.h"

// main by its symbol: C++ lets no function call ::main by name.
int run_main(int argc, char **argv) asm("main");

extern "C" {
// From the linker script.
extern char __bss_start[], __bss_end[];
extern void (*const __init_array_start[])();
extern void (*const __init_array_end[])();
extern const unsigned char psp_command_tail[]; // a length byte, the text, CR

[[noreturn, gnu::used]] void start_c()
{
	// At most 126 bytes of text, ended early by its CR.
	static char storage[128];
	static char *argv[66] = {const_cast<char *>("murv")};
	size_t length = psp_command_tail[0] < 127 ? psp_command_tail[0] : 127;
	std::string_view tail(reinterpret_cast<const char *>(psp_command_tail + 1), length);
	tail = tail.substr(0, tail.find('\r'));
	int argc = 1 + split_command_tail(tail, storage, std::span(argv).subspan(1));

	for (auto *init = __init_array_start; init != __init_array_end; init++)
		(*init)();
	dos::exit(static_cast<unsigned char>(run_main(argc, argv)));
}
}

// The compiled code addresses the stack through ESP, whose upper half DOS
// leaves as it finds it; .bss must be cleared before anything uses it.
asm(".section .text.start, \"ax\", @progbits\n"
    ".globl _start\n"
    "_start:\n"
    "	movzwl %sp, %esp\n"
    "	cld\n"
    "	movw $__bss_start, %di\n"
    "	movw $__bss_end, %cx\n"
    "	subw %di, %cx\n"
    "	xorb %al, %al\n"
    "	rep stosb\n"
    "	call start_c\n");
