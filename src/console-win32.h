// What murv.exe's start shares with its console half: the code page that
// answers are converted into, and whose lead bytes the matcher is given.
#pragma once

/// The code page replies come in: the console's input code page, or with
/// no console the OEM code page, which cmd writes to pipes and files.
unsigned reply_code_page();
