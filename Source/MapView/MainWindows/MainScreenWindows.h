// The main screen's popup windows (alert, achievement, research headline), a library over the shell: the program
// registers their factories with the shell's screen creation before it starts.
#pragma once

void RegisterMainScreenWindows();
