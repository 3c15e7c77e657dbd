/* For wine_terminal_test.py: runs the command line in %MURV_CHILD% in this
 * console and writes to the file named by its argument the console output
 * mode before, whether it ever differed while the child ran, the mode after,
 * and the child's exit status. Survives the Ctrl-C that ends the child. */

#include <stdio.h>
#include <windows.h>

static BOOL WINAPI stay(DWORD event)
{
	(void)event;
	return TRUE;
}

int main(int argc, char **argv)
{
	static char line[32768];
	HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
	DWORD before = 0, now = 0, after = 0, status = 0;
	int changed = 0;
	STARTUPINFOA si;
	PROCESS_INFORMATION pi;
	FILE *report;

	ZeroMemory(&si, sizeof si);
	si.cb = sizeof si;
	if (argc != 2 || !GetEnvironmentVariableA("MURV_CHILD", line, sizeof line))
		return 2;
	/* A handler, not SetConsoleCtrlHandler(NULL, ...): the child would
	 * inherit the ignoring of Ctrl-C. */
	SetConsoleCtrlHandler(stay, TRUE);
	GetConsoleMode(out, &before);
	if (!CreateProcessA(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
		return 3;
	while (WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT)
		if (GetConsoleMode(out, &now) && now != before)
			changed = 1;
	GetConsoleMode(out, &after);
	GetExitCodeProcess(pi.hProcess, &status);
	report = fopen(argv[1], "w");
	if (!report)
		return 4;
	fprintf(report, "before=%lu during=%s after=%lu status=%lu\n", before,
		changed ? "changed" : "unchanged", after, status);
	fclose(report);
	return 0;
}
