// The game program.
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
#include "Shell/ProgramEntry.h"

int main(int argc, char** argv) {
    RegisterFrontEndScreens();
    RegisterShipScreens();
    RegisterGameScreen();
    RegisterMainScreenWindows();
    SetModOptionsRefresh(&ApplyModsOption);
    RegisterPlanetScreens();
    RegisterResearchScreens();
    RegisterDiplomacyScreens();
    RegisterEmpireScreens();
    return ShellMain(argc, argv);
}
