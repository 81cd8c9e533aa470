// The research choices' shared weighing: snapshot, candidates, the base rule rows and the draws.
#include "AI/ResearchRules.h"

#include "AI/AIPlanningSupport.h"
#include "Civs/Treaty.h"
#include "Rules/SuperAbilities.h"
#include "Rules/TechTree.h"

#include <cmath>
#include <limits>

namespace ai {

namespace {

// Weighs which technology a civilization should research next. A snapshot gathers the figures the
// rules compare, the collector lists the technologies open to the civilization, and numbered rule
// rows then adjust one running weight per candidate, which a random draw turns into a score. Rows
// act on the weight left by earlier ones, so their effects compound and a weight set to zero stays
// zero under later multipliers. Several rows and both scoring helpers take random draws, so the
// order and number of calls affect the results that follow.
constexpr int32_t kLogisticsAbility = 28;
constexpr int32_t kMiniaturizationAbility = 29;

// An empty list of names matches nothing.
bool OneOf(const ResearchCandidate& c, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (c.Cat(name)) {
            return true;
        }
    }
    return false;
}

// Tests the category, which is separate from the record kind that rows such as 8 and 9 test with
// Elem("Weapons").
bool Weapons(const ResearchCandidate& c) {
    return OneOf(c, {"Beam", "Missile", "MD"});
}
bool Defences(const ResearchCandidate& c) {
    return OneOf(c, {"PD", "Shields", "Armor"});
}

} // namespace

// Freezes the figures so that the rows for all candidates can compare against the same numbers. It
// isn't a pure read: CalcEnemyMight also stores its sum in the civilization's enemiesMight. The
// counts are held unsigned, so a negative source value would compare as a very large one.
ResearchSnapshot TakeResearchSnapshot(classCivilization& civ) {
    ResearchSnapshot s;
    // The + 1 gives a rate of 1 when the sum is zero, which keeps the rate usable as a divisor in
    // CollectResearchCandidates.
    s.researchRate = static_cast<uint32_t>(civ.colonyResearchSum + civ.GetShareTreatyBonus(kTreatyShareResearch)) + 1;
    s.friendlyMajors = static_cast<uint32_t>(civ.CountFriendlyMajors());
    s.rating = static_cast<uint32_t>(civ.GetMilitaryStrengthRating());
    const classGalaxy* galaxy = GetGalaxy();
    s.livingMajors = galaxy ? static_cast<uint32_t>(galaxy->CountLivingMajorCivilizations()) : 0;
    s.might = static_cast<uint32_t>(civ.militaryMight);
    s.enemy = civ.CalcEnemyMight();
    s.rank0 = static_cast<uint32_t>(civ.GetStatisticRank(0));
    s.rank4 = static_cast<uint32_t>(civ.GetStatisticRank(4));
    s.rank7 = static_cast<uint32_t>(civ.GetStatisticRank(7));
    s.rank8 = static_cast<uint32_t>(civ.GetStatisticRank(8));
    const classCivilization* human = HumanCivilization();
    s.humanLogistics = human ? static_cast<uint32_t>(human->GetAbilityBonus(kLogisticsAbility)) : 0;
    s.routes = static_cast<uint32_t>(civ.CountActiveTradeRoutes());
    s.routeLimit = static_cast<uint32_t>(civ.GetMaxTradeRoutes());
    // Integer division: 5 living majors give 2, so a test of rank > half starts at rank 3. Without
    // a galaxy half is 0.
    s.half = s.livingMajors / 2;
    s.turn = Turn();
    s.sectors = SectorsAcross();
    s.plagueDone = galaxy != nullptr && galaxy->eventState[14] == 1;
    s.diseaseDone = galaxy != nullptr && galaxy->eventState[20] == 1;
    return s;
}

