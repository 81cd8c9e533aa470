// The map editor's command ids (menu, toolbar and keys share them) and the frame's private
// requests. Ids the editor has keys for but no handler (copy, paste, undo, print, pane switching)
// are listed so their keys are taken and do nothing.
#pragma once

#include <cstdint>

namespace mapcmd {
enum : int32_t {
    New = 57600,
    Open = 57601,
    Save = 57603,
    SaveAs = 57604,
    Print = 57607,
    Copy = 57634,
    Cut = 57635,
    Paste = 57637,
    Undo = 57643,
    About = 57664,
    Exit = 57665,
    NextPane = 57680,
    PreviousPane = 57681,
    ToggleToolbar = 59392,
    ToggleStatusBar = 59393,
    SelectMode = 32773,
    StarMode = 32774,
    PlanetMode = 32775,
    ResourceMode = 32776,
    ShipMode = 32777,
    AsteroidFieldMode = 32778,
    AscensionCrystalMode = 32779,
    RandomizePlanets = 32782,
    RandomizeStars = 32783,
    RandomizeResources = 32784,
    AllowHomelessPlayers = 32787,
    RandomizeAll = 32802,
    MapDetails = 32803,
    DeleteSelected = 32808,
    EditSelected = 32809,
};
// The toolkit's menu ids stay below 32767: a command's menu item, tool and key use the command id
// less this offset.
inline constexpr int32_t kToolkitIdOffset = 30000;
} // namespace mapcmd

// The kinds of the frame's node lists.
enum class NodeKind : int32_t {
    Other = 0,
    Star = 1,
    Planet = 2,
    Resource = 3,
    Ship = 4,
    AsteroidField = 5,
    AscensionCrystal = 6,
};
inline constexpr int32_t kNodeKinds = 7;
