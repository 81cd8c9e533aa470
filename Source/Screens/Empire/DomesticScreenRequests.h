// How the domestic screen's pages reach the screen around them: a page asks through these, so it
// needs no class of the screen that holds it.
#pragma once

// The maintenance list of the lease and maintenance page of the domestic screen the shell made is
// built again. Nothing without the screen.
void RefreshDomesticMaintenance();
