// The personalities' own research choices: the same candidates and lottery as the base choice,
// with their own constants, rules and scoring.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/ResearchRules.h"
#include "Civs/Treaty.h"
#include "Foundation/DebugLog.h"
#include "Rules/SuperAbilities.h"
#include "Rules/TechTree.h"

#include <cmath>

using namespace ai;

namespace {

// The short choice of the KeshVarins and the minor races.
void ChooseShortListResearch(classCivilization& civ, uint32_t drawOffset, bool setOnlyWhenFound) {
    // The 1 is added after the cast, so a civilization with no research income still gets a rate
    // of 1. The rate is the divisor for each candidate's cost below and must not be zero.
    const uint32_t rp =
        static_cast<uint32_t>(civ.colonyResearchSum + civ.GetShareTreatyBonus(kTreatyShareResearch)) + 1;
    // Both are held by reference because NormaliseFocus is handed these same counters inside the
    // loop, and the factors are then read back from them.
    auto& weapons = WeaponFocus(civ);
    auto& defences = DefenceFocus(civ);
    const int weaponOrder[3] = {static_cast<int>(kLineMassDriver), static_cast<int>(kLineMissile),
                                static_cast<int>(kLineBeam)};
    const int defenceOrder[3] = {static_cast<int>(kDefenceArmor), static_cast<int>(kDefencePointDefence),
                                 static_cast<int>(kDefenceShield)};
    int32_t choice = 0;
    float best = 0.0f;
    for (const ResearchCandidate& c : CollectResearchCandidates(civ, rp)) {
        float w = BaseResearchDraw(c.aiValue, 1.3, drawOffset);
        // A dear tech weighs less, measured against the research rate. A cost equal to the rate
        // gives 1 + 1 = 2 and halves the weight, while the added 1 keeps a cost of 0 from dividing
        // by zero.
        w = static_cast<float>(w / static_cast<float>(c.cost / rp + 1));
        if (c.Cat("Propulsion")) {
            Times(w, 1.5);
        }
        if (c.Cat("Hull")) {
            Times(w, 2);
        }
        if (c.Cat("Government")) {
            Times(w, 2);
        }
        if (c.Cat("Invasion")) {
            Times(w, 2);
        }
        // The two Trade rules add up: a Trade tech gets 3 and then 2, so 6 in total. Diplomacy
        // gets the 3 just as long as the civilization lacks the tech "Trade".
        if (c.Cat("Trade") || (c.Cat("Diplomacy") && !civ.HasTechNamed("Trade"))) {
            Times(w, 3);
        }
        if (c.Cat("Trade")) {
            Times(w, 2);
        }
        if (c.Cat("Military")) {
            Times(w, 10);
        }
        // The counters are normalised before the table below is built, because the table copies
        // their values. Building it ahead of these two calls would weigh the candidate with the
        // old counters.
        NormaliseFocus(weapons, weaponOrder, 9, 1);
        NormaliseFocus(defences, defenceOrder, 9, 1);
        const std::pair<const char*, uint32_t> factors[] = {
            {"MD", weapons[kLineMassDriver]},       {"Missile", weapons[kLineMissile]},
            {"Beam", weapons[kLineBeam]},           {"Armor", defences[kDefenceArmor]},
            {"PD", defences[kDefencePointDefence]}, {"Shields", defences[kDefenceShield]}};
        // The square root flattens the effect of a focus, and the added 1 makes an unused line
        // neutral: a counter of 0 gives a factor of 1, a counter of 8 gives 3.
        for (const auto& [category, counter] : factors) {
            if (c.Cat(category)) {
                Times(w, std::sqrt(static_cast<double>(counter) + 1.0));
            }
        }
        // This test and the next look at the entry's model name instead of its category, so their
        // factor comes on top of whatever the category has already earned.
        if (c.entry->model == "UniversalTranslator") {
            Times(w, 5);
        }
        if (c.entry->model == "Diplomatic Relations") {
            Times(w, 5);
        }
        Times(w, 100);
        const float score = DrawScore(w);
        // The comparison is strict and starts from 0, so the earlier candidate keeps a tie and a
        // score of 0 cannot win. If there are no candidates, or none scores above 0, the choice
        // stays 0.
        if (score > best) {
            best = score;
            choice = c.id;
        }
    }
    CTechTree* tree = civ.GetTechTree();
    CTechTreeEntry* entry = tree ? tree->FindEntryByID(choice, false) : nullptr;
    // Without setOnlyWhenFound the choice is stored before the entry is looked at, even when it is
    // 0 or unknown to the tree. With it, the current research is left alone unless the tree
    // returned an entry for the id.
    if (!setOnlyWhenFound) {
        civ.SetCurrentResearch(choice);
    }
    if (entry != nullptr) {
        if (setOnlyWhenFound) {
            civ.SetCurrentResearch(choice);
        }
        DebugMessage("%s (%d): Researching: %s", civ.name.c_str(), civ.slotIndex, entry->displayName.c_str());
    }
}

// Rows B14 and B15 with their own factors for "Biology" and "Cure".
void ApplyCureRows(classCivilization& civ, const ResearchSnapshot& s, const ResearchCandidate& c, double plagueBiology,
                   double plagueCure, double diseaseBiology, double diseaseCure, float& w) {
    // The plague and disease halves are independent and multiply together. With both done and
    // neither cure known, factors of 15000 and 15000 raise a Biology tech by 225,000,000. A caller
    // that passes 1 and 1 for one half switches that half off.
    if (s.plagueDone && !civ.HasTechNamed("Plague Cure")) {
        if (c.Cat("Biology")) {
            Times(w, plagueBiology);
        }
        if (c.Cat("Cure")) {
            Times(w, plagueCure);
        }
    }
    if (s.diseaseDone && !civ.HasTechNamed("Disease Cure")) {
        if (c.Cat("Biology")) {
            Times(w, diseaseBiology);
        }
        if (c.Cat("Cure")) {
            Times(w, diseaseCure);
        }
    }
}

// Without a galaxy the count is 0, which fails the "more than two" test that the trade rules below
// make with it.
uint32_t CountLivingMajors() {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? static_cast<uint32_t>(galaxy->CountLivingMajorCivilizations()) : 0;
}

} // namespace

