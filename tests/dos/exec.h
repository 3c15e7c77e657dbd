// What the DOS test helpers need to run MURV.COM as a parent program does:
// a file made a standard handle, and the child started with a command tail
// as the caller lays it out.
#pragma once

/// Opens `name` with DOS access `mode` (0 read, 1 write, 2 both) and makes
/// it handle `handle`; false when DOS refuses.
bool redirect(unsigned short handle, const char *name, unsigned char mode);

/// Runs `program` with `tail` (a length byte and the text; DOS copies 128
/// bytes whatever they hold) and gives back its status, or -1 when DOS could
/// not start it.
int exec(const char *program, const char *tail);
