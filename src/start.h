// What the start code of a program without a C library needs on every
// platform. murv has no global constructors, and the link refuses a binary
// that would need them run.
#pragma once

// main by its symbol: C++ lets no function call ::main by name.
int run_main(int argc, char **argv) asm("main");
