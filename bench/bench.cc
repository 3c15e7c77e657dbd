// Times murv against a process that does nothing, against one that does
// murv's I/O and nothing else, and against the same job done by shell
// scripts, spawning each in turn (A B A B) so that drift in a noisy machine
// falls on all of them alike, and in environments of several sizes; with
// perf, strace and valgrind, counts each one's page faults, system calls
// and instructions too. Prints figures; asserts nothing.
//
// usage: murv_bench PROBE MURV FLOOR IO_FLOOR LIBC_FLOOR [ROUNDS]
// FLOOR is the cheapest process there is: an entry point that only exits.
// IO_FLOOR does murv's I/O for a reply from a file: its write, terminal
// test, reads and exit. LIBC_FLOOR is a static C program whose main
// returns 0.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// An environment: its entries, each NAME=VALUE.
using environment = std::vector<std::string>;

struct command {
	std::string name;
	std::vector<std::string> argv;
	std::string input;                   // what standard input holds, from a file
	std::optional<environment> env = {}; // else the benchmark's own
	size_t against = 0;                  // the row its ratios are taken against
};

struct sample {
	double wall_us, cpu_us;
};

std::string input_file(const std::string &input)
{
	char path[] = "/tmp/murv_bench_XXXXXX";
	int fd = mkstemp(path);
	if (fd < 0 || write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
		perror("murv_bench: input file");
		exit(1);
	}
	close(fd);
	return path;
}

std::string probe_path;

double median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	size_t n = v.size();
	return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs argv once through the probe, with standard input from the file `in`
// and the environment `env`, and returns the line the probe printed.
std::string probe(const std::vector<std::string> &args, const std::string &in,
		  const std::optional<environment> &env, bool memory = false)
{
	std::vector<char *> argv = {const_cast<char *>(probe_path.c_str())};
	if (memory)
		argv.push_back(const_cast<char *>("-m"));
	argv.push_back(const_cast<char *>(in.c_str()));
	for (const std::string &a : args)
		argv.push_back(const_cast<char *>(a.c_str()));
	argv.push_back(nullptr);
	std::vector<char *> envp;
	if (env) {
		for (const std::string &e : *env)
			envp.push_back(const_cast<char *>(e.c_str()));
		envp.push_back(nullptr);
	}

	int out[2];
	if (pipe(out) != 0) {
		perror("murv_bench: pipe");
		exit(1);
	}
	posix_spawn_file_actions_t fa;
	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_adddup2(&fa, out[1], 1);
	posix_spawn_file_actions_addclose(&fa, out[0]);
	pid_t pid;
	if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), env ? envp.data() : environ) !=
	    0) {
		perror(argv[0]);
		exit(1);
	}
	posix_spawn_file_actions_destroy(&fa);
	close(out[1]);
	char line[128] = "";
	ssize_t n = read(out[0], line, sizeof line - 1);
	close(out[0]);
	int status;
	waitpid(pid, &status, 0);
	if (n <= 0 || status != 0) {
		fprintf(stderr, "murv_bench: %s did not run\n", args[0].c_str());
		exit(1);
	}
	return line;
}

sample spawn(const command &c, const std::string &in)
{
	sample s;
	sscanf(probe(c.argv, in, c.env).c_str(), "%lf %lf", &s.wall_us, &s.cpu_us);
	return s;
}

// Peak resident memory in KiB, the median of a few runs.
double peak_kib(const command &c, const std::string &in)
{
	std::vector<double> peaks;
	for (int i = 0; i < 5; i++)
		peaks.push_back(atof(probe(c.argv, in, c.env, true).c_str()));
	return median(peaks);
}

// The whole text of the file at `path`, which is then removed.
std::string take_file(const std::string &path)
{
	std::string text;
	FILE *f = fopen(path.c_str(), "r");
	for (int ch; f && (ch = fgetc(f)) != EOF;)
		text += static_cast<char>(ch);
	if (f)
		fclose(f);
	unlink(path.c_str());
	return text;
}

// System calls of one run, counted by strace; -1 when strace is missing.
long syscalls(const command &c, const std::string &in)
{
	if (access("/usr/bin/strace", X_OK) != 0)
		return -1;
	std::string log = input_file("");
	std::vector<std::string> args = {"/usr/bin/strace", "-f", "-qq", "-o", log};
	args.insert(args.end(), c.argv.begin(), c.argv.end());
	probe(args, in, c.env);
	std::string text = take_file(log);
	return std::count(text.begin(), text.end(), '\n');
}

