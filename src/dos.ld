/* A .COM image: one segment, loaded at offset 100h after the program
   segment prefix, entered at its first byte. Nothing runs before the start
   code, so the link refuses global constructors and destructors, which
   would otherwise be kept and never called. */
ENTRY(_start)
psp_command_tail = 0x80;
SECTIONS
{
	. = 0x100;
	.text : { KEEP(*(.text.start)) *(.text .text.*) }
	.rodata : { *(.rodata .rodata.*) }
	.init_array : { KEEP(*(.init_array .init_array.* .ctors .ctors.*)) }
	.fini_array : { KEEP(*(.fini_array .fini_array.* .dtors .dtors.*)) }
	.data : { *(.data .data.*) }
	.bss (NOLOAD) : {
		__bss_start = .;
		*(.bss .bss.*) *(COMMON)
		__bss_end = .;
	}
	/DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
ASSERT(SIZEOF(.init_array) == 0, "global constructors: the start code runs none")
ASSERT(SIZEOF(.fini_array) == 0, "global destructors: the start code runs none")
