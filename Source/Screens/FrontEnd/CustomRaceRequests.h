// How the front end's screens reach the race designer, its race list and its ship style designer
// without their classes: the working race and the figures the designer's pages share, and the steps
// the screens start in one another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPropertyBucket;
class classCivilization;

// The working race every page edits; null while no designer exists.
classCivilization* GetCustomRace();
// True when no designer exists or it edits the player's own race.
bool IsEditingPlayerRace();
// Applies a race configuration to a civilization before a game (the race page's previews and the
// designer's working race). The galaxy then has only its tree definitions (the game's trees are
// made for a new game): the civilization takes the definition of its tree (the model's own rule
// for a civilization without a game tree) and its starting technologies are marked known in it. False without a configuration.
bool ApplyRaceBeforeGame(classCivilization& civ, CPropertyBucket* config);
// Recolour one tab when the designer exists and shows.
void RefreshAbilitiesTabColour();
void RefreshTechTabColour();
// The technology points left and spent of the technologies page, as last computed.
int32_t GetRemainingTechPoints();
void PublishTechPoints(int32_t remaining, int32_t spent);
// The ability points spent, as last computed (the remainder goes to the race validation).
void PublishAbilityPoints(int32_t remaining, int32_t spent);
// Whether the race starts with the technology: marked known (not merely cheap enough: before a
// game research has no price) and in its tech tree; technology 0 never counts.
bool IsStartingTech(const classCivilization& race, int32_t id);
std::vector<std::string> StartingTechNames(const classCivilization& race);
// The abilities summed (inherent plus assigned), one "%s: %+ld" line per ability that is not zero.
std::string BuildRaceAbilitySummary(const classCivilization& race, const char* lineFormat);

// Whether the program has the designer.
bool HasRaceDesigner();
// The designer made (its layout loaded) and ready to be shown; false when the program has none.
bool PrepareRaceDesigner();
// The designer begins editing the race of that name, the player's own or a computer opponent's
// (it stays hidden).
void BeginRaceDesignerEdit(const char* raceName, bool playerRace);
// The same, and the designer shows on its first page.
void OpenRaceDesigner(const char* raceName, bool playerRace);
// The designer shows on its first page with the working race as it is.
void ShowRaceDesignerFirstPage();
// Loads the saved race into the working race; 1 when it was loaded, 0 (and the designer's own
// handling of a missing race, reported when asked) otherwise or without a designer.
int32_t LoadDesignedRace(const char* name, bool report);
// Back to the base race (with reapply, as the Clear button does).
void ResetDesignedRace(bool reapply);
// Writes the working race to its file; deletes a saved race.
void SaveDesignedRace();
void DeleteDesignedRace(const char* name);
// The working race and the designer's fields take the name and description the description edit
// answered.
void AcceptRaceDescription(const std::string& name, const std::string& description);
// The working race and the name field take the name.
void RenameDesignedRace(const std::string& name);
// The designer re-reads the working race into its fields and pages.
void RefreshRaceDesigner();
// Leaving for the ship style designer, and back from it (the appearance page shows the style).
void HideRaceDesigner();
void ReturnToRaceDesigner();

// The race list (SaveRaceWnd.cpp) shown again, closed, or re-read from the saved races.
void ShowRaceList();
void HideRaceList();
void RefreshRaceList();

// The ship style designer (CustomShipStyleWnd.cpp) shown again; the style it edits saved under the
// name (false when not written); a saved style deleted.
void ShowShipStyleDesigner();
bool SaveShipStyle(const char* name);
void DeleteShipStyle(const char* name);
// "<user>\ShipStyles\<name>.xml", under "Larkmoor" in ranked online and tournament games; empty
// for a name that is no plain file name or without a user folder.
std::string ShipStyleFilePath(const char* name, bool forWriting);