// Page faults of a run, the mean of a few runs, counted by perf; -1 when
// perf is missing or cannot count them here. A run's count moves by one
// or two with where the kernel puts the stack, for murv and the floors
// alike.
double page_faults(const command &c, const std::string &in)
{
	if (access("/usr/bin/perf", X_OK) != 0)
		return -1;
	const int runs = 100;
	long total = 0;
	for (int i = 0; i < runs; i++) {
		std::string log = input_file("");
		std::vector<std::string> args = {"/usr/bin/perf", "stat", "-x,", "-e",
						 "page-faults",   "-o",   log,   "--"};
		args.insert(args.end(), c.argv.begin(), c.argv.end());
		probe(args, in, c.env);
		// The line of the count: the number, its unit, the event's name.
		std::string text = take_file(log);
		size_t at = text.find(",,page-faults");
		if (at == text.npos)
			return -1;
		size_t start = text.rfind('\n', at);
		total += atol(text.c_str() + (start == text.npos ? 0 : start + 1));
	}
	return static_cast<double>(total) / runs;
}

// User-space instructions of one run, counted by callgrind (a count, so
// the same on a loaded machine); -1 when valgrind is missing.
long instructions(const command &c, const std::string &in)
{
	if (access("/usr/bin/valgrind", X_OK) != 0)
		return -1;
	std::string log = input_file("");
	std::vector<std::string> args = {"/usr/bin/valgrind", "--tool=callgrind",
					 "--callgrind-out-file=/dev/null", "--log-file=" + log};
	args.insert(args.end(), c.argv.begin(), c.argv.end());
	probe(args, in, c.env);
	std::string text = take_file(log);
	size_t at = text.find("Collected : ");
	return at == text.npos ? -1 : atol(text.c_str() + at + 12);
}

// A fresh copy of the program at `path`. Two binaries can start at
// different speeds for no reason in their code (how the file lies in the
// page cache), so both sides are timed from copies made the same way.
std::string fresh_copy(const std::string &path)
{
	std::string copy = input_file("");
	FILE *from = fopen(path.c_str(), "rb"), *to = fopen(copy.c_str(), "wb");
	if (!from || !to) {
		perror(path.c_str());
		exit(1);
	}
	char buf[65536];
	for (size_t n; (n = fread(buf, 1, sizeof buf, from)) > 0;)
		fwrite(buf, 1, n, to);
	fclose(from);
	fclose(to);
	chmod(copy.c_str(), 0755);
	return copy;
}

long stripped_size(const std::string &path)
{
	std::string copy = input_file("");
	probe({"/usr/bin/strip", "-o", copy, path}, "/dev/null", {});
	struct stat st;
	long size = stat(copy.c_str(), &st) == 0 ? st.st_size : -1;
	unlink(copy.c_str());
	return size;
}

// Runs the commands in turn for `rounds` rounds and prints one row for
// each, its ratios taken against its `against` row, the first by default.
void table(const char *title, const std::vector<command> &commands, int rounds)
{
	std::vector<std::string> inputs;
	for (const command &c : commands)
		inputs.push_back(input_file(c.input));

	size_t n = commands.size();
	std::vector<std::vector<sample>> runs(n);
	for (int r = 0; r < rounds + 10; r++)
		for (size_t i = 0; i < n; i++) {
			sample s = spawn(commands[i], inputs[i]);
			if (r >= 10) // the first rounds only warm the caches
				runs[i].push_back(s);
		}

	printf("\n%s (%d rounds, medians)\n", title, rounds);
	printf("%-34s %9s %9s %8s %8s %9s %7s %9s %12s\n", "command", "wall us", "cpu us",
	       "wall/fl", "cpu/fl", "peak KiB", "faults", "syscalls", "instructions");
	for (size_t i = 0; i < n; i++) {
		std::vector<double> wall, cpu, wall_ratio, cpu_ratio;
		for (int r = 0; r < rounds; r++) {
			const sample &s = runs[i][r], &f = runs[commands[i].against][r];
			wall.push_back(s.wall_us);
			cpu.push_back(s.cpu_us);
			wall_ratio.push_back(s.wall_us / f.wall_us);
			cpu_ratio.push_back(f.cpu_us > 0 ? s.cpu_us / f.cpu_us : 1);
		}
		printf("%-34s %9.0f %9.0f %8.3f %8.3f %9.0f %7.2f %9ld %12ld\n",
		       commands[i].name.c_str(), median(wall), median(cpu), median(wall_ratio),
		       median(cpu_ratio), peak_kib(commands[i], inputs[i]),
		       page_faults(commands[i], inputs[i]), syscalls(commands[i], inputs[i]),
		       instructions(commands[i], inputs[i]));
	}
	for (const std::string &in : inputs)
		unlink(in.c_str());
}

const char *script = "printf '\\033[%sf' \"$1\"; read -r r; "
		     "case $r in [yY]) exit 1;; [nN]) exit 2;; esac; exit 0";

} // namespace

