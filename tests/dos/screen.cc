// Sets up the text screen for the cursor tests through the BIOS: 25 (80x25,
// mode 3, page 0 shown), 40 (40x25, mode 1), 50 (80x50: mode 3 with the 8x8
// font), page1 (page 1 shown), or norows (the row count at 0040h:0084h
// cleared, as a BIOS that keeps none leaves it). Exits with 1 on any other
// argument.
// usage: screen 25|40|50|page1|norows

#include <string_view>

#include "main.h"

namespace {

void set_mode(unsigned short ax)
{
	asm volatile("int $0x10" : "+a"(ax) : : "bx", "cx", "dx", "cc");
}

} // namespace

int murv_main(int argc, char **argv, char **)
{
	std::string_view what = argc == 2 ? argv[1] : "";
	if (what == "25") {
		set_mode(0x0003);
	} else if (what == "40") {
		set_mode(0x0001);
	} else if (what == "50") {
		set_mode(0x0003);
		unsigned short ax = 0x1112; // the 8x8 font: 50 rows on a VGA
		asm volatile("int $0x10" : "+a"(ax) : "b"(0) : "cx", "dx", "cc");
	} else if (what == "page1") {
		set_mode(0x0501);
	} else if (what == "norows") {
		asm volatile("pushw $0x40\n"
			     "popw %%fs\n"
			     "movb $0, %%fs:0x84"
			     :
			     :
			     : "memory");
	} else {
		return 1;
	}
	return 0;
}
