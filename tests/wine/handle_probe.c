/* For the wine suites: runs the command line held (in UTF-8) in a file with
 * the standard input and output that a Windows program can be given but
 * wine's loader never gives one, and writes the child's exit status to a
 * report file.
 *
 * usage: handle_probe.exe CODE_PAGE INPUT OUTPUT COMMAND_FILE REPORT_FILE
 *   CODE_PAGE  0, or the console code page (input and output) to set first
 *   INPUT      - (this program's own), or a file whose bytes fill a pipe
 *              that is then closed
 *   OUTPUT     - (this program's own); pipe:FILE, a pipe drained into FILE;
 *              file:FILE, FILE itself; gone, a pipe whose reader has gone;
 *              full, a full pipe in no-wait mode
 * The report is "status=N", or "status=hung" when the child is still
 * running at the deadline (then ended), or what could not be set up.
 * Nothing here hands msvcrt a va_list (snprintf, swprintf): Debian's arm64
 * wine builds msvcrt as a Unix library, whose va_list is not Windows'. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#define DEADLINE_MS 60000

static wchar_t line[32768];
static char bytes[1 << 17];

static int report(const char *path, const char *text)
{
	FILE *f = fopen(path, "w");
	if (!f)
		return 4;
	fprintf(f, "%s\n", text);
	fclose(f);
	return 0;
}

/* The bytes of a file, at most sizeof bytes; -1 if it cannot be read. */
static long slurp(const char *path)
{
	FILE *f = fopen(path, "rb");
	long n;
	if (!f)
		return -1;
	n = (long)fread(bytes, 1, sizeof bytes, f);
	fclose(f);
	return n;
}

static HANDLE inheritable(HANDLE h)
{
	SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
	return h;
}

int main(int argc, char **argv)
{
	SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
	STARTUPINFOW si;
	PROCESS_INFORMATION pi;
	HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE);
	/* The reading ends: one drained, one kept open so that a full pipe
	 * stays full rather than broken. */
	HANDLE drain = NULL, keep = NULL;
	FILE *drained = NULL;
	const char *output;
	DWORD status = 0, n;
	UINT cp;
	long size;
	char text[64];

	if (argc != 6)
		return 2;
	output = argv[3];
	cp = (UINT)atoi(argv[1]);
	if (cp && (!SetConsoleCP(cp) || !SetConsoleOutputCP(cp)))
		return report(argv[5], "code page refused");

	size = slurp(argv[4]);
	n = size < 0 ? 0 : (DWORD)MultiByteToWideChar(CP_UTF8, 0, bytes, (int)size, line, 32767);
	if (n == 0)
		return report(argv[5], "no command line");
	line[n] = 0;

	if (strcmp(argv[2], "-")) {
		HANDLE w;
		size = slurp(argv[2]);
		if (size < 0 || !CreatePipe(&in, &w, &sa, sizeof bytes))
			return report(argv[5], "no input pipe");
		SetHandleInformation(w, HANDLE_FLAG_INHERIT, 0);
		if (size > 0 && (!WriteFile(w, bytes, (DWORD)size, &n, NULL) || n != (DWORD)size))
			return report(argv[5], "input pipe not filled");
		CloseHandle(w);
	}

	if (!strncmp(output, "pipe:", 5) || !strcmp(output, "gone")) {
		if (!CreatePipe(&drain, &out, &sa, 0))
			return report(argv[5], "no output pipe");
		SetHandleInformation(drain, HANDLE_FLAG_INHERIT, 0);
		if (!strcmp(output, "gone")) {
			CloseHandle(drain);
			drain = NULL;
		} else if (!(drained = fopen(output + 5, "wb"))) {
			return report(argv[5], "no file for the output");
		}
	} else if (!strncmp(output, "file:", 5)) {
		out = CreateFileA(output + 5, GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
				  FILE_ATTRIBUTE_NORMAL, NULL);
		if (out == INVALID_HANDLE_VALUE)
			return report(argv[5], "no output file");
	} else if (!strcmp(output, "full")) {
		char name[64];
		DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
		int tries;
		sprintf(name, "\\\\.\\pipe\\handle-probe-%lu", GetCurrentProcessId());
		keep = CreateNamedPipeA(name, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0, 1024, 0,
					NULL);
		out = CreateFileA(name, GENERIC_WRITE, 0, &sa, OPEN_EXISTING, 0, NULL);
		if (keep == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE ||
		    !SetNamedPipeHandleState(out, &mode, NULL, NULL))
			return report(argv[5], "no no-wait pipe");
		/* Byte by byte: a no-wait pipe takes a write whole or not at all. */
		for (tries = 0; tries < 65536; tries++)
			if (!WriteFile(out, "x", 1, &n, NULL) || n == 0)
				break;
		if (tries == 65536 || n != 0)
			return report(argv[5], "no-wait pipe not full");
	} else if (strcmp(output, "-")) {
		return 2;
	}

	ZeroMemory(&si, sizeof si);
	si.cb = sizeof si;
	si.dwFlags = STARTF_USESTDHANDLES;
	si.hStdInput = inheritable(in);
	si.hStdOutput = inheritable(out);
	si.hStdError = inheritable(GetStdHandle(STD_ERROR_HANDLE));
	if (!CreateProcessW(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
		return report(argv[5], "not started");
	if (drain) {
		/* Only the child holds the write end now: the pipe ends with it. */
		CloseHandle(out);
		while (ReadFile(drain, bytes, sizeof bytes, &n, NULL) && n > 0)
			fwrite(bytes, 1, n, drained);
		fclose(drained);
	}
	if (WaitForSingleObject(pi.hProcess, DEADLINE_MS) == WAIT_TIMEOUT) {
		TerminateProcess(pi.hProcess, 255);
		return report(argv[5], "status=hung");
	}
	GetExitCodeProcess(pi.hProcess, &status);
	sprintf(text, "status=%lu", status);
	return report(argv[5], text);
}