// Uses the short list with a draw offset of 5 and stores the result even when the tech tree has no
// entry for it.
void classAICivilization_KeshVarin::ChooseResearch() {
    ChooseShortListResearch(*this, 5, false);
}

// Uses the same short list with a draw offset of 200, but keeps the current research when the tech
// tree has no entry for the choice.
void classAICivilization_MinorRace::ChooseResearch() {
    ChooseShortListResearch(*this, 200, true);
}

// Weighs each candidate by starting from a random base draw, multiplying in the shared rows and
// this personality's own rules, damping the result and turning it into a score. The highest score
// goes to FinishResearchChoice. The snapshot is taken once ahead of the loop, so the candidates
// are compared against the same figures.
void classAICivilization_Crazy::ChooseResearch() {
    const ResearchSnapshot s = TakeResearchSnapshot(*this);
    NormaliseWeaponFocus(*this, 174, 0, true);
    NormaliseDefenceFocus(*this, 42, 5, false);
    const uint32_t idle = idleColonyPercent;
    int32_t choice = 0;
    float best = 0.0f;
    for (const ResearchCandidate& c : CollectResearchCandidates(*this, s.researchRate)) {
        const uint32_t might = s.might;
        const uint32_t enemy = s.enemy;
        const uint32_t rating = s.rating;
        const int32_t turn = s.turn;
        // base applies a numbered row of the base choice as it stands, and baseWith applies the
        // row with a constant of this personality's own. Both capture the candidate of this pass
        // by reference, so they are made anew inside the loop.
        auto base = [&](int32_t row, float& w) { ApplyBaseResearchRow(row, *this, s, c, w); };
        auto baseWith = [&](int32_t row, double k, float& w) { ApplyBaseResearchRowWith(row, k, *this, s, c, w); };
        float w = BaseResearchDraw(c.aiValue, 1.4, 5);
        // At low aiAbilities the base draw is thrown away for a plain number from 0 to 999. The
        // rules below still multiply it, though a draw of 0 stays 0 through any number of factors.
        if (aiAbilities < 20) {
            w = static_cast<float>(Draw() % 1000);
        }
        classCivilization* human = HumanCivilization();
        // Techs the human player already has are favoured, except weapons and defences, and just
        // for a player with an intelligence of 80 or more. The null test must come first, as there
        // may be no human civilization.
        if (human != nullptr && human->HasTech(c.id) && intelligence >= 80 && !c.Elem("Weapons") &&
            !c.Elem("Defenses")) {
            Times(w, 5);
        }
        if (c.Cat("Space Mining")) {
            Times(w, 10);
        }
        base(3, w);
        base(4, w);
        base(5, w);
        // The Manufacturing steps build on each other: a rating of 60 gives 1.5, 120 gives 1.5 * 2
        // = 3, and 250 gives 1.5 * 2 * 2 = 6.
        if (rating > 50 && c.Cat("Manufacturing")) {
            Times(w, 1.5);
        }
        if (rating > 150 && c.Cat("Pure Research")) {
            Times(w, 2);
        }
        if (rating > 200 && c.Cat("Manufacturing")) {
            Times(w, 2);
        }
        if (rating > 100 && c.Cat("Manufacturing")) {
            Times(w, 2);
        }
        if (c.Elem("Weapons") && turn > 40 && might < 30) {
            Times(w, 200);
        }
        if (c.Cat("Communiations")) {
            Times(w, 5);
        }
        // Draw() stands first in this condition and in the ones like it below, so a number is
        // drawn for the candidate whatever its category. Moving it behind the category test would
        // change how many numbers are drawn and so the results of later draws.
        if (Draw() % 8 == 3 && (c.Cat("Manufacturing") || c.Cat("Terraforming")) && turn > 100 && idle > 20) {
            Times(w, 30);
        }
        if (Draw() % 10 == 3 && c.Cat("Manufacturing") && idle > 30) {
            Times(w, 10);
        }
        if (Draw() % 6 == 4 && c.Cat("Invasion") && might > 50) {
            Times(w, 500);
        }
        if (Draw() % 9 == 4 && c.Cat("Economics") && turn > 200) {
            Times(w, 500);
        }
        if (Draw() % 15 == 4 && c.Cat("Propulsion") && turn > 200) {
            Times(w, 200);
        }
        if (turn < 10 && (c.Cat("Diplomacy") || c.Cat("Entertainment"))) {
            Times(w, 10);
        }
        if (Draw() % 6 == 3 && c.Cat("Entertainment") && turn > 100) {
            Times(w, 30);
        }
        // Three separate draws are made per candidate, one for each category name, and a hit
        // counts just when the draw and the category meet in the same pass.
        for (const char* category : {"Logistics", "Hull", "Culture"}) {
            if (Draw() % 12 == 3 && c.Cat(category)) {
                Times(w, 10);
            }
        }
        // The draw is taken outside the condition, so it happens even when idle is too low. It
        // matters for Pure Research alone: Manufacturing passes on idle above 20 by itself, and
        // Terraforming also needs a turn past 200.
        const uint32_t draw = Draw() % 6;
        if (idle > 20 && ((draw == 3 && c.Cat("Pure Research")) || c.Cat("Manufacturing") ||
                          (c.Cat("Terraforming") && turn > 200))) {
            Times(w, 30);
        }
        // This comes on top of the earlier weapons rule. On turn 50 with a might of 20 and a
        // rating of 40, a weapon gets 200 * 5 = 1000.
        if (rating < 50 && c.Elem("Weapons") && turn > 20 && might < 150) {
            Times(w, 5);
        }
        if (turn > 100 && c.Cat("Logistics")) {
            Times(w, 2);
        }
        for (int32_t row : {7, 10, 11, 12}) {
            base(row, w);
        }
        baseWith(14, 650, w);
        base(15, w);
        baseWith(16, 6, w);
        if (c.Cat("Logistics") && might > 300 && enemy < 50) {
            Times(w, 2.5);
        }
        for (int32_t row : {18, 19, 22, 23, 24, 25, 26, 27, 28, 38, 39, 41}) {
            base(row, w);
        }
        if (c.Cat("Culture") && might > 150 && enemy == 0) {
            Times(w, 12);
        }
        if (c.Cat("Entertainment") && might > 150 && enemy == 0) {
            Times(w, 5);
        }
        for (int32_t row = 44; row <= 51; ++row) {
            base(row, w);
        }
        if (c.Cat("Diplomacy") && might > 0 && turn < 150) {
            Times(w, 5);
        }
        // The idle test is an extra gate in front of rows 52 and 53, in addition to whatever the
        // rows test themselves.
        if (idle > 20) {
            base(52, w);
        }
        if (idle > 20) {
            base(53, w);
        }
        for (int32_t row = 54; row <= 62; ++row) {
            base(row, w);
        }
        base(67, w);
        base(68, w);
        // Row 77 is replaced by the focus row with this personality's two constants, at the same
        // place in the order. Row 90 is passed over, as the next loop starts at 91.
        for (int32_t row = 73; row <= 89; ++row) {
            if (row == 77) {
                ApplyFocusRow(*this, c, 0.7, 0.66, w);
            } else {
                base(row, w);
            }
        }
        for (int32_t row = 91; row <= 93; ++row) {
            base(row, w);
        }
        // A tech of the element researched last keeps a quarter of its weight, which tilts the
        // choice towards a change of subject without ruling out a repeat.
        if (*c.elem == lastResearchElement) {
            w = w / 4.0f;
        }
        // The added 1 keeps the divisor at 1 when D is 0, so such a tech is not damped. With D at
        // 3 the divisor is 4 to the power 1.3, about 6.1.
        w = static_cast<float>(w / std::pow(c.D + 1.0, 1.3));
        Times(w, 100);
        const float score = DrawScore(w);
        if (score > best) {
            best = score;
            choice = c.id;
        }
    }
    FinishResearchChoice(*this, choice, false, false);
}

