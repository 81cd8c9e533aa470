// The research family's part of the program: its screens' factories in the shell's creation
// table, and the opening of the technology details popup.
#pragma once

#include "Core/ModelHooks.h"

#include <cstdint>

class CModelViewWindow;
class CTechTreeEntry;
class classShipTypes;
class classStarShip;

// Registers the research screen, the technology details popup, the design focus panel and the
// ship upgrade screen; the program calls it once
// before it starts.
void RegisterResearchScreens();
// What the research screens do with a notice of the model: the research screen's lists rebuilt, the
// design screens' component entries dropped, a retired design or its component let go, a technology
// made obtainable added to the chart. Registration subscribes it to those kinds.
void ResearchScreensInvalidate(const Invalidation& notice);
// Hands the technology to the details popup made for the shell and shows it as a popup; nothing
// when the popup does not exist.
void ShowTechDetailsPopup(CTechTreeEntry* tech);
// The ship upgrade screen made for the shell, for one ship or for every ship of a design (with the
// target preselected when given); nothing when the screen does not exist.
void OpenShipUpgradeScreen(classStarShip* ship);
void OpenShipUpgradeScreenForDesign(classShipTypes* design, classShipTypes* target);
// The design focus panel made for the shell, shown as a popup.
void ShowShipDesignFocusPanel();
// A design the player confirmed for deletion: the shipyard made for the shell deletes it (its lists
// hold entries of it); without one the galaxy deletes it.
void DeleteDesignThroughShipYard(classShipTypes* design);
// A design the galaxy retires: the shipyard made for the shell lets go of it.
void ForgetRetiredDesignInShipYard(const classShipTypes* design);
// The design screen made for the shell, on the design (null: a new design), as the main screen's
// design panel; nothing when the screen does not exist.
void OpenShipDesignScreen(classShipTypes* design);
// The main screen's shipyard panel with the design selected under its kind and filter.
void ShowDesignInShipyard(classShipTypes* design);
// A design made obsolete or deleted: the design screen made for the shell lets go of its entries
// and thumbnail.
void ForgetDesignInDesignScreen(const classShipTypes* design);
// The component definition of a design that goes with it: the design screen made for the shell
// removes it with its entries; without that screen only the entries are dropped.
void ForgetShipDesignComponent(classShipTypes* design);
// The 3D view of the design screen, else of the shipyard, made for the shell, when it shows; null
// when neither shows (the ship view keys turn it).
CModelViewWindow* ShownDesignShipView();
// The design screen's own keys, while it shows: 256 shows or hides the hardpoint markers, 257 takes
// the selected part off, 262 picks it up to place it again.
void OnShipDesignScreenKey(int32_t command);
