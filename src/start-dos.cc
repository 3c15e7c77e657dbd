// The entry of murv.com: DOS loads the image at offset 100h of a segment
// that starts with the program segment prefix, and clears nothing. Splits
// the command tail into arguments and hands them to the run; no C library,
// no global constructors (the link refuses any).

#include "start-dos.h"

#include "command_tail.h"
#include "main.h"
#include "syscall-dos.h"

byte_range dos_leads[8];
size_t dos_lead_count;

namespace {

// The bytes after the command tail's length byte, at 80h, to the end of the
// 256-byte program segment prefix: at most 126 of text and its CR.
constexpr size_t tail_room = 0x100 - 0x80 - 1;

} // namespace

extern "C" {
// From the linker script.
extern const unsigned char psp_command_tail[]; // a length byte, the text, CR

[[noreturn, gnu::used]] void start_c()
{
	// The split arguments, each ended by a NUL, and the program's name, the
	// arguments (each but the last a byte and a blank at least) and the
	// null pointer. Both live in .bss, which takes no room in the file.
	static char storage[tail_room + 1];
	static char *argv[1 + (tail_room + 1) / 2 + 1];
	dos_lead_count = dos::dbcs_lead_bytes(dos_leads);
	argv[0] = const_cast<char *>("murv");
	// The text, ended early by its CR.
	const char *text = reinterpret_cast<const char *>(psp_command_tail + 1);
	size_t length = 0;
	while (length < psp_command_tail[0] && length < tail_room && text[length] != '\r')
		length++;
	std::string_view tail(text, length);
	int argc =
		1 + split_command_tail(tail, storage, std::span(argv).subspan(1), dos_lead_bytes());
	dos::exit(static_cast<unsigned char>(murv_main(argc, argv)));
}
}

// The compiled code addresses the stack through ESP, whose upper half DOS
// leaves as it finds it; .bss must be cleared before anything uses it.
// start_c does not return, so it is jumped to.
asm(".pushsection .text.start, \"ax\", @progbits\n"
    ".globl _start\n"
    "_start:\n"
    "	movzwl %sp, %esp\n"
    "	cld\n"
    "	movw $__bss_start, %di\n"
    "	movw $__bss_end, %cx\n"
    "	subw %di, %cx\n"
    "	xorb %al, %al\n"
    "	rep stosb\n"
    "	jmp start_c\n"
    ".popsection\n");