// Follows the same path from snapshot to score as the Crazy choice, but divides by cost at the
// start and goes on correcting the number after the draw. The war target, the Logistics bonuses
// and the lowest relation are read once before the loop because they do not depend on the
// candidate.
void classAICivilization_Diplomat::ChooseResearch() {
    const ResearchSnapshot s = TakeResearchSnapshot(*this);
    const uint32_t techScore = static_cast<uint32_t>(GetTechScore());
    classCivilization* target = GetWarTargetCivilization();
    // Without a war target the figure to match is 0, so the catch-up rule for Logistics below then
    // applies just while the own bonus is 0 or less.
    const int32_t targetLogistics = target ? target->GetAbilityBonus(kAbilityLogistics) : 0;
    const int32_t ownLogistics = GetAbilityBonus(kAbilityLogistics);
    const int32_t lowest = GetLowestRelation();
    NormaliseWeaponFocus(*this, 180, 0, false);
    NormaliseDefenceFocus(*this, 174, 0, false);
    const uint32_t idle = idleColonyPercent;
    int32_t choice = 0;
    float best = 0.0f;
    for (const ResearchCandidate& c : CollectResearchCandidates(*this, s.researchRate)) {
        const uint32_t might = s.might;
        const uint32_t enemy = s.enemy;
        const uint32_t rating = s.rating;
        const int32_t turn = s.turn;
        auto base = [&](int32_t row, float& w) { ApplyBaseResearchRow(row, *this, s, c, w); };
        auto baseWith = [&](int32_t row, double k, float& w) { ApplyBaseResearchRowWith(row, k, *this, s, c, w); };
        const bool weaponsLine = c.Cat("Missile") || c.Cat("MD") || c.Cat("Beam");
        float w = BaseResearchDraw(c.aiValue, 1.3, 10);
        // The power makes cost count more than in proportion: a cost of 32 divides by 64 + 1 = 65,
        // a cost of 1024 by 4096 + 1 = 4097. The added 1 keeps a cost of 0 from dividing by zero.
        w = static_cast<float>(w / (std::pow(static_cast<double>(c.cost), 1.2) + 1.0));
        // This assignment comes after the division by cost and replaces its result, so at low
        // aiAbilities cost plays no part in this starting weight.
        if (aiAbilities < 20) {
            w = static_cast<float>(Draw() % 1000);
        }
        classCivilization* human = HumanCivilization();
        if (human != nullptr && human->HasTech(c.id) && intelligence >= 80 && !c.Elem("Weapons") &&
            !c.Elem("Defenses")) {
            Times(w, 2);
            if (turn < 55) {
                Times(w, 8);
            }
        }
        if (turn > 100 && GetMilitaryStrengthRating() < 150 && c.Elem("Weapons")) {
            Times(w, 3);
        }
        if (c.Cat("Logistics") && ownLogistics <= targetLogistics) {
            Times(w, 100);
        }
        // The division is a whole-number one, so the wanted bonus rises by one every 36 turns: on
        // turn 110 it is 3, and a bonus of 3 still qualifies. Together with the rule above, a
        // Logistics tech that also trails the war target gets 100 * 1500 = 150,000.
        if (c.Cat("Logistics") && ownLogistics <= turn / 36) {
            Times(w, 1500);
        }
        if (c.Cat("Logistics") && turn > 200 && Draw() % 10 == 2) {
            Times(w, 100);
        }
        if (c.Cat("Space Mining")) {
            Times(w, 10);
        }
        base(3, w);
        // The need is both the gate and the factor. Testing it for zero first leaves the weight
        // unchanged when there is no need, where multiplying by it would wipe the weight out.
        if (colonizationNeeds[1] != 0 && c.Cat("Colonization") && might != 0) {
            Times(w, colonizationNeeds[1]);
        }
        for (int32_t row : {4, 5, 6}) {
            base(row, w);
        }
        // The four Pure Research rules can all apply at once. A rating of 160, a tech score of 90
        // and an enemy value of 0 give 1.5 * 2 * 3 * 3.5 = 31.5.
        if (rating > 50 && c.Cat("Pure Research")) {
            Times(w, 1.5);
        }
        if (techScore < 100 && c.Cat("Pure Research")) {
            Times(w, 2);
        }
        if (rating > 150 && c.Cat("Pure Research")) {
            Times(w, 3);
        }
        if (rating > 70 && c.Cat("Pure Research") && enemy == 0) {
            Times(w, 3.5);
        }
        if (rating > 200 && c.Cat("Manufacturing")) {
            Times(w, 2);
        }
        base(29, w);
        if (Draw() % 6 == 4 && c.Cat("Invasion") && might > 100) {
            Times(w, 500);
        }
        // Zero is final for the factors that follow, since multiplying cannot lift it. This does
        // not clash with the Invasion draw above, which needs a might over 100; at exactly 100
        // neither rule applies.
        if (c.Cat("Invasion") && might < 100) {
            w = 0;
        }
        if (Draw() % 6 == 4 && c.Cat("Economics")) {
            Times(w, 500);
        }
        if (c.Cat("Range") && turn > 100 && GetAbilityBonus(22) < 20) {
            Times(w, 100);
        }
        if (Draw() % 10 == 4 && c.Cat("Propulsion") && turn > 30) {
            Times(w, 200);
        }
        const std::pair<const char*, double> draws[] = {
            {"Entertainment", 10}, {"Logistics", 10}, {"Hull", 20}, {"Culture", 10}, {"Pure Research", 10}};
        for (const auto& [category, k] : draws) {
            if (Draw() % 12 == 3 && c.Cat(category)) {
                Times(w, k);
            }
        }
        base(72, w);
        if (c.Elem("Logistics") && turn > 100) {
            Times(w, 3);
        }
        base(7, w);
        base(10, w);
        if (c.Elem("Weapons") && turn > 120 && rating < 200 && Draw() % 3 == 1) {
            Times(w, 50);
        }
        if (c.Elem("Weapons") && weaponsLine && turn > 80 && rating < 150) {
            Times(w, 3);
        }
        if (c.Elem("Weapons") && weaponsLine && turn > 50 && might < 100) {
            Times(w, 30);
        }
        if ((c.Cat("Propulsion") || c.Cat("Pure Research")) && turn < 50) {
            Times(w, 4.5);
        }
        if (lowest > 5 && rating > 50 &&
            (c.Cat("Pure Research") || c.Cat("Terraforming") || c.Cat("Manufacturing") || c.Cat("Economics"))) {
            Times(w, 10);
        }
        base(11, w);
        if (c.Cat("Propulsion") && might != 0 && GetAbilityBonus(3) < 20) {
            Times(w, 4.5);
        }
        if (c.Cat("Propulsion") && might > 150) {
            Times(w, 2);
        }
        if (c.Elem("Culture") && rating > 80 && enemy == 0) {
            Times(w, 3);
        }
        if (c.Cat("Entertainment") && rating > 80 && enemy == 0) {
            Times(w, 2);
        }
        if (c.Cat("Entertainment") && rating > 120 && enemy == 0 && GetAverageApproval() < 63 && Draw() % 3 == 1) {
            Times(w, 1000);
        }
        if (c.Elem("Industry") && rating > 80 && enemy == 0) {
            Times(w, 3);
        }
        if (c.Elem("Culture") && rating > 80 && enemy == 0) {
            Times(w, 3);
        }
        if (c.Elem("Weapons") && rating < 60 && turn > 30) {
            Times(w, 2);
        }
        if (c.Elem("Weapons") && rating < 70 && enemy != 0 && !c.Cat("Starbase")) {
            Times(w, 3);
        }
        ApplyCureRows(*this, s, c, 15000, 45000, 15000, 45000, w);
        baseWith(16, 4, w);
        if (c.Cat("Logistics") && might > 50 && ownLogistics < 16) {
            Times(w, 2);
        }
        if (c.Cat("Logistics") && might > 300 && enemy < 50) {
            Times(w, 1.2);
        }
        for (int32_t row : {18, 19, 22, 23, 24, 25, 26}) {
            base(row, w);
        }
        if (c.Cat("Hull") && might > 50) {
            Times(w, 8.2);
        }
        base(28, w);
        baseWith(38, 4, w);
        for (int32_t row : {39, 41, 44, 45}) {
            base(row, w);
        }
        // Might must be strictly above the enemy value, so two zeros do not qualify. The three
        // rules below stack: government 0 gets 7.25 * 10.25 * 3.25, about 241.5, governments 1 and
        // 2 get 7.25 * 3.25, about 23.6, and from 3 on just 7.25 is left.
        const bool governmentWanted =
            c.Cat("Government") && static_cast<uint32_t>(GetPopulation()) > 20000 && enemy < might;
        if (governmentWanted) {
            Times(w, 7.25);
        }
        if (governmentWanted && government == 0) {
            Times(w, 10.25);
        }
        if (governmentWanted && government < 3) {
            Times(w, 3.25);
        }
        for (int32_t row = 46; row <= 55; ++row) {
            base(row, w);
        }
        // Trade counts as missing just while some major is friendly. With more than two living
        // majors both Trade and Diplomacy get 20, and past turn 30 Trade gets a further 500, so
        // 10,000 in total.
        const bool tradeMissing = !HasTechNamed("Trade") && s.friendlyMajors != 0;
        if ((c.Cat("Trade") || c.Cat("Diplomacy")) && tradeMissing && CountLivingMajors() > 2) {
            Times(w, 20);
        }
        base(56, w);
        if (c.Cat("Trade") && tradeMissing && CountLivingMajors() > 2 && turn > 30) {
            Times(w, 500);
        }
        // The test for at least one route matters when the limit is 0, because 0 routes would
        // otherwise count as a full set.
        if (c.Cat("Trade") && s.routes >= s.routeLimit && turn > 100 && s.routes > 0) {
            Times(w, 50);
        }
        base(57, w);
        // Every candidate gets this factor, so their proportions stay as they are. It does change
        // the size of the number that goes into the finish below, where a power of the weight is
        // added to the score.
        Times(w, 10);
        if (c.Cat("Logistics") && might > 200 && enemy != 0) {
            Times(w, 4);
        }
        for (int32_t row : {59, 60, 61, 62, 67, 68, 73, 74, 75, 76}) {
            base(row, w);
        }
        ApplyFocusRow(*this, c, 0.6, 0.6, w);
        if (s.friendlyMajors == 0 &&
            (c.Cat("PD") || c.Cat("Shields") || c.Cat("Armor") || c.Cat("Logistics") || c.Cat("Hull") || weaponsLine)) {
            Times(w, 2.5);
        }
        // Together with the rule above, a defence tech of a civilization with no friendly major
        // and a might below 100 gets 2.5 * 0.1 = 0.25.
        if (might < 100 && (c.Cat("PD") || c.Cat("Shields") || c.Cat("Armor"))) {
            Times(w, 0.1);
        }
        baseWith(81, 1.5, w);
        for (int32_t row : {82, 83, 84}) {
            base(row, w);
        }
        // The idle steps build on each other for the Industry element. A Manufacturing tech there
        // gets 30 * 20 = 600 at an idle value of 40, and 30 * 20 * 20 = 12,000 at 60.
        if ((c.Elem("Industry") && idle > 30) || c.Elem("Pure Research")) {
            Times(w, 30);
        }
        if (idle > 30 && c.Elem("Industry") && c.Cat("Pure Research")) {
            Times(w, 20);
        }
        if (idle > 30 && c.Elem("Industry") && c.Cat("Manufacturing")) {
            Times(w, 20);
        }
        if (idle > 50 && c.Elem("Industry") && c.Cat("Pure Research")) {
            Times(w, 20);
        }
        if (idle > 50 && c.Elem("Industry") && c.Cat("Manufacturing")) {
            Times(w, 20);
        }
        if (c.Elem("Industry") && turn < 50) {
            Times(w, 10);
        }
        for (int32_t row : {87, 88, 89, 91, 92}) {
            base(row, w);
        }
        if (might > enemy) {
            base(93, w);
        }
        // The Diplomat's own finish: damping, the draw added to a power of the weight, late
        // corrections.
        w = static_cast<float>(w / std::pow(c.D + 1.0, 1.2));
        if (c.D > 50) {
            w = w / 10.0f;
        }
        Times(w, 100);
        const float score = DrawScore(w);
        // The power is added so that the weight counts beyond the luck of the draw: a weight of
        // 100,000 contributes 100 whatever the score is. From here on w is the number compared,
        // and the corrections below act on it directly.
        w = static_cast<float>(std::pow(w, 0.4) + score);
        const bool warlike = c.Elem("Weapons") || c.Cat("Hull");
        if (warlike && turn > 120 && rating < 200 && Draw() % 3 == 1) {
            Times(w, 50);
        }
        // Both warlike rules can hit together: on turn 130 with a rating of 90, a lucky draw gives
        // 50 * 150 = 7500.
        if (warlike && turn > 120 && (rating < 100 || might < 100)) {
            Times(w, 150);
        }
        // Hull techs are warlike but not of the Weapons element, so they are cut here too. On turn
        // 130 with a rating of 80 a Hull tech that missed the draw above ends at 150 / 1000 =
        // 0.15, while a weapon keeps its 150.
        if (rating < 90 && turn > 100 && !c.Elem("Weapons")) {
            w = w / 1000.0f;
        }
        // The draw comes second, so it is made just for a tech of the element researched last, and
        // about half of those escape the cut.
        if (*c.elem == lastResearchElement && Draw() % 2 == 0) {
            w = w / 1000.0f;
        }
        // The cure rows run a second time, now on the drawn number, so a disease cure that is
        // still needed outweighs most of the luck. The factors of 1 leave the plague half without
        // effect here.
        ApplyCureRows(*this, s, c, 1, 1, 55000, 250000, w);
        if (w > best) {
            best = w;
            choice = c.id;
        }
    }
    FinishResearchChoice(*this, choice, false, false);
}