int main(int argc, char **argv)
{
	if (argc < 6) {
		fprintf(stderr,
			"usage: murv_bench PROBE MURV FLOOR IO_FLOOR LIBC_FLOOR [ROUNDS]\n");
		return 2;
	}
	probe_path = argv[1];
	std::string murv = fresh_copy(argv[2]), floor = fresh_copy(argv[3]),
		    io_floor = fresh_copy(argv[4]), io_floor_again = fresh_copy(argv[4]),
		    libc_floor = fresh_copy(argv[5]);
	int rounds = argc > 6 ? atoi(argv[6]) : 1000;

	// The floor of murv's own job, and a second copy of it, whose ratio to
	// the first is what the machine's noise alone gives.
	table("murv against the floor that does its I/O, reply n from a file",
	      {{"(f) floor: murv's I/O only", {io_floor, "5;1", "Y", "N"}, "n\n"},
	       {"(f) the same, another copy", {io_floor_again, "5;1", "Y", "N"}, "n\n"},
	       {"(a) murv '5;1' Y N", {murv, "5;1", "Y", "N"}, "n\n"}},
	      rounds);

	table("murv against the floors and shell scripts",
	      {{"(b) floor: _start only exits", {floor}, ""},
	       {"(e) floor: static C, returns 0", {libc_floor}, ""},
	       {"(a) murv '5;1' Y N", {murv, "5;1", "Y", "N"}, "n\n"},
	       {"(c) dash script", {"/bin/dash", "-c", script, "sh", "5;1"}, "n\n"},
	       {"(d) bash script", {"/bin/bash", "-c", script, "sh", "5;1"}, "n\n"}},
	      rounds);

	// The floor is given the same arguments, to show what the kernel's copy
	// of a long argument list costs any program.
	std::vector<std::string> hundred = {murv, "5;1"}, many = {murv, "5;1"};
	for (int k = 1; k <= 10000; k++) {
		std::string option = "opt" + std::to_string(k);
		if (k <= 100)
			hundred.push_back(option);
		many.push_back(option);
	}
	std::vector<std::string> floor_hundred = hundred, floor_many = many;
	floor_hundred[0] = floor_many[0] = floor;
	table("cost as work grows",
	      {{"floor", {floor}, ""},
	       {"floor, 101 arguments", floor_hundred, ""},
	       {"floor, 10001 arguments", floor_many, ""},
	       {"1 option, reply of 1 byte", {murv, "5;1", "Y"}, "y\n"},
	       {"1 option, reply of 9 bytes", {murv, "5;1", "Y"}, "yyyyyyyyy\n"},
	       {"100 options, reply of 1 byte", hundred, "y\n"},
	       {"100 options, reply of 9 bytes", hundred, "yyyyyyyyy\n"},
	       {"10000 options, reply of 1 byte", many, "y\n"},
	       {"10000 options, reply of 9 bytes", many, "yyyyyyyyy\n"}},
	      rounds / 4);

	// Each environment's entries are 100 bytes long, none a locale variable:
	// murv reads them only for a reply with a byte above ASCII, which needs
	// the locale's lead bytes. ア in Shift_JIS is 83 41.
	environment none, small, large;
	for (int k = 0; k < 1000; k++) {
		char entry[101];
		snprintf(entry, sizeof entry, "BENCH_%04d=%089d", k, 0);
		(k < 100 ? small : large).push_back(entry);
	}
	large.insert(large.begin(), small.begin(), small.end());
	const environment sjis = {"LANG=ja_JP.SJIS"};
	environment large_sjis = large;
	large_sjis.push_back(sjis[0]);
	std::vector<std::string> ask = {murv, "5;1", "Y", "\x83\x41"};
	table("cost as the environment grows, reply n but where named",
	      {{"floor, empty environment", {floor}, "", none},
	       {"murv, empty environment", ask, "n\n", none, 0},
	       {"floor, 10 KB environment", {floor}, "", small},
	       {"murv, 10 KB environment", ask, "n\n", small, 2},
	       {"floor, 100 KB environment", {floor}, "", large},
	       {"murv, 100 KB environment", ask, "n\n", large, 4},
	       {"murv, Shift_JIS reply, LANG alone", ask, "\x83\x41\n", sjis, 0},
	       {"murv, Shift_JIS reply, 100 KB", ask, "\x83\x41\n", large_sjis, 4}},
	      rounds / 4);

	printf("\nstripped size: murv %ld bytes, floor %ld bytes, I/O floor %ld bytes, "
	       "C floor %ld bytes\n",
	       stripped_size(murv), stripped_size(floor), stripped_size(io_floor),
	       stripped_size(libc_floor));
	unlink(libc_floor.c_str());
	unlink(io_floor.c_str());
	unlink(io_floor_again.c_str());
	unlink(murv.c_str());
	unlink(floor.c_str());
	return 0;
}
