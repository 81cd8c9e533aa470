// What the ship rules ask of the galaxy around them, gathered in one place: the improvements and
// wonders that change a ship's numbers, messages to the human player, story events, and the
// records the turn drivers keep for each civilization.
#pragma once

#include "Galaxy/XRObject.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class XRObject;
class classCivilization;
class classPlanet;
class classStarShip;

// The "F_AbilityFactor" of the working improvement of that name on the planet's surface; false
// when the surface holds none.
bool FindPlanetImprovementFactor(classPlanet* planet, const char* name, float& factor);
// The factor of the improvement of that name the civilization owns, when no espionage agent
// stands on its tile; false otherwise.
bool FindUndisturbedOwnedImprovement(const classCivilization& civ, const char* name, float& factor);
// The value of the built trade good of that name the civilization owns; false when it owns none.
bool FindOwnedTradeGoodValue(const classCivilization& civ, const char* name, int32_t& value);
// The factor of the galaxy's built wonder of that name when its owner is the slot and no agent
// stands on its tile; false otherwise.
bool OwnsUndisturbedWonder(const char* name, int32_t owner, float& factor);

// The civilization whose zone of control holds the tile; -1 for none or without a galaxy.
int32_t ZoneOwnerAt(int32_t column, int32_t row);
// The owner's planet nearest the object, by tiles; null when the owner has none.
const classPlanet* NearestPlanetOfOwner(const XRObject& object, int32_t owner);
// The council's picture beside the texts of its laws.
inline constexpr const char* kCouncilPicture = "gfx\\DavudiVizuzid_small.png";
// Tiles a ship may go beyond its supply range from its owner's territory.
inline constexpr float kRangeAllowance = 10.0f;
// Half a turn of a ship's heading, in radians.
inline constexpr float kShipHalfTurn = 3.14159265358979f;
// How far the tile lies from the slot's territory, compared without sign (a slot without any
// territory is out of every reach).
uint32_t DistanceFromTerritory(int32_t slot, int32_t column, int32_t row);

// The display text of (section, key).
std::string GameText(const char* section, const char* key);
// The picture the human player's messages show (the player's portrait).
std::string PlayerMessagePortrait();
// A message box for the human player with a picture, optionally scrolling to a map position.
void ShowPlayerMessage(const std::string& picture, const std::string& text);
void ShowPlayerMessageAt(const std::string& picture, const std::string& text, const Vec3& position);
// The player's unarmed ship or fleet sent at a planet whose orbit armed ships guard stops beside it:
// the message that says so, at the planet.
void TellOrbitDefended(const classPlanet& planet);

// Records a story event at the object's tile, when the galaxy keeps a story.
void RecordShipStory(int32_t storyId, const XRObject& at, std::initializer_list<int32_t> players,
                     std::initializer_list<int32_t> numbers, std::initializer_list<std::string> texts);
// The same with numbers gathered at run time.
void RecordShipStoryList(int32_t storyId, const XRObject& at, std::initializer_list<int32_t> players,
                         const std::vector<int32_t>& numbers, std::initializer_list<std::string> texts);

// The turn drivers: the civilization's record of its strongest ship, and the largest range of
// its ships handed to the distance grid.
void NoteStrongestShip(classCivilization* civ, classStarShip* ship);
void SetCivilizationRange(int32_t slot, int32_t range);
