// What a new ship takes from its design and its owner, worked out before the ship object is
// made: its name and key, its style, module style and thumbnail.
#pragma once

#include <cstdint>
#include <string>

class CShipStyle;
class ICivilizationRules;

struct ShipCreationPlan {
    // The owner's civilization; null leaves the style, thumbnail, hit points and moves alone.
    ICivilizationRules* owner = nullptr;
    int32_t shipId = -1;
    // "Ship<id>".
    std::string uniqueKey;
    // "<design display name> <id>"; empty without a design.
    std::string name;
    int32_t creationYear = 2227;
    CShipStyle* style = nullptr;
    int32_t moduleStyle = 0;
    // The design's thumbnail in the chosen style for the owner's race; empty without design or owner.
    std::string thumbnail;
};
