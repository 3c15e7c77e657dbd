// What the start code of a program without a C library needs on every
// platform. murv has no global constructors, and the link refuses a binary
// that would need them run.
#pragma once

// main by its symbol: C++ lets no function call ::main by name. Only a
// POSIX system has an environment to give it.
int run_main(int argc, char **argv, char **envp = nullptr) asm("main");
