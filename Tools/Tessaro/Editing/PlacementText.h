// What the placement modes tell the user: each mode's caption, the text of each refusal of the
// document by its reason, and the names new objects get.
#pragma once

#include <cstdint>
#include <string>

enum class PlacementKind : int32_t { Star, Planet, Resource, Ship, AsteroidField, AscensionCrystal };

// "Star Mode", "Planet Mode", ...
const char* PlacementCaption(PlacementKind kind);
// The text for a document status (its low 16 bits are the reason).
std::string PlacementRefusalText(PlacementKind kind, int32_t status);
// The refusals the modes find before asking the document.
inline constexpr const char* kPlanetNeedsStarText = "Planets must be placed within 3 tiles of a Star.";
inline constexpr const char* kPlanetOtherSectorText = "Stars and Planets must be in the same sector.";
inline constexpr const char* kFieldNeedsStarText = "An Asteroid Field must be placed within 12 tiles of a Star.";
// The star search radius of planets and ships, and of asteroid fields.
inline constexpr int32_t kPlanetStarRadius = 3;
inline constexpr int32_t kFieldStarRadius = 12;

// "<Kind> [sx,sy].[tx,ty]" of a tile (sector by the tiles per sector, the tile absolute); ships are
// named by their type and a number instead (ShipName).
std::string PlacedObjectName(PlacementKind kind, int32_t tileX, int32_t tileY, int32_t tilesPerSector);
std::string ShipName(const std::string& type, int32_t number);
// "Tile %d,%d", with " Object: <name>" when an object stands there.
std::string TileStatusText(int32_t tileX, int32_t tileY, const std::string* objectName);
