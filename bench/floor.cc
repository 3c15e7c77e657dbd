// The floor: the cheapest process there is, an entry point that only exits.

#include "sys-kernel.h"

extern "C" [[noreturn]] void _start()
{
	sys::kernel::exit_group(0);
}
