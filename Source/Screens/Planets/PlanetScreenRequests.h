// How the planet screens open each other: the colony screen, its details page and the agent
// placement dialog ask through these, so none of them needs another's class.
#pragma once

#include <cstdint>

class classPlanet;
class classEditFieldWin;

// The planet details of the planet, going back to the panel mode when they close: the main
// screen's details panel, or the page alone without the main screen. Nothing without the page.
void ShowPlanetDetailsOf(classPlanet* planet, int32_t returnPanelMode);
// Back from the page that is leaving to the colony screen on the planet: the colony screen takes
// the planet and refreshes, the page hides, and the colony screen shows as the main screen's panel.
// Nothing without the colony screen or a planet.
void ReturnToColonyScreen(classPlanet* planet, classEditFieldWin* leaving);
// The agent placement dialog on the planet, as a popup. Nothing without the dialog or a planet.
void ShowAgentPlacementFor(classPlanet* planet);
