// Start-up and shutdown of the galaxy module: the one galaxy object, the ability tags of the rule
// files, the table of known race names, the user folders for designs, styles and pictures, and
// the program-wide tables of the tile grid's neighbour directions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class QVPool;
class classTechIDList;

// Creates the galaxy and fills the program-wide tables; once, after the user folder and the
// string tables are ready and before the rules are loaded.
void InitGalaxyModule();
// Kills and frees the galaxy and releases what InitGalaxyModule made.
void ShutdownGalaxyModule();

// Forgets the program-wide tables (the model reset); the galaxy itself is left alone.
void ResetGalaxyModuleTables();

// A new game's list of traded technology ids: its first node holds no technology, traded ones
// are appended after it. Every list made stays until shutdown (or the model reset) frees it, so
// a pointer kept from an earlier game never dangles.
classTechIDList* NewTechIdList();
// The number of lists made and not yet freed.
size_t CountTechIdLists();

// The text of ("GalaxySetup", "bc"), read by the screens.
const std::string& CreditsUnitText();

struct DirectionVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
// The (column, row) step of each of the eight neighbour directions.
inline constexpr int32_t kNeighbourSteps[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};

// The eight neighbour directions of a tile (0 up, then counter-clockwise), the same as unit
// vectors, and the facing angle of each about the vertical axis.
const std::array<DirectionVector, 8>& NeighbourDirections();
const std::array<DirectionVector, 8>& NeighbourUnitDirections();
const std::array<float, 8>& NeighbourFacingAngles();
// The corners of a square of side 200 around the screen centre.
const std::array<DirectionVector, 4>& ScreenCentreSquare();
// The pool of the ships' movement records (null before start-up).
QVPool* MovementRecordPool();
