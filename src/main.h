// The run, which every entry calls once it has the arguments. The entries
// run no global constructors: murv has none, and a binary that would need
// them run is refused, by the build or, for murv.exe, by its suite.
#pragma once

#include <span>

/// murv's run: usage, cursor, reply, status. Windows and DOS have an
/// environment too, but only the POSIX console reads it, so their entries
/// give none: a null pointer that no lookup reads.
int murv_main(int argc, char **argv, char **envp = nullptr);

/// The run's steps 4 to 7: reads the reply from standard input and gives
/// the 1-based position of the first of `answers` it names, or 0 for none.
/// `environment` names the locale, where the console reads one.
int reply_status(std::span<const char *const> answers, const char *const *environment);
