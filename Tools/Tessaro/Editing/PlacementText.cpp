/*
 * Builds the wording the editor shows around placing objects: mode captions, refusal messages,
 * names for new objects and the tile status line. The functions are free and keep no state, so a
 * result depends on the arguments and on the limits declared by CXRMap and CXRStar. A refusal is
 * chosen by kind first and by reason second, which lets one reason read differently for a star and
 * for a planet. Placing the object and giving it the name are left to the caller.
 */
#include "PlacementText.h"

#include "MapDocument.h"

#include <cstdio>

namespace {

// The format must hold exactly one %d, since one value is passed. snprintf cuts the text at 159
// characters instead of running past the buffer.
std::string Format(const char* format, int32_t value) {
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// Returns string literals, so the pointer stays valid for the whole run and must not be freed. A
// value outside the enum falls through to the empty caption.
const char* PlacementCaption(PlacementKind kind) {
    switch (kind) {
    case PlacementKind::Star:
        return "Star Mode";
    case PlacementKind::Planet:
        return "Planet Mode";
    case PlacementKind::Resource:
        return "Resource Mode";
    case PlacementKind::Ship:
        return "Ship Mode";
    case PlacementKind::AsteroidField:
        return "Asteroid Field Mode";
    case PlacementKind::AscensionCrystal:
        return "Ascension Crystal Mode";
    }
    return "";
}

std::string PlacementRefusalText(PlacementKind kind, int32_t status) {
    // The high bits of the status play no part: 0x80040005 and 5 both give reason 5. Reasons 2
    // (map edge) and 5 (blocked tile) occur under every kind; the others belong to particular
    // kinds.
    const int32_t reason = status & 0xFFFF;
    constexpr const char* kBlocked = "There is an object blocking placement there.";
    switch (kind) {
    case PlacementKind::Star:
        switch (reason) {
        case 1:
            return Format("Stars must be at least %d tiles away from each other.", CXRMap::kMinStarDistance);
        case 2:
            // The 3 is written into the text here and in the other edge messages, so a changed
            // edge distance needs these strings edited too.
            return "A Star must be placed at least 3 tiles away from the map edge.";
        case 5:
            return kBlocked;
        case 7:
            return Format("A map can only have up to %d Stars.", CXRMap::kMaxStars);
        default:
            return "Failed to create the Star";
        }
    case PlacementKind::Planet:
        switch (reason) {
        case 0:
            // For planets reason 0 has a meaning of its own, so a status with empty low bits reads
            // as a full star. Pass in refusals only.
            return Format("Only %d Planets per Star please.", CXRStar::kMaxPlanets);
        case 2:
            return "A Planet must be placed at least 3 tiles away from the map edge.";
        case 3:
            return Format("A Planet must be placed within %d tiles of a Star.", CXRMap::kPlanetStarReach);
        case 5:
            return kBlocked;
        case 6:
            return Format("A map can only have up to %d Planets.", CXRMap::kMaxPlanets);
        case 11:
            return "Planets need to be at least 1 tile away from each other.";
        default:
            return "Failed to create the Planet";
        }
    case PlacementKind::Resource:
        switch (reason) {
        case 2:
            return "A Resource must be placed at least 3 tiles away from the map edge.";
        case 5:
            return kBlocked;
        case 8:
            return Format("A map can only have up to %d Resources", CXRMap::kMaxResources);
        default:
            return "Failed to create the Resource";
        }
    case PlacementKind::Ship:
        switch (reason) {
        case 2:
            return "A Ship must be placed at least 3 tiles away from the map edge.";
        case 5:
            return kBlocked;
        // A reason that belongs to another kind, such as 7 (too many stars), ends here.
        default:
            return "Failed to create the Ship";
        }
    case PlacementKind::AsteroidField:
        switch (reason) {
        case 2:
            return "An Asteroid Field must be placed at least 3 tiles away from the map edge.";
        case 5:
            return kBlocked;
        case 10:
            return Format("A map can only have up to %d Asteroid Fields", CXRMap::kMaxAsteroidFields);
        default:
            return "Failed to create the Asteroid Field";
        }
    case PlacementKind::AscensionCrystal:
        switch (reason) {
        case 2:
            return "An Ascension Crystal must be placed at least 3 tiles away from the map edge.";
        case 5:
            return kBlocked;
        case 12:
            return Format("A map can only have up to %d Ascension Crystals", CXRMap::kMaxAscensionCrystals);
        default:
            return "Failed to create the Ascension Crystal";
        }
    }
    return "";
}

std::string PlacedObjectName(PlacementKind kind, int32_t tileX, int32_t tileY, int32_t tilesPerSector) {
    // The star format doubles as the default for kinds without a case below. Each format must take
    // four integers in the same order: sector x, sector y, tile x, tile y.
    const char* format = "Star [%d,%d].[%d,%d]";
    switch (kind) {
    case PlacementKind::Planet:
        format = "Planet [%d,%d].[%d,%d]";
        break;
    case PlacementKind::Resource:
        format = "Resource [%d,%d].[%d,%d]";
        break;
    case PlacementKind::AsteroidField:
        format = "Asteroid Field [%d,%d].[%d,%d]";
        break;
    case PlacementKind::AscensionCrystal:
        format = "AscensionCrystal [%d,%d].[%d,%d]";
        break;
    default:
        break;
    }
    // Guards the divisions below: zero or a negative count becomes 15. Tile (17,31) then lies in
    // sector (1,2).
    const int32_t t = tilesPerSector > 0 ? tilesPerSector : 15;
    char text[96];
    std::snprintf(text, sizeof text, format, tileX / t, tileY / t, tileX, tileY);
    return text;
}

std::string ShipName(const std::string& type, int32_t number) {
    return type + " " + std::to_string(number);
}

std::string TileStatusText(int32_t tileX, int32_t tileY, const std::string* objectName) {
    char text[64];
    std::snprintf(text, sizeof text, "Tile %d,%d", tileX, tileY);
    std::string out = text;
    // Null means that no object is there; an empty name still adds " Object: ".
    if (objectName != nullptr) {
        out += " Object: " + *objectName;
    }
    return out;
}
