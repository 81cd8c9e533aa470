// The request tables of the computer players' design roles and of the human player's automatic
// designs, and the human player's acceptance rule.
#include "AI/ShipDesignRequests.h"

#include "AI/AIPlanningSupport.h"
#include "Rules/ShipTypes.h"

#include <algorithm>
#include <cmath>

namespace ai {

namespace {

// Turns a role number into a filled DesignRow and, separately, judges a finished design for the
// human player. PersonalityRow picks one table and hands it the shares derived from the galaxy
// width and the civilization's focus line; the Diplomat table edits the general one, and HumanRow
// reuses the Dividez one. A table that does not know the role returns false and leaves the row
// untouched. Some rows draw random numbers while being built, so the number and order of draws are
// part of a table's behaviour.
constexpr RowWeights kNone = RowWeights::None;
constexpr RowWeights kFocus = RowWeights::Focus;
constexpr RowWeights kPlus = RowWeights::FocusPlus;

// Arguments go by position into DesignRow's fields, so their order must follow the struct. The six
// floats in the middle are interchangeable to the compiler; swapping two would build without
// complaint and change the design.
DesignRow Row(int32_t hull, int32_t budget, float drive, float life, float sensor, float weapons, float defence,
              float sort, RowWeights weights, int32_t group, int32_t index) {
    return DesignRow{hull, budget, drive, life, sensor, weapons, defence, sort, weights, group, index};
}

// The general table; the Diplomat's rows start from it with its own P and Q.
bool GeneralRow(uint32_t role, const WidthShares& s, int32_t f, DesignRow& row) {
    // Here f is the focus line and serves as the template index, while rows with a fixed 0 ignore
    // it. Roles 6 and 19 have no row, so they end in the default.
    switch (role) {
    case 1:
        // The drawn value is discarded, as in the other bare Draw() calls of this table. Only the
        // effect on later draws remains, so removing or adding one shifts what follows.
        if (f != 0) {
            Draw();
        }
        row = Row(1, 300, 0, 0, 0, 8, 2, 0, kFocus, 1, 0);
        return true;
    case 2:
        // The draw picks the template group: an odd value gives 9, an even one 2. The focus line
        // still picks the index within it.
        row = Row(2, 500, s.p, s.q, 0, 9, 5, 0, kFocus, Draw() % 2 == 1 ? 9 : 2, f);
        return true;
    case 3:
        Draw();
        // With a width of 32 and the general exponent 0.4, p and q are both 3, so the drive share
        // becomes 6 and life support 3.
        row = Row(6, 500, 2 * s.p, s.q, 0, 0, 0, 1, kNone, 18, 0);
        return true;
    case 4:
        row = Row(0, 200, s.p, s.q, 0, 4, 0, 0, kFocus, 6, f);
        return true;
    case 5:
        row = Row(3, 1000, s.p, s.q, 0.2f, 10, 8, 0, kFocus, 12, f);
        return true;
    case 7:
        Draw();
        row = Row(6, 475, s.r1, s.r2, 0, 0, 0, 0, kNone, 0, 0);
        return true;
    case 8:
        Draw();
        row = Row(6, 300, 1, 1, 0, 0, 0, 0, kFocus, 5, 0);
        return true;
    case 10:
        Draw();
        row = Row(6, 300, s.p, 3 * s.q, 0, 0, 0, 1, kNone, 19, 0);
        return true;
    case 11:
        row = Row(2, 1000, 0, 0, 0, 2, 4, 0, kFocus, 2, f);
        return true;
    case 12:
        row = Row(1, 500, s.p, s.p, 0.1f, 2, 0, 0, kFocus, 6, f);
        return true;
    case 15:
        row = Row(4, 2000, s.p, s.q, 0.2f, 12, 9, 0, kFocus, 15, f);
        return true;
    case 16:
        row = Row(1, 400, s.p, s.q, 0, 7, 3, 0, kFocus, 20, f);
        return true;
    case 17:
        row = Row(0, 500, s.p, s.p, 3, 0, 0, 0, kNone, 6, f);
        return true;
    case 18:
        Draw();
        row = Row(6, 300, 2.5f, 2, 0, 0, 0, 1, kNone, 23, 0);
        return true;
    default:
        return false;
    }
}

// Takes the general row and overwrites selected fields, so whatever a case leaves alone, including
// drawn template groups, follows changes to GeneralRow. Roles 7 and 18 pass through unchanged,
// apart from p, q, r1 and r2 being computed with this personality's exponent.
bool DiplomatRow(classCivilization& civ, uint32_t role, const WidthShares& s, int32_t f, DesignRow& row) {
    // Must come before the GeneralRow call, which has no row for role 6 and would make the
    // function return false.
    if (role == 6) {
        row = Row(2, 1000, s.p, s.q, 0.5f, 9, 5, 0, kFocus, 24, 0);
        return true;
    }
    if (!GeneralRow(role, s, f, row)) {
        return false;
    }
    switch (role) {
    case 1:
        row.weapons = 4;
        // The general row fixes index 0 here; this one follows the focus line. GeneralRow has
        // still made its draw when f is not 0.
        row.index = f;
        break;
    case 2:
        row.weapons = 7;
        row.defence = 7;
        break;
    case 3:
        row.drive = 2;
        row.lifeSupport = 1;
        row.sort = 0;
        break;
    case 4:
        row.weapons = 12;
        break;
    case 5: {
        const classShipTypes* current = civ.GetRoleDesign(5);
        row.weapons = 7;
        // Looks at the design now in use: an attack strictly above 100 raises the defence share
        // from 7 to 27. No current design, or an attack of exactly 100, keeps 7.
        row.defence = current != nullptr && current->GetAttack(-1) > 100 ? 27 : 7;
        break;
    }
    case 8:
        row.budget = 200;
        row.sort = 1;
        break;
    case 10:
        row.drive = 2.5f;
        row.lifeSupport = 2;
        break;
    case 11:
        row.weapons = 6;
        row.defence = 2;
        break;
    case 12:
        row.drive = 3;
        row.lifeSupport = 2;
        row.sensor = 0.3f;
        break;
    case 15:
        row.drive = 4;
        row.lifeSupport = 1;
        row.sensor = 0.25f;
        row.weapons = 6;
        row.defence = 8;
        break;
    case 16:
        row.weapons = 8;
        break;
    case 17:
        row.drive = 2;
        row.lifeSupport = 2;
        row.sensor = 2;
        break;
    default:
        break;
    }
    return true;
}

int32_t DrawModel() {
    return static_cast<int32_t>(DrawBelow(3));
}

// Uses neither the galaxy width nor the focus line: shares are constants, and rows with several
// models draw the index instead.
bool KeshVarinRow(uint32_t role, DesignRow& row) {
    switch (role) {
    case 1:
        row = Row(1, 500, 0, 0, 0, 8, 4, 0, kFocus, 1, 0);
        return true;
    case 2: {
        // Drawn into a variable first to fix the order, group before model. C++ does not specify
        // the order in which function arguments are evaluated, so two draws inside the Row call
        // could swap.
        const int32_t group = Draw() % 2 == 1 ? 9 : 2;
        row = Row(2, 500, 2.5f, 3.5f, 0, 4, 2, 0, kFocus, group, DrawModel());
        return true;
    }
    case 3:
        row = Row(6, 500, 4, 2, 0, 0, 0, 1, kNone, 18, 0);
        return true;
    case 4:
        row = Row(0, 200, 2, 1, 0, 4, 1, 0, kFocus, 6, DrawModel());
        return true;
    case 5:
        row = Row(3, 1000, 2, 1, 0, 3, 2, 0, kFocus, 12, DrawModel());
        return true;
    case 7:
        row = Row(6, 275, 0.75f, 0.5f, 0, 0, 0, 0, kNone, 0, 0);
        return true;
    case 8:
        row = Row(6, 200, 1, 1, 0, 0, 0, 1, kFocus, 5, 0);
        return true;
    case 10:
        row = Row(6, 300, 1.5f, 2, 0, 0, 0, 1, kNone, 19, 0);
        return true;
    case 11:
        row = Row(2, 1000, 0, 0, 0, 3, 1, 0, kFocus, 1, 0);
        return true;
    case 12:
        row = Row(1, 500, 2, 1, 0.1f, 2, 1, 0, kFocus, 6, DrawModel());
        return true;
    case 15:
        row = Row(4, 2000, 1, 1, 0.1f, 3, 1, 0, kFocus, 12, DrawModel());
        return true;
    case 16:
        row = Row(1, 400, 1.5f, 1, 0, 3, 1, 0, kFocus, 20, DrawModel());
        return true;
    case 17:
        row = Row(1, 500, 2, 2, 0, 0, 0, 0, kNone, 6, DrawModel());
        return true;
    default:
        return false;
    }
}

// Role 2 is the only row here that draws, which is why HumanRow must handle that role itself.
bool DividezRow(uint32_t role, const DividezShares& d, int32_t f, DesignRow& row) {
    switch (role) {
    case 1:
        row = Row(1, 200, 0, 0, 0, 4, 2, 1, kPlus, 1, 0);
        return true;
    case 2:
        row = Row(2, 500, d.m4, d.m6, 0, 7, 5, 0, kPlus, Draw() % 2 == 1 ? 9 : 2, f);
        return true;
    case 3:
        row = Row(6, 500, 2, 1, 0, 0, 0, 0, kPlus, 18, 0);
        return true;
    case 4:
        row = Row(0, 200, d.m4, d.m6, 0, 12, 0, 0, kPlus, 6, f);
        return true;
    case 5:
        // The addition lies outside the cap on m4, so the drive share can reach 6.
        row = Row(3, 1000, d.m4 + 2, d.m6, 0.2f, 12, 3, 0, kPlus, 12, f);
        return true;
    case 6:
        row = Row(2, 1000, d.m4, d.m6, 0.5f, 7, 3, 0, kPlus, 24, 0);
        return true;
    case 7:
        row = Row(6, 475, 3 * d.r1, 2 * d.r2 + 1, 0, 0, 0, 0, kNone, 0, 0);
        return true;
    case 8:
        row = Row(6, 200, 1, 1, 0, 0, 0, 1, kFocus, 5, 0);
        return true;
    case 10:
        row = Row(6, 300, 2.5f, 2, 0, 0, 0, 1, kNone, 19, 0);
        return true;
    case 11:
        row = Row(2, 1000, 0, 0, 0, 3, 5, 0, kPlus, 2, f);
        return true;
    case 12:
        row = Row(1, 500, 3, 2, 0.3f, 2, 0, 0, kFocus, 9, f);
        return true;
    case 15:
        row = Row(4, 2000, 4, 1, 0.25f, 12, 3, 0, kPlus, 15, f);
        return true;
    case 16:
        row = Row(1, 400, d.m4 / 2, d.m6, 0, 8, 2, 0, kPlus, 20, f);
        return true;
    case 17:
        row = Row(0, 500, 2, 4, 1, 0, 0, 0, kNone, 6, f);
        return true;
    case 18:
        row = Row(6, 300, 2.5f, 2, 0, 0, 0, 1, kNone, 23, 0);
        return true;
    case 19:
        row = Row(6, 500, 2, 1, 0, 0, 0, 0, kPlus, 25, 0);
        return true;
    default:
        return false;
    }
}

} // namespace

WidthShares GeneralShares(float width, float exponent) {
    WidthShares s;
    float a = 20.0f - width;
    // Widths above 20 would put a negative number under the square root and yield NaN. A width of
    // 25 gives a = 1, hence r1 = 1 and r2 = sqrt(19), about 4.36. A width of exactly 20 keeps a =
    // 0 and r1 = 0.
    if (a < 0.0f) {
        a = 1.0f;
    }
    s.r1 = std::sqrt(a);
    s.r2 = std::sqrt(20.0f - a);
    const float power = std::pow(width, exponent);
    // p and q always add up to about 6, so a wider galaxy moves weight from p to q. Width 16 with
    // exponent 0.5 gives 3 and 3; p turns negative once the power exceeds 7, at widths above 49
    // for that exponent.
    s.p = 7.0f - power;
    s.q = power - 1.0f;
    return s;
}

DividezShares DividezWidthShares(float width) {
    DividezShares d;
    const float m = width / 3.0f + 1.5f;
    // The cap takes hold from width 7.5 on, while m6 keeps growing because it uses the uncapped m.
    // Width 12 gives m = 5.5, m4 = 4 and m6 of about 0.92.
    d.m4 = std::min(m, 4.0f);
    d.m6 = m / 6.0f;
    d.r1 = std::sqrt(width / 3.0f + 2.0f);
    d.r2 = std::sqrt(width / 4.0f);
    return d;
}

bool PersonalityRow(classCivilization& civ, DesignPersonality personality, uint32_t role, float width, DesignRow& row) {
    switch (personality) {
    case DesignPersonality::General:
        return GeneralRow(role, GeneralShares(width, 0.4f), FocusLine(civ), row);
    case DesignPersonality::Diplomat:
        return DiplomatRow(civ, role, GeneralShares(width, 0.5f), FocusLine(civ), row);
    case DesignPersonality::KeshVarin:
        // The only table called without width shares or a focus line.
        return KeshVarinRow(role, row);
    case DesignPersonality::Dividez:
        return DividezRow(role, DividezWidthShares(width), FocusLine(civ), row);
    }
    return false;
}

bool HumanRow(classCivilization&, uint32_t role, float width, DesignRow& row, int32_t& variants) {
    // The Dividez rows without their draws: the template index is chosen after the design.
    const DividezShares d = DividezWidthShares(width);
    struct Group {
        uint32_t role;
        int32_t group;
        int32_t variants;
    };
    // Doubles as the list of roles the human player can have designed. The variant count is 3
    // where the Dividez row takes its index from the focus line and 1 where that index is fixed at
    // 0.
    static constexpr Group kGroups[] = {{1, 1, 1},   {2, 9, 3},  {3, 18, 1},  {4, 6, 3},  {5, 12, 3}, {6, 1, 1},
                                        {7, 0, 1},   {8, 5, 1},  {10, 19, 1}, {11, 2, 3}, {12, 9, 3}, {15, 15, 3},
                                        {16, 20, 3}, {17, 6, 3}, {18, 23, 1}, {19, 25, 1}};
    const Group* group =
        std::find_if(std::begin(kGroups), std::end(kGroups), [role](const Group& g) { return g.role == role; });
    if (group == std::end(kGroups)) {
        return false;
    }
    // Written out here because the Dividez row for role 2 would draw its group; the defence share
    // is also 3 instead of 5.
    if (role == 2) {
        row = Row(2, 500, d.m4, d.m6, 0, 7, 3, 0, kPlus, 9, 0);
    } else if (role == 6) {
        row = Row(2, 1000, d.m4, d.m6, 0.5f, 9, 5, 0, kFocus, 1, 0);
    } else if (!DividezRow(role, d, 0, row)) {
        // A role added to kGroups needs a row in DividezRow too, otherwise the request fails here.
        return false;
    }
    if (role == 17) {
        // The Dividez row asks for hull 0 for this role; the human player's design uses hull 1.
        row.hull = 1;
    }
    row.group = group->group;
    row.index = 0;
    variants = group->variants;
    return true;
}

// Warship roles compare attack, then defence, then speed, and a later value counts only when the
// earlier ones tie. A complete tie rejects the new design, so an equal one does not replace the
// known one.
bool AcceptHumanDesign(uint32_t role, const classShipTypes& n, const classShipTypes* k) {
    // Dropping the fraction keeps tiny gains from deciding: attacks of 12.9 and 12.1 tie at 12 and
    // defence decides, while 13.0 against 12.9 counts as a gain of 1.
    auto truncated = [](float value) { return static_cast<int32_t>(value); };
    if (IsWarshipRole(role)) {
        // Checked before the null test, so an unarmed warship is refused even when there is
        // nothing to replace.
        if (n.GetAttack(-1) == 0.0f) {
            return false;
        }
        if (k == nullptr) {
            return true;
        }
        const int32_t attack = truncated(n.GetAttack(-1)) - truncated(k->GetAttack(-1));
        if (attack != 0) {
            return attack > 0;
        }
        const int32_t defence = truncated(n.GetDefense(-1)) - truncated(k->GetDefense(-1));
        if (defence != 0) {
            return defence > 0;
        }
        return n.currentStats.speed > k->currentStats.speed;
    }
    switch (role) {
    case 6:
    case 18:
        return true;
    case 12:
        // One gain is enough, even if the other value falls: defence rising from 10 to 11 is
        // accepted with attack dropping from 9 to 3. These comparisons use the untruncated values.
        return n.GetAttack(-1) != 0.0f &&
               (k == nullptr || n.GetDefense(-1) > k->GetDefense(-1) || n.GetAttack(-1) > k->GetAttack(-1));
    case 19:
        // The spore ability is mandatory even for a first design. After that any change in attack
        // or speed suffices, including a lower value.
        return (n.currentStats.abilityFlags & ShipAbility::Spore) != 0 &&
               (k == nullptr || n.GetAttack(-1) != k->GetAttack(-1) || n.currentStats.speed != k->currentStats.speed);
    default:
        // Uses the default members of AcceptanceRules, so changing those defaults in the header
        // also changes what is accepted here.
        return AcceptDesign(AcceptanceRules{}, role, n, k);
    }
}

} // namespace ai
