// The empire's report screens in the shell's creation table: the quarterly report, the random
// event popup, the end-of-game summary and the statistics graph screen.
#pragma once

void RegisterReportScreens();