// Takes the same steps as the Diplomat choice, with three additions: bio weapon rules tied to the
// super ability, a comparison with the leading civilization, and a damping that depends on the
// turn. The drawn score replaces the weight, and the last corrections are made on that.
void classAICivilization_Dividez::ChooseResearch() {
    const ResearchSnapshot s = TakeResearchSnapshot(*this);
    const uint32_t relativeTechScore = static_cast<uint32_t>(GetRelativeTechScore());
    NormaliseWeaponFocus(*this, 128, 0, false);
    NormaliseDefenceFocus(*this, 64, 15, false);
    const uint32_t idle = idleColonyPercent;
    const int32_t super = GetSuperAbility();
    const classGalaxy* galaxy = GetGalaxy();
    classCivilization* leader = galaxy ? CivilizationOfSlot(galaxy->GetLeadingCivilization()) : nullptr;
    // The leader is of interest here just when it is the human player. In other cases the pointer
    // is cleared, which skips the whole block of comparisons further down.
    if (leader != nullptr && !IsHuman(leader)) {
        leader = nullptr;
    }
    int32_t choice = 0;
    float best = 0.0f;
    for (const ResearchCandidate& c : CollectResearchCandidates(*this, s.researchRate)) {
        const uint32_t might = s.might;
        const uint32_t enemy = s.enemy;
        const uint32_t rating = s.rating;
        const int32_t turn = s.turn;
        auto base = [&](int32_t row, float& w) { ApplyBaseResearchRow(row, *this, s, c, w); };
        auto baseWith = [&](int32_t row, double k, float& w) { ApplyBaseResearchRowWith(row, k, *this, s, c, w); };
        const bool weaponsLine = c.Cat("Missile") || c.Cat("MD") || c.Cat("Beam");
        // This holds for Biological Warfare techs until "SporeWeapons" is known. With a rating
        // above 25 and a might above 100 such a tech gets 1000 * 1000 = 1,000,000, and it also has
        // its own, milder damping at the end.
        const bool bioWeapons =
            super == kSuperAbilityBioWeapons && c.Cat("Biological Warfare") && !HasTechNamed("SporeWeapons");
        float w = BaseResearchDraw(c.aiValue, 1.2, 5);
        if (aiAbilities < 20) {
            w = static_cast<float>(Draw() % 1000);
        }
        classCivilization* human = HumanCivilization();
        if (human != nullptr && human->HasTech(c.id) && intelligence >= 80 && !c.Elem("Weapons") &&
            !c.Elem("Defenses")) {
            Times(w, 2);
            if (turn < 25) {
                Times(w, 25);
            }
        }
        // This overlaps with the early cut below: from turn 21 to 29, with no friendly major, a
        // weapon gets 2 / 5 = 0.4 of its weight.
        if ((c.Cat("Invasion") || c.Elem("Weapons") || c.Cat("Miniaturization")) && s.friendlyMajors == 0 &&
            turn > 20) {
            Times(w, 2);
        }
        if ((c.Elem("Weapons") || c.Cat("Miniaturization")) && turn < 30) {
            w = w / 5.0f;
        }
        if (c.Cat("Space Mining") && turn > 100) {
            Times(w, 10);
        }
        if (c.Cat("Farming") && turn < 50) {
            Times(w, 10);
        }
        if (c.Elem("Defenses") && might < 200) {
            w = 0;
        }
        base(3, w);
        const uint32_t need = colonizationNeeds[1];
        if (need != 0 && c.Cat("Colonization") && might != 0) {
            Times(w, need);
        }
        // The need is applied a second time at a rating above 150, so it then counts squared: a
        // need of 3 gives 9, provided might is not zero.
        if (need != 0 && c.Cat("Colonization") && rating > 150) {
            Times(w, need);
        }
        const bool bioCategory = c.Cat("Biology") || c.Cat("Aquatic Terraforming") || c.Cat("Toxic Terraforming") ||
                                 c.Cat("Barren Terraforming") || c.Cat("Radioactive Terraforming") ||
                                 c.Cat("Gravity Terraforming");
        // The factor grows with the need, so 4 gives 25 * 4 = 100. When the need is 0 this rule is
        // skipped and the next one cuts Biology to a third instead.
        if (need != 0 && turn > 10 && c.Elem("Biology") && bioCategory) {
            Times(w, 25.0 * need);
        }
        if (need == 0 && c.Elem("Biology")) {
            w = w / 3.0f;
        }
        if (bioWeapons && rating > 25) {
            Times(w, 1000);
        }
        if (bioWeapons && might > 100) {
            Times(w, 1000);
        }
        // With this super ability Invasion drops to zero, and the draw for Invasion further down,
        // being a multiplication, cannot bring it back.
        if (super == kSuperAbilityBioWeapons && c.Cat("Invasion")) {
            w = 0;
        }
        if (rating > 50) {
            if (c.Cat("Manufacturing")) {
                Times(w, 1.5);
            }
            if (c.Cat("Manufacturing") && turn > 30 && turn < 300 && Draw() % 5 == 2) {
                Times(w, 3.5);
            }
        }
        if (rating > 100) {
            if (c.Cat("Pure Research")) {
                Times(w, 3);
            }
            if (c.Cat("Pure Research") && turn > 300) {
                Times(w, 4);
            }
        }
        if (rating > 120 && c.Cat("Pure Research")) {
            Times(w, 3);
        }
        if (c.Cat("Manufacturing") && turn > 220 && Draw() % 5 == 3) {
            Times(w, 10);
        }
        if (c.Cat("Pure Research") && turn > 150 && Draw() % 5 == 3) {
            Times(w, 10);
        }
        if (c.Cat("Manufacturing") && turn > 160 && rating > 150 && Draw() % 5 == 3) {
            Times(w, 10);
        }
        if (c.Cat("Pure Research") && turn > 160 && rating > 150 && Draw() % 5 == 3) {
            Times(w, 10);
        }
        if (rating > 150 && c.Cat("Manufacturing")) {
            Times(w, 2);
        }
        if (turn < 10 && c.Cat("Manufacturing")) {
            Times(w, 10);
        }
        if (rating > 100 && c.Cat("Manufacturing") && Draw() % 5 == 3) {
            Times(w, 2);
        }
        if (c.Elem("Weapons") && might < 30 && turn > 10) {
            Times(w, 2);
        }
        if (turn > 20 && (c.Cat("Pure Research") || c.Cat("Manufacturing"))) {
            // After turn 20 the idle value works in bands: 0 gives zero, 1 to 29 a quarter, 30 to
            // 35 no change, 36 to 90 double, and above 90 a factor of 2 * 10 = 20.
            if (idle == 0) {
                w = 0;
            }
            if (idle < 30) {
                Times(w, 0.25);
            }
            if (idle > 35) {
                Times(w, 2);
            }
            if (idle > 90) {
                Times(w, 10);
            }
        }
        baseWith(7, 16.5, w);
        if (c.Cat("Entertainment") && turn > 150 && GetAbilityBonus(kAbilityMorale) < 50) {
            Times(w, 20);
        }
        if (c.Cat("Entertainment") && turn > 200 && GetAbilityBonus(kAbilityMorale) < 50) {
            Times(w, 40);
        }
        base(10, w);
        if (c.Cat("Propulsion") && turn > 50 && Draw() % 5 == 2) {
            Times(w, 26.5);
        }
        base(11, w);
        // Might is measured against the turn number. On turn 60 a might of 100 is below 120 and
        // gives 1.25, while a might of 50 is also below 60 and gives 1.25 * 3 = 3.75.
        if (c.Elem("Weapons") && might < 2u * static_cast<uint32_t>(turn) && turn > 50) {
            Times(w, 1.25);
        }
        if (c.Elem("Weapons") && might < static_cast<uint32_t>(turn) && turn > 50) {
            Times(w, 3);
        }
        if (c.Elem("Weapons") && turn > 200) {
            Times(w, 1.5);
        }
        if (c.Elem("Weapons") || (c.Cat("Hull") && s.friendlyMajors == 0)) {
            Times(w, 3);
        }
        if (c.Cat("Propulsion") && might > 250) {
            Times(w, 3);
        }
        if (c.Cat("Pure Research") && relativeTechScore < 100 && rating > 100) {
            Times(w, 2);
        }
        if (c.Cat("Ethics") && turn > 150 && Draw() % 10 == 4) {
            Times(w, 5150);
        }
        ApplyCureRows(*this, s, c, 50000, 250000, 55000, 250000, w);
        if (turn > 50) {
            baseWith(16, 4, w);
        }
        const int32_t ownLogistics = GetAbilityBonus(kAbilityLogistics);
        if (c.Cat("Logistics") && might > 300 && enemy < 50) {
            Times(w, 2.5);
        }
        if (c.Cat("Logistics") && might > 50 && rating > 120 && turn > 120) {
            Times(w, 3.5);
        }
        // The wanted Logistics bonus grows by one every 12 turns, in whole numbers: on turn 132 it
        // is 11, so a bonus of 10 still falls short.
        if (c.Cat("Logistics") && might > 50 && ownLogistics < turn / 12 && turn > 50) {
            Times(w, 5);
        }
        base(18, w);
        if (c.Cat("Range") && might > 250 && turn > 150) {
            Times(w, 4);
        }
        if (c.Cat("Propulsion") && might > 150 && s.rank0 == 1) {
            Times(w, 3);
        }
        if (c.Cat("Propulsion") && might > 150 && s.rank0 == 1 && rating > 150 && Draw() % 4 == 1) {
            Times(w, 50);
        }
        base(19, w);
        if (c.Cat("Range") && GetAbilityBonus(22) < 20 && turn > 50) {
            Times(w, 300);
        }
        baseWith(20, 3, w);
        for (int32_t row : {21, 22, 23, 24}) {
            base(row, w);
        }
        if (c.Cat("Government") && turn > 250 && government < 3) {
            Times(w, 25);
        }
        base(26, w);
        base(27, w);
        if (c.Cat("Hull") && might > 150) {
            Times(w, 3);
        }
        if (c.Cat("Hull") && might > 100 && enemy < 50 && turn > 100) {
            Times(w, 5);
        }
        if (c.Cat("Entertainment") && might > 50) {
            Times(w, 2);
        }
        if (c.Cat("Entertainment") && turn < 50) {
            Times(w, 5);
        }
        if (c.Cat("Hull") && turn > 150 && Draw() % 5 == 2) {
            Times(w, 500);
        }
        if (c.Cat("Entertainment") && might > 150 && s.rank0 < 3) {
            Times(w, 2);
        }
        if (c.Cat("Entertainment") && might > 100 && s.rank0 == 1) {
            Times(w, 4);
        }
        if (c.Cat("Entertainment") && might > 100 && s.rank0 == 1 && turn > 200) {
            Times(w, 10);
        }
        if (c.Cat("Hull") && might > 250 && s.rank0 == 1) {
            Times(w, 2);
        }
        base(45, w);
        const bool governmentWanted =
            c.Cat("Government") && static_cast<uint32_t>(GetPopulation()) > 20000 && enemy < might;
        if (governmentWanted) {
            Times(w, 4.25);
            Times(w, 4.25);
        }
        if (governmentWanted && government == 0) {
            Times(w, 8.25);
        }
        if (c.Cat("Miniaturization")) {
            Times(w, 2.5);
        }
        const int32_t miniaturization = GetAbilityBonus(kAbilityMiniaturization);
        // The steps pair a higher might with a higher ceiling on the bonus, and they stack with
        // the 2.5 above. A might of 350 with a bonus of 25 gives 2.5 * 4.5 * 3.5 * 2.5, about 98;
        // with a bonus of 45 it is 2.5 * 2.5 = 6.25.
        if (c.Cat("Miniaturization") && might > 10 && miniaturization < 30) {
            Times(w, 4.5);
        }
        if (c.Cat("Miniaturization") && might > 100 && miniaturization < 40) {
            Times(w, 3.5);
        }
        if (c.Cat("Miniaturization") && might > 300 && miniaturization < 50) {
            Times(w, 2.5);
        }
        base(50, w);
        if (c.Cat("Diplomacy") && might > 100) {
            Times(w, 5);
        }
        if (c.Cat("Communiations") && turn > 10) {
            Times(w, 20);
        }
        // Terraforming is zeroed through turn 59, so the rule for turns past 50 below takes effect
        // from turn 60.
        if (c.Cat("Terraforming") && turn < 60) {
            w = 0;
        }
        baseWith(52, 3, w);
        const bool soil = HasTechNamed("Soil Enhancement");
        if (c.Cat("Terraforming") && turn > 50 && !soil) {
            Times(w, 20);
        }
        if (c.Cat("Terraforming") && turn > 300) {
            Times(w, 30);
        }
        if (c.Cat("Terraforming") && turn > 150 && !soil && might != 0) {
            Times(w, 100);
        }
        const bool habitat = HasTechNamed("Habitat Improvement");
        if (c.Cat("Terraforming") && !habitat && turn > 120) {
            Times(w, 5);
        }
        if (c.Cat("Terraforming") && !habitat && turn > 120 && enemy < 100 && turn > 180) {
            Times(w, 2);
        }
        const bool peaceful = (c.Cat("Economics") || c.Cat("Entertainment")) && might != 0 && enemy == 0;
        if (peaceful) {
            Times(w, 5);
        }
        if (peaceful && turn > 100) {
            Times(w, 5);
        }
        base(54, w);
        baseWith(55, 15.5, w);
        base(56, w);
        if ((c.Cat("Trade") || c.Cat("Diplomacy")) && !HasTechNamed("Trade") && s.friendlyMajors != 0 &&
            CountLivingMajors() > 2 && turn > 100) {
            Times(w, 200);
        }
        base(57, w);
        if (c.Cat("Trade") && s.routes >= s.routeLimit && turn > 100 && s.routes > 0) {
            Times(w, 20);
        }
        if (Draw() % 6 == 4 && c.Cat("Invasion") && turn > 150) {
            Times(w, 500);
        }
        base(58, w);
        if (might > 20) {
            base(59, w);
        }
        if (c.Cat("Logistics") && rating > 500) {
            Times(w, 2);
        }
        base(61, w);
        baseWith(62, 20, w);
        for (int32_t row : {67, 68, 73, 74, 75}) {
            base(row, w);
        }
        baseWith(76, 50, w);
        ApplyFocusRow(*this, c, 0.75, 0.6, w);
        // The might test belongs to "MD" alone; the other categories need just the military focus.
        // A Hull tech that also meets the next rule gets 3.5 * 3.5 = 12.25.
        if (militaryFocus != 0 &&
            (c.Cat("Miniaturization") || c.Cat("PD") || c.Cat("Shields") || c.Cat("Armor") || c.Cat("Logistics") ||
             c.Cat("Hull") || c.Cat("Beam") || c.Cat("Missile") || (c.Cat("MD") && might > 0))) {
            Times(w, 3.5);
        }
        if (s.friendlyMajors == 0 &&
            (c.Cat("PD") || c.Cat("Shields") || c.Cat("Armor") || c.Cat("Hull") || weaponsLine)) {
            Times(w, 3.5);
        }
        base(80, w);
        baseWith(81, 1.5, w);
        base(82, w);
        base(83, w);
        if (leader != nullptr) {
            if (Might(leader) > might && c.Elem("Weapons")) {
                Times(w, 5);
            }
            // The leader must earn more tax from a smaller population, so a lead that comes from
            // size alone does not favour Economics.
            if (leader->taxIncome > taxIncome && leader->GetPopulation() < GetPopulation() && c.Cat("Economics")) {
                Times(w, 5);
            }
            if (leader->GetAbilityBonus(kAbilityMiniaturization) > miniaturization && c.Cat("Miniaturization")) {
                Times(w, 5);
            }
            if (leader->HasTechNamed("Large Scale Building") && !HasTechNamed("Large Scale Building") &&
                c.Cat("Hull")) {
                Times(w, 10);
            }
            if (leader->HasTechNamed("Medium Scale Building") && !HasTechNamed("Medium Scale Building") &&
                c.Cat("Hull")) {
                Times(w, 10);
            }
        }
        base(84, w);
        baseWith(85, 1.25, w);
        for (int32_t row : {86, 87, 88, 89, 91, 92, 93}) {
            base(row, w);
        }
        // The Dividez's own finish: a damping by the game's age, the draw as the weight, late
        // corrections.
        const double e = bioWeapons && rating > 100 ? 0.5 : turn > 350 ? 1.2 : turn > 100 ? 1.1 : 0.9;
        // The exponent sets how hard D counts. For D at 15 the divisor is 4 with the exponent 0.5,
        // about 12 with 0.9, about 21 with 1.1 and about 28 with 1.2, so distant techs suffer more
        // as the game grows older.
        w = static_cast<float>(w / std::pow(c.D + 1.0, e));
        Times(w, 100);
        // The score overwrites the weight, so the factors below change the drawn number itself and
        // are not subject to another draw.
        w = DrawScore(w);
        // The two cuts combine: a D of 60 on turn 80 leaves 1/20, and on turn 200 it leaves 1/10.
        if (c.D > 20 && turn < 100) {
            w = w / 2.0f;
        }
        if (c.D > 50 && turn < 300) {
            w = w / 10.0f;
        }
        const bool weaponTech = !c.Cat("Starbase") && c.Elem("Weapons");
        // Past turn 100 both weapon rules apply and give 2.5 * 2.5 = 6.25. Past turn 120 a
        // military rating or tech score below 150 adds another 4, for 25 in total.
        if (turn > 100 && weaponTech) {
            Times(w, 2.5);
        }
        if (turn > 20 && weaponTech) {
            Times(w, 2.5);
        }
        if (turn > 120 && (c.Cat("Hull") || c.Elem("Weapons")) && !c.Cat("Starbase") &&
            (GetMilitaryStrengthRating() < 150 || GetTechScore() < 150)) {
            Times(w, 4);
        }
        if (c.D < 4 && turn > 100 && !c.Elem("Weapons") && !c.Elem("Defenses")) {
            Times(w, 10);
        }
        // The repeat is judged by category here, where the Crazy and Diplomat choices go by
        // element, so another category of the same element goes uncut.
        if (*c.cat == lastResearchCategory) {
            w = w / 100.0f;
        }
        // Disease techs have already had these factors before the draw and get them again here,
        // while the plague half is neutral this time.
        ApplyCureRows(*this, s, c, 1, 1, 55000, 250000, w);
        if (w > best) {
            best = w;
            choice = c.id;
        }
    }
    FinishResearchChoice(*this, choice, false, true);
}
