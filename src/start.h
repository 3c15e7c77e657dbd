#pragma once

// What the start code of a program without a C library needs on every
// platform.

// main by its symbol: C++ lets no function call ::main by name.
int run_main(int argc, char **argv) asm("main");

extern "C" {
// Gathered by the linker.
extern void (*const __init_array_start[])();
extern void (*const __init_array_end[])();
}

/// Runs the global constructors, as a C library's start-up would.
inline void run_constructors()
{
	for (auto *init = __init_array_start; init != __init_array_end; init++)
		(*init)();
}
