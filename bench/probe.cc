// Runs one command and prints its wall and CPU time, or with -m its peak
// resident memory.
//
// usage: bench_probe [-m] INPUT COMMAND ARGS...
//
// A process's own peak memory (ru_maxrss) also counts the process it was
// exec'd from, so -m reads the kernel's high-water mark (VmHWM) of the
// command itself, stopped under ptrace just before it exits.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

void redirect(const char *input)
{
	int in = open(input, O_RDONLY), null = open("/dev/null", O_WRONLY);
	dup2(in, 0);
	dup2(null, 1);
	dup2(null, 2);
}

int time_run(char **argv)
{
	posix_spawn_file_actions_t fa;
	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_addopen(&fa, 0, argv[0], O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);

	timespec start, end;
	clock_gettime(CLOCK_MONOTONIC, &start);
	pid_t pid;
	if (posix_spawn(&pid, argv[1], &fa, nullptr, argv + 1, environ) != 0)
		return 1;
	int status;
	rusage ru;
	if (wait4(pid, &status, 0, &ru) != pid)
		return 1;
	clock_gettime(CLOCK_MONOTONIC, &end);

	double wall = (end.tv_sec - start.tv_sec) * 1e6 + (end.tv_nsec - start.tv_nsec) / 1e3;
	double cpu = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e6 + ru.ru_utime.tv_usec +
		     ru.ru_stime.tv_usec;
	printf("%.1f %.1f\n", wall, cpu);
	return 0;
}

int peak_memory(char **argv)
{
	pid_t pid = fork();
	if (pid == 0) {
		redirect(argv[0]);
		ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
		execv(argv[1], argv + 1);
		_exit(127);
	}
	int status;
	waitpid(pid, &status, 0); // stopped at the exec
	ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
	ptrace(PTRACE_CONT, pid, nullptr, nullptr);
	long peak = -1;
	while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
		int sig = WSTOPSIG(status);
		if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
			char path[64], line[256];
			snprintf(path, sizeof path, "/proc/%d/status", pid);
			FILE *f = fopen(path, "r");
			while (f && fgets(line, sizeof line, f))
				if (strncmp(line, "VmHWM:", 6) == 0)
					peak = atol(line + 6);
			if (f)
				fclose(f);
			sig = 0;
		}
		ptrace(PTRACE_CONT, pid, nullptr, sig == SIGTRAP ? 0 : sig);
	}
	printf("%ld\n", peak);
	return peak < 0;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc > 3 && strcmp(argv[1], "-m") == 0)
		return peak_memory(argv + 2);
	if (argc > 2)
		return time_run(argv + 1);
	return 2;
}
