// The entry on the C library, which has set up the process: main hands the
// arguments and the environment to the run.

#include "main.h"

int main(int argc, char **argv, char **envp)
{
	return murv_main(argc, argv, envp);
}
