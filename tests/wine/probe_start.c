/* For the wine suites of the ARM64 murv.exe, whose probes Debian has no C
 * runtime to link with: a probe's entry, which takes the arguments from
 * msvcrt.dll, as the C runtime's own entry does, and exits with main's
 * status. */

#include <stdlib.h>

int main(int argc, char **argv);
/* What the C runtime's entry calls in msvcrt.dll for main's arguments. */
int __getmainargs(int *argc, char ***argv, char ***env, int wildcards, int *startup);

void probe_start(void)
{
	int argc, startup = 0;
	char **argv, **env;

	__getmainargs(&argc, &argv, &env, 0, &startup);
	exit(main(argc, argv));
}
