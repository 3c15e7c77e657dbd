// The floor: the cheapest process there is, an entry point that only exits.

#include "syscall-linux.h"

extern "C" [[noreturn]] void _start()
{
	sys::exit_group(0);
}