// Returns the candidates in ascending id order, or an empty list when there is no tech tree or
// galaxy. The rate must not be zero, because each cost is divided by it.
std::vector<ResearchCandidate> CollectResearchCandidates(classCivilization& civ, uint32_t researchRate) {
    std::vector<ResearchCandidate> list;
    CTechTree* tree = civ.GetTechTree();
    const classGalaxy* galaxy = GetGalaxy();
    if (tree == nullptr || galaxy == nullptr) {
        return list;
    }
    for (int32_t id = 0; id < galaxy->techCount; ++id) {
        CTechTreeEntry* entry = tree->FindEntryByID(id, false);
        // The null test has to come first, since the other conditions use the entry. A technology
        // drops out if its requirements are unmet, it is already known, it is marked excluded or
        // this civilization may not have it.
        if (entry == nullptr || !civ.HasRequiredTechs(entry) || civ.HasTech(id) || entry->excluded != 0 ||
            !civ.IsTechAllowed(entry)) {
            continue;
        }
        ResearchCandidate c;
        c.entry = entry;
        c.id = id;
        // Category, kind and name are pointers into the tree entry, not copies, so a candidate is
        // usable only while that entry exists.
        c.cat = &entry->category;
        c.elem = &entry->recordKind;
        c.name = &entry->internalName;
        c.cost = static_cast<uint32_t>(civ.GetResearchCost(entry));
        c.aiValue = static_cast<uint32_t>(entry->aiValue);
        // Roughly the number of turns needed, in whole steps: cost 100 at rate 30 gives 3 + 1 = 4.
        // The division is done on integers before the cast, and the + 1 keeps D at 1 or more for
        // cheap technologies.
        c.D = static_cast<float>(c.cost / researchRate + 1);
        list.push_back(c);
    }
    return list;
}

// Truncates towards zero, so 7.9 becomes 7, and a negative weight wraps: -1.5 becomes 0xFFFFFFFF.
uint32_t TruncatedWeight(double w) {
    // Written as a negated range test so that NaN, which fails every comparison, also takes the
    // fixed result. Casting NaN or an out-of-range double to int32_t would be undefined behaviour.
    if (!(w >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
          w < static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0)) {
        return 0x80000000u;
    }
    return static_cast<uint32_t>(static_cast<int32_t>(w));
}

// Gives a random starting weight whose spread grows with the technology's AI value. With aiValue
// 9, exponent 2 and offset 5, p is 100 and the result lies between 5 and 104.
float BaseResearchDraw(uint32_t aiValue, double exponent, uint32_t offset) {
    // An AIValue of -1 in the data wraps (AIValue + 1) to 0, which would make the divisor 0:
    // it is taken as 1.
    uint32_t p = TruncatedWeight(std::pow(static_cast<double>(aiValue + 1u), exponent));
    if (p == 0) {
        p = 1;
    }
    return static_cast<float>(Draw() % p + offset);
}

float DrawScore(float w) {
    // The + 1 keeps the bound at 1 for a weight of zero, so a candidate ruled out by a row has no
    // range left to score in. A weight of 7.9 gives bound 8.
    const uint32_t bound = TruncatedWeight(w) + 1u;
    return static_cast<float>(DrawBelow(bound));
}

// Strengthens a clear leader among three counters and shrinks the other two. Counters 6, 4, 2 with
// bonus 10 and divisor 2 become 16, 2, 1, or 10, 2, 1 when the bonus replaces the value. The
// entries of order serve as indexes and must be 0 to 2.
void NormaliseFocus(std::array<uint32_t, 3>& counters, const int (&order)[3], uint32_t bonus, uint32_t divisor,
                    bool setInsteadOfAdd) {
    for (int i : order) {
        const size_t k = static_cast<size_t>(i);
        const uint32_t a = counters[(k + 1) % 3];
        const uint32_t b = counters[(k + 2) % 3];
        // Strict comparison means a tie for first place leaves all three counters as they are.
        if (counters[k] > a && counters[k] > b) {
            counters[k] = setInsteadOfAdd ? bonus : counters[k] + bonus;
            for (size_t other : {(k + 1) % 3, (k + 2) % 3}) {
                // A divisor of 0 clears the trailing counters instead of dividing.
                counters[other] = divisor == 0 ? 0 : counters[other] / divisor;
            }
            // Leaving at once matters: the counters have just changed, and another pass would
            // judge the new values.
            return;
        }
    }
}

