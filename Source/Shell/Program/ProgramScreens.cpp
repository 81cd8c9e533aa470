// The program's screens.
#include "Shell/Program/ProgramScreens.h"

#include "MapView/MainWindows/BrowseWnd.h"
#include "MapView/MainWindows/MainScreenWindows.h"
#include "Screens/Diplomacy/DiplomacyScreens.h"
#include "Screens/Empire/EmpireScreens.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/OptionsWnd.h"
#include "Screens/Planets/PlanetScreens.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Ships/ShipScreens.h"
#include "Shell/GameScreenLink.h"

// Calls the registration function of each screen family in turn. ApplyModsOption is only handed
// over as a function pointer and does not run here. A new family needs its own call in this list
// to be registered along with the others.
void RegisterProgramScreens() {
    RegisterFrontEndScreens();
    RegisterShipScreens();
    RegisterGameScreen();
    RegisterMainScreenWindows();
    SetModOptionsRefresh(&ApplyModsOption);
    RegisterPlanetScreens();
    RegisterResearchScreens();
    RegisterDiplomacyScreens();
    RegisterEmpireScreens();
}
