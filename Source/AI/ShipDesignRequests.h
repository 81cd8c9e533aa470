// The design requests of the computer players' roles: one table per personality (and one for the
// human player's automatic designs), the shares taken from the galaxy's width, and the acceptance
// rules that decide whether a new design replaces the current one.
#pragma once

#include "Civs/Civilization.h"

#include <cstdint>
#include <string>

struct ShipDesignRequest;
class classShipTypes;

namespace ai {

enum class RowWeights { None, Focus, FocusPlus };
enum class DesignPersonality { General, Diplomat, KeshVarin, Dividez };

// One role's request: hull size class, budget, the five shares, the sort preference, the class
// weights, and the ship style template (group and index) the design takes its model from.
struct DesignRow {
    int32_t hull = 0;
    int32_t budget = 0;
    float drive = 0.0f;
    float lifeSupport = 0.0f;
    float sensor = 0.0f;
    float weapons = 0.0f;
    float defence = 0.0f;
    float sort = 0.0f;
    RowWeights weights = RowWeights::None;
    int32_t group = 0;
    int32_t index = 0;
};

// The values the shares are taken from, for a galaxy of the width in sectors.
struct WidthShares {
    float p = 0.0f;
    float q = 0.0f;
    float r1 = 0.0f;
    float r2 = 0.0f;
};
// P = 7 - S^e, Q = S^e - 1, R1 = sqrt(A), R2 = sqrt(20 - A) with A = 20 - S (1 when below 0).
WidthShares GeneralShares(float width, float exponent);
struct DividezShares {
    float m4 = 0.0f;
    float m6 = 0.0f;
    float r1 = 0.0f;
    float r2 = 0.0f;
};
DividezShares DividezWidthShares(float width);

// The personality's row for the role (drawing what the row draws); false for a role it does not design.
bool PersonalityRow(classCivilization& civ, DesignPersonality personality, uint32_t role, float width, DesignRow& row);
// The human player's row, with the number of variants of its template group.
bool HumanRow(classCivilization& civ, uint32_t role, float width, DesignRow& row, int32_t& variants);

struct AcceptanceRules {
    bool defenderMayBeUnarmed = false;
    double defenceFactor = 1.5;
    // A different truncated attack is enough (higher or lower).
    bool attackMustDiffer = false;
    // The escort is accepted for a greater defence or attack rather than a different defence.
    bool escortGreater = false;
};
bool IsWarshipRole(uint32_t role);
bool AcceptDesign(const AcceptanceRules& rules, uint32_t role, const classShipTypes& candidate,
                  const classShipTypes* current);
bool AcceptHumanDesign(uint32_t role, const classShipTypes& candidate, const classShipTypes* known);

// The role's key in the "ShipTypes" string section (null for roles never designed) and its text.
const char* DesignRoleKey(uint32_t role);
std::string DesignRoleName(uint32_t role);
// The weapon line the civilization's focus favours: 0 beam, 1 missile, 2 mass driver.
int32_t FocusLine(classCivilization& civ);
void FillRequest(ShipDesignRequest& request, const DesignRow& row, classCivilization& civ);
classShipTypes* BuildRoleDesign(classCivilization& civ, ShipDesignRequest& request);
// A computer player's candidate design for the role, accepted or null, by personality.
classShipTypes* DesignRoleShip(classCivilization& civ, uint32_t role, int32_t previousDesignId,
                               DesignPersonality personality);

} // namespace ai