void ApplyBaseResearchRow(int32_t n, classCivilization& civ, const ResearchSnapshot& s, const ResearchCandidate& c,
                          float& w) {
    // A factor of 0.0 is the marker for using the multiplier written in the row, not a
    // multiplication by zero.
    ApplyBaseResearchRowWith(n, 0.0, civ, s, c, w);
}

// Every row of the base list; factor 0 keeps the row's own multiplier (for B77 the weapon and
// defence exponents are passed through the snapshot of the caller: see ApplyFocusRow).
void ApplyBaseResearchRowWith(int32_t n, double factor, classCivilization& civ, const ResearchSnapshot& s,
                              const ResearchCandidate& c, float& w) {
    // Only multipliers wrapped in k can be replaced by the caller. Rows 4, 17, 77, 84 and 91
    // ignore the factor, as do the rows that set the weight to zero or take its root.
    auto k = [factor](double own) { return factor != 0.0 ? factor : own; };
    auto& needs = civ.colonizationNeeds;
    const uint32_t might = s.might;
    const uint32_t enemy = s.enemy;
    const uint32_t rating = s.rating;
    const int32_t turn = s.turn;
    const int32_t sectors = s.sectors;
    const bool military = civ.militaryFocus != 0;
    // Each call applies a single row, and a number without a case leaves the weight unchanged.
    switch (n) {
    case 1: {
        classCivilization* human = HumanCivilization();
        // Favours catching up with the human player on technologies they already hold, but only
        // from aiAbilities 100 upwards and never for the Weapons and Defenses kinds.
        if (human != nullptr && human->HasTech(c.id) && civ.aiAbilities >= 100 && !c.Elem("Weapons") &&
            !c.Elem("Defenses")) {
            Times(w, k(5));
        }
        break;
    }
    case 2:
        if (c.Cat("Space Mining") && enemy < might) {
            Times(w, k(15));
        }
        break;
    case 3:
        // Rows 3 and 4 read the same need from both sides: at zero, colonization is ruled out
        // here, while a need of 3 multiplies the listed biology and terraforming categories by 30
        // in row 4.
        if (needs[1] == 0 && c.Cat("Colonization")) {
            w = 0;
        }
        break;
    case 4:
        if (needs[1] != 0 && c.Elem("Biology") &&
            OneOf(c, {"Biology", "Aquatic Terraforming", "Toxic Terraforming", "Barren Terraforming",
                      "Radioactive Terraforming", "Gravity Terraforming"})) {
            Times(w, 10.0 * needs[1]);
        }
        break;
    case 5:
        if (civ.GetSuperAbility() == kSuperAbilityBioWeapons && c.Cat("Biological Warfare") &&
            !civ.HasTechNamed("SporeWeapons") && rating > 50) {
            Times(w, k(200));
        }
        break;
    case 6:
        if (c.Cat("Communiations")) {
            Times(w, k(10));
        }
        break;
    case 7: {
        // The index is the position in colonizationNeeds and doesn't follow the order of this
        // list; gravity uses 2. Rows 3 and 4 use index 1.
        const std::pair<const char*, size_t> pairs[] = {{"Aquatic Terraforming", 3},
                                                        {"Toxic Terraforming", 4},
                                                        {"Barren Terraforming", 5},
                                                        {"Radioactive Terraforming", 6},
                                                        {"Gravity Terraforming", 2}};
        for (const auto& [category, index] : pairs) {
            if (c.Cat(category)) {
                if (needs[index] != 0) {
                    // The factor is added to the need, not multiplied by it: a need of 2 gives
                    // 8.5. Without a need the category is ruled out.
                    Times(w, needs[index] + k(6.5));
                } else {
                    w = 0;
                }
            }
        }
        break;
    }
    case 8:
        if (turn > 30 && rating < 50 && c.Elem("Weapons")) {
            Times(w, k(10));
        }
        break;
    case 9:
        // Stacks with row 8: past turn 90 a rating below 10 satisfies both, so applying the two
        // multiplies a weapons technology by 10 * 1000 = 10000.
        if (turn > 90 && rating < 10 && c.Elem("Weapons")) {
            Times(w, k(1000));
        }
        break;
    case 10:
        // Rows 10 to 13 build on each other. With might 300 against enemy might 100 all four
        // apply, for 3.5 * 2.5 * 2 * 2 = 35.
        if (c.Cat("Propulsion")) {
            Times(w, k(3.5));
        }
        break;
    case 11:
        if (c.Cat("Propulsion") && might != 0) {
            Times(w, k(2.5));
        }
        break;
    case 12:
        if (c.Cat("Propulsion") && might > 250) {
            Times(w, k(2));
        }
        break;
    case 13:
        if (c.Cat("Propulsion") && might > enemy) {
            Times(w, k(2));
        }
        break;
    case 14:
    case 15: {
        // Both flags mean that the event's state is 1. The boost ends once the civilization knows
        // the cure by name, so it doesn't keep pulling research towards biology.
        const bool happened = n == 14 ? s.plagueDone : s.diseaseDone;
        const char* cure = n == 14 ? "Plague Cure" : "Disease Cure";
        if (happened && !civ.HasTechNamed(cure) && c.Cat("Biology")) {
            Times(w, k(550));
        }
        if (happened && !civ.HasTechNamed(cure) && c.Cat("Cure")) {
            Times(w, k(550));
        }
        break;
    }
    case 16:
        if (c.Cat("Logistics") && might > 50 &&
            static_cast<uint32_t>(civ.GetAbilityBonus(kLogisticsAbility)) < s.humanLogistics) {
            Times(w, k(3));
        }
        break;
    case 17:
        if (c.Cat("Logistics") && might > 200) {
            // Enemy might of exactly 50 falls between the two branches and changes nothing.
            if (enemy < 50) {
                Times(w, 1.5);
            } else if (enemy > 50) {
                Times(w, 2.5);
            }
        }
        break;
    case 18:
        if (c.Cat("Range") && might > 250) {
            Times(w, k(2));
        }
        break;
    case 19:
        // The range rows add up with map size. At 12 sectors across, rows 19, 22, 23 and 24 all
        // apply and give 2 * 2 * 2 * 3 = 24, before the rating rows 20 and 21.
        if (c.Cat("Range") && sectors > 4) {
            Times(w, k(2));
        }
        break;
    case 20:
        if (c.Cat("Range") && sectors > 4 && rating > 150) {
            Times(w, k(4));
        }
        break;
    case 21:
        if (c.Cat("Range") && sectors > 4 && rating > 250) {
            Times(w, k(4));
        }
        break;
    case 22:
        if (c.Cat("Range") && sectors > 6) {
            Times(w, k(2));
        }
        break;
    case 23:
        if (c.Cat("Range") && sectors > 8) {
            Times(w, k(2));
        }
        break;
    case 24:
        if (c.Cat("Range") && sectors > 10) {
            Times(w, k(3));
        }
        break;
    case 25:
        if (c.Cat("Propulsion") && might > 550 && s.rank0 == 1) {
            Times(w, k(2));
        }
        break;
    case 26:
        if (c.Cat("Range") && might > 350 && s.rank0 == 1) {
            Times(w, k(3));
        }
        break;
    case 27:
        if (c.Cat("Hull") && might > 50) {
            Times(w, k(3.2));
        }
        break;
    case 28:
        if (c.Cat("Hull") && might > 250) {
            Times(w, k(2));
        }
        break;
    case 29:
        // The draw stands first in the condition, so rows 29 to 37 take one for every candidate
        // whatever its category. Moving the category test ahead of it would change how many draws
        // are used and so shift every later result.
        if (Draw() % 8 == 3 && c.Cat("Manufacturing")) {
            Times(w, k(10));
        }
        break;
    case 30:
        if (Draw() % 6 == 4 && c.Cat("Invasion") && turn > 100) {
            Times(w, k(500));
        }
        break;
    case 31:
        if (Draw() % 6 == 4 && c.Cat("Economics") && turn > 100) {
            Times(w, k(500));
        }
        break;
    case 32:
        if (Draw() % 15 == 4 && c.Cat("Propulsion") && turn > 100) {
            Times(w, k(200));
        }
        break;
    case 33:
        if (Draw() % 6 == 3 && c.Cat("Entertainment") && turn > 100) {
            Times(w, k(20));
        }
        break;
    case 34:
    case 35:
    case 36:
    case 37: {
        // Indexed by n - 34, so the order of the names must match the case labels.
        static const char* const kCats[] = {"Logistics", "Hull", "Culture", "Pure Research"};
        if (Draw() % 12 == 3 && c.Cat(kCats[n - 34])) {
            Times(w, k(10));
        }
        break;
    }
    case 38:
        if (c.Cat("Hull") && might > 100 && enemy < 50) {
            Times(w, k(2));
        }
        break;
    case 39:
        if (c.Cat("Culture") && might > 50) {
            Times(w, k(2));
        }
        break;
    case 40:
        if (c.Cat("Entertainment") && might > 50 && enemy == 0) {
            Times(w, k(5));
        }
        break;
    case 41:
        if (c.Cat("Culture") && might > 250 && s.rank0 < 3) {
            Times(w, k(2));
        }
        break;
    case 42:
        if (c.Cat("Economics") && rating > 50 && enemy == 0) {
            Times(w, k(5));
        }
        break;
    case 43:
        if (c.Cat("Culture") && rating > 100 && enemy == 0) {
            Times(w, k(5));
        }
        break;
    case 44:
        if (c.Cat("Hull") && might > 850 && s.rank0 == 1) {
            Times(w, k(2));
        }
        break;
    case 45:
        if (c.Cat("Government") && might > 20) {
            Times(w, k(1.25));
        }
        break;
    case 46:
        if (c.Cat("Miniaturization")) {
            Times(w, k(4.5));
        }
        break;
    case 47:
    case 48:
    case 49: {
        // The three arrays are read together at n - 47. With might 700 and ability 25 all three
        // rows apply, for 2.5 * 3.5 * 2.5 = 21.875; as the ability grows past 30, 40 and 50 they
        // drop out one by one.
        const uint32_t mightAbove[] = {10, 300, 600};
        const int32_t abilityBelow[] = {30, 40, 50};
        const double times[] = {2.5, 3.5, 2.5};
        const size_t i = static_cast<size_t>(n - 47);
        if (c.Cat("Miniaturization") && might > mightAbove[i] &&
            civ.GetAbilityBonus(kMiniaturizationAbility) < abilityBelow[i]) {
            Times(w, k(times[i]));
        }
        break;
    }
    case 50:
        if (c.Cat("Invasion") && might > 20) {
            Times(w, k(2.5));
        }
        break;
    case 51:
        if (c.Cat("Diplomacy") && might > 100) {
            Times(w, k(2));
        }
        break;
    case 52:
        if ((c.Cat("Manufacturing") || c.Cat("Terraforming")) && !civ.HasTechNamed("Habitat Improvement")) {
            Times(w, k(2));
        }
        break;
    case 53:
        if ((c.Cat("Manufacturing") || c.Cat("Terraforming")) && !civ.HasTechNamed("Habitat Improvement") &&
            enemy < 100) {
            Times(w, k(2));
        }
        break;
    case 54:
        if (c.Cat("Diplomacy") && might > 500 && s.rank0 < 3) {
            Times(w, k(4));
        }
        break;
    case 55:
        if (c.Cat("Invasion") && might > 100 && s.rank0 == 1) {
            Times(w, k(5.5));
        }
        break;
    case 56:
        if ((c.Cat("Trade") || c.Cat("Diplomacy")) && !civ.HasTechNamed("Trade") && s.friendlyMajors != 0) {
            const classGalaxy* galaxy = GetGalaxy();
            if (galaxy != nullptr && galaxy->CountLivingMajorCivilizations() > 3) {
                Times(w, k(8));
            }
        }
        break;
    case 57:
        // Rules trade technologies out while the civilization, already knowing Trade, still has
        // unused routes. Row 61 is the counterpart and favours them once the routes in use equal
        // the limit.
        if (c.Cat("Trade") && s.routes < s.routeLimit && s.routeLimit > 1 && civ.HasTechNamed("Trade")) {
            w = 0;
        }
        break;
    case 58:
        if (c.Cat("Logistics") && might > 20) {
            Times(w, k(4));
        }
        break;
    case 59:
        if (c.Cat("Logistics") && s.rank0 == 1) {
            Times(w, k(2));
        }
        break;
    case 60:
        if (c.Cat("Logistics") && rating > 200) {
            Times(w, k(2));
        }
        break;
    case 61:
        if (c.Cat("Trade") && s.friendlyMajors != 0 && enemy < 100 && !military && s.routes == s.routeLimit) {
            Times(w, k(2));
        }
        break;
    case 62:
        if (c.Cat("Military")) {
            Times(w, k(10));
        }
        break;
    case 63:
    case 64:
    case 65:
    case 66: {
        const char* category = n <= 64 ? "Military" : "Weapons";
        // Rows 63 and 65 start after turn 64, rows 64 and 66 after turn 124. At turn 130 with no
        // might, a Military technology meets both of its rows and gains 200 * 200 = 40000.
        const int32_t after = (n == 63 || n == 65) ? 64 : 124;
        if (c.Cat(category) && might == 0 && turn > after) {
            Times(w, k(200));
        }
        break;
    }
    case 67:
        if (c.Cat("Terraforming") && might > 20) {
            Times(w, k(2));
        }
        break;
    case 68:
        if (c.Cat("Terraforming") && rating > 150) {
            Times(w, k(2));
        }
        break;
    case 69:
        if (c.Cat("Pure Research") && rating > 50) {
            Times(w, k(1.5));
        }
        break;
    case 70:
        if (c.Cat("Pure Research") && rating > 150) {
            Times(w, k(2));
        }
        break;
    case 71:
        if (c.Cat("Pure Research") && rating > 200) {
            Times(w, k(2));
        }
        break;
    case 72:
        if (c.Cat("Manufacturing") && rating > 100) {
            Times(w, k(2));
        }
        break;
    case 73:
        // The rating and enemy conditions belong to Economics alone; Pure Research is doubled
        // regardless. Rows 74 and 75 are built alike, with their conditions applying only to
        // Terraforming.
        if (c.Cat("Pure Research") || (c.Cat("Economics") && rating > 100 && (enemy < 200 || !military))) {
            Times(w, k(2));
        }
        break;
    case 74:
        if (OneOf(c, {"Manufacturing", "Economics", "Pure Research"}) ||
            (c.Cat("Terraforming") && !military && rating > 250)) {
            Times(w, k(2));
        }
        break;
    case 75:
        if (OneOf(c, {"Manufacturing", "Economics", "Pure Research"}) || (c.Cat("Terraforming") && rating > 350)) {
            Times(w, k(2));
        }
        break;
    case 76:
        // Rows 76, 92 and 93 compare the internal name, so each aims at a particular technology
        // and not at a category.
        if (*c.name == "Planetary Invasion" && might > 20) {
            Times(w, k(10));
        }
        break;
    case 77:
        // The exponents are fixed here. A caller that wants others has to call ApplyFocusRow
        // itself, since the factor isn't passed on.
        ApplyFocusRow(civ, c, 0.85, 0.66, w);
        break;
    case 78:
        if (military &&
            OneOf(c, {"Miniaturization", "PD", "Shields", "Armor", "Logistics", "Hull", "Beam", "Missile", "MD"})) {
            Times(w, k(3.5));
        }
        break;
    case 79:
        if (s.friendlyMajors == 0 &&
            OneOf(c, {"PD", "Shields", "Armor", "Logistics", "Hull", "Beam", "Missile", "MD"})) {
            Times(w, k(3.5));
        }
        break;
    case 80:
        if (might == 0 && Defences(c)) {
            Times(w, k(0.5));
        }
        break;
    case 81:
        if (s.rank0 > s.half && (Defences(c) || Weapons(c))) {
            Times(w, k(2.5));
        }
        break;
    case 82:
        if (enemy != 0 && might == 0 && Weapons(c)) {
            Times(w, k(1.5));
        }
        break;
    case 83:
        if (enemy > 10 && Weapons(c)) {
            Times(w, k(1.25));
        }
        break;
    case 84:
        // Threat 250 gives 3 to the power 1.2, about 3.74. From 1 to 99 the base is 1 and the
        // weight doesn't change.
        if (Weapons(c) && civ.threatLevel != 0) {
            // t / 100 is an integer division: the weight grows by whole hundreds of threat.
            Times(w, std::pow(static_cast<double>(civ.threatLevel / 100 + 1), 1.2));
        }
        break;
    case 85:
        if ((enemy != 0 || military) && Weapons(c)) {
            Times(w, k(1.5));
        }
        break;
    case 86:
        if (s.friendlyMajors == 0 && might == 0 && turn > 25 && Weapons(c)) {
            Times(w, k(1.5));
        }
        break;
    case 87:
        if (s.rank8 > s.half && might > 20 && c.Cat("Pure Research")) {
            Times(w, k(2));
        }
        break;
    case 88:
        if (s.rank0 == 1 && rating > 200 && enemy < 100 && c.Cat("Pure Research")) {
            Times(w, k(2));
        }
        break;
    case 89:
        if (s.rank7 > s.half && might > 20 && c.Cat("Manufacturing")) {
            Times(w, k(1.5));
        }
        break;
    case 90:
        if (enemy != 0 && rating < 100 && !c.Elem("Weapons") && turn > 90) {
            // Taking the root cuts large weights hardest, 400 to 20 but 4 to 2, and raises those
            // below 1. Unlike a multiplier, its effect depends on which rows ran before it.
            w = std::sqrt(w);
        }
        break;
    case 91:
        if (s.rank4 > s.half + 1 && might > 20) {
            if (c.Cat("Economics")) {
                Times(w, 6.5);
            }
            if (s.friendlyMajors != 0 && c.Cat("Trade") && s.routes == s.routeLimit) {
                Times(w, 1.5);
            }
        }
        break;
    case 92:
        if (*c.name == "UniversalTranslator") {
            Times(w, k(5));
        }
        break;
    case 93:
        if (*c.name == "Diplomatic Relations") {
            Times(w, k(5));
        }
        break;
    case 94:
        // Holds back the kind of technology recorded in lastResearchElement, so that choices vary.
        // This row divides, so a replacement factor above 1 lowers the weight here.
        if (*c.elem == civ.lastResearchElement) {
            w = static_cast<float>(w / k(30));
        }
        break;
    default:
        break;
    }
}

