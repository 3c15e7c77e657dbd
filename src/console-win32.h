// What murv.exe's start shares with its console half: the code page that
// answers are converted into, and whose lead bytes the matcher is given;
// the console mode put back when the run ends.
#pragma once

/// The code page replies come in: the console's input code page, or with
/// no console the OEM code page, which cmd writes to pipes and files.
unsigned reply_code_page();

/// Puts back the console mode that console_enable_sequences changed, if it
/// changed it: the entry calls it once the run has ended, and Ctrl-C and
/// Ctrl-Break do before they end the process.
void console_restore_mode();
