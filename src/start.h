// What the start code of a program without a C library needs on every
// platform. murv has no global constructors, and the link refuses a binary
// that would need them run.
#pragma once

// main by its symbol: C++ lets no function call ::main by name. The symbol
// carries the platform's prefix (an underscore on 32-bit Windows). Windows
// and DOS have an environment too, but only the POSIX console reads it, so
// their start code gives none: a null pointer that no lookup reads.
#define murv_symbol_string(prefix) #prefix
#define murv_symbol(prefix, name) murv_symbol_string(prefix) name
int run_main(int argc, char **argv, char **envp = nullptr)
	asm(murv_symbol(__USER_LABEL_PREFIX__, "main"));
