/* For wine_terminal_test.py: runs the command line in %MURV_CHILD% in this
 * console and writes to the file named by its argument the console output
 * mode before, whether it ever differed while the child ran, the mode after,
 * the cursor's place in the screen buffer after, and the child's exit
 * status. Survives the Ctrl-C that ends the child, and turns the console's
 * echo off. With %MURV_WINDOW% set to "WIDTH HEIGHT LEFT TOP RIGHT BOTTOM",
 * the screen buffer is given that size and the window that place in it
 * first, as a console scrolled back or sideways has. With %MURV_SEEN% set to
 * a file name, that file is made once the mode has been seen to differ. */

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
	char window[64], seen[MAX_PATH];
	HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE);
	DWORD before = 0, now = 0, after = 0, status = 0, input_mode;
	CONSOLE_SCREEN_BUFFER_INFO info;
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
	/* No echo, so that the reply typed leaves the cursor where the child
	 * put it. */
	if (GetConsoleMode(in, &input_mode))
		SetConsoleMode(in, input_mode & ~ENABLE_ECHO_INPUT);
	if (GetEnvironmentVariableA("MURV_WINDOW", window, sizeof window)) {
		int w, h, l, t, r, b;
		COORD size;
		SMALL_RECT place;
		if (sscanf(window, "%d %d %d %d %d %d", &w, &h, &l, &t, &r, &b) != 6)
			return 2;
		size.X = (SHORT)w;
		size.Y = (SHORT)h;
		place.Left = (SHORT)l;
		place.Top = (SHORT)t;
		place.Right = (SHORT)r;
		place.Bottom = (SHORT)b;
		if (!SetConsoleScreenBufferSize(out, size) ||
		    !SetConsoleWindowInfo(out, TRUE, &place))
			return 5;
	}
	GetConsoleMode(out, &before);
	if (!CreateProcessA(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
		return 3;
	while (WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT)
		if (!changed && GetConsoleMode(out, &now) && now != before) {
			changed = 1;
			if (GetEnvironmentVariableA("MURV_SEEN", seen, sizeof seen)) {
				FILE *f = fopen(seen, "w");
				if (f)
					fclose(f);
			}
		}
	GetConsoleMode(out, &after);
	GetExitCodeProcess(pi.hProcess, &status);
	if (!GetConsoleScreenBufferInfo(out, &info))
		return 5;
	report = fopen(argv[1], "w");
	if (!report)
		return 4;
	fprintf(report, "before=%lu during=%s after=%lu cursor=%d,%d status=%lu\n", before,
		changed ? "changed" : "unchanged", after, info.dwCursorPosition.X,
		info.dwCursorPosition.Y, status);
	fclose(report);
	return 0;
}