// Scales a weapon or defence candidate by its line's focus counter raised to an exponent below or
// above 1 as the caller wishes; other categories pass through unchanged. With row 77's exponents a
// counter of 10 gives about 7.08 for weapons and 4.57 for defences, and a counter of 1 has no
// effect.
void ApplyFocusRow(classCivilization& civ, const ResearchCandidate& c, double weaponExponent, double defenceExponent,
                   float& w) {
    const auto& weapons = WeaponFocus(civ);
    const auto& defences = DefenceFocus(civ);
    auto focus = [](uint32_t counter, double exponent) {
        // Zero is handled apart so that an unfocused line always loses its whole weight; pow would
        // return 1 for exponent 0 and infinity for a negative one.
        return counter == 0 ? 0.0 : static_cast<double>(std::pow(static_cast<float>(counter), exponent));
    };
    if (c.Cat("MD")) {
        Times(w, focus(weapons[kLineMassDriver], weaponExponent));
    } else if (c.Cat("Missile")) {
        Times(w, focus(weapons[kLineMissile], weaponExponent));
    } else if (c.Cat("Beam")) {
        Times(w, focus(weapons[kLineBeam], weaponExponent));
    } else if (c.Cat("Armor")) {
        Times(w, focus(defences[kDefenceArmor], defenceExponent));
    } else if (c.Cat("PD")) {
        Times(w, focus(defences[kDefencePointDefence], defenceExponent));
    } else if (c.Cat("Shields")) {
        Times(w, focus(defences[kDefenceShield], defenceExponent));
    }
}

} // namespace ai
