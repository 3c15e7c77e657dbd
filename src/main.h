// The run, which every entry calls once it has the arguments. The entries
// run no global constructors: murv has none, and each build refuses a
// binary that would need them run.
#pragma once

/// murv's run: usage, cursor, reply, status. Windows and DOS have an
/// environment too, but only the POSIX console reads it, so their entries
/// give none: a null pointer that no lookup reads.
int murv_main(int argc, char **argv, char **envp = nullptr);
