// The domestic policy family's registration with the shell: the domestic screen, the government
// screen and the election, ethics and governor windows.
#pragma once

void RegisterDomesticScreens();
