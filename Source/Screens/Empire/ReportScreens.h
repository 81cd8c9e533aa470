// The empire's report screens in the shell's creation table: the quarterly report, the random
// event popup, the end-of-game summary and the statistics graph screen.
#pragma once

void RegisterReportScreens();
// A turn's statistics were recorded: the statistics screen, while it shows, draws them.
void RefreshReportGraphs();
