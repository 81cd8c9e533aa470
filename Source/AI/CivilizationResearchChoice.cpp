// The research choice of a computer civilization: a weighted lottery over the technologies it may
// research now.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/ResearchRules.h"
#include "Rules/TechTree.h"

#include <cmath>

using namespace ai;

namespace {

constexpr uint32_t kAnnounceResearch = 77;
constexpr int32_t kBaseRowCount = 94;
// Focus orders: mass driver, missile, beam; armor, point defence, shield.
constexpr int kWeaponOrder[3] = {static_cast<int>(kLineMassDriver), static_cast<int>(kLineMissile),
                                 static_cast<int>(kLineBeam)};
constexpr int kDefenceOrder[3] = {static_cast<int>(kDefenceArmor), static_cast<int>(kDefencePointDefence),
                                  static_cast<int>(kDefenceShield)};

} // namespace

namespace ai {

void NormaliseWeaponFocus(classCivilization& civ, uint32_t bonus, uint32_t divisor, bool set) {
    NormaliseFocus(WeaponFocus(civ), kWeaponOrder, bonus, divisor, set);
}
void NormaliseDefenceFocus(classCivilization& civ, uint32_t bonus, uint32_t divisor, bool set) {
    NormaliseFocus(DefenceFocus(civ), kDefenceOrder, bonus, divisor, set);
}

void FinishResearchChoice(classCivilization& civ, int32_t choice, bool majorsOnly, bool keepCategory) {
    civ.SetCurrentResearch(choice);
    CTechTree* tree = civ.GetTechTree();
    CTechTreeEntry* entry = tree ? tree->FindEntryByID(choice, false) : nullptr;
    if (entry == nullptr) {
        return;
    }
    if (keepCategory) {
        civ.lastResearchCategory = entry->category;
    } else {
        civ.lastResearchElement = entry->recordKind;
    }
    if (Turn() > 100 && Draw() % 50 == 3 && (!majorsOnly || civ.civType == kCategoryMajor)) {
        civ.announcedTech = choice;
        civ.Announce(kAnnounceResearch);
    }
}

} // namespace ai

int32_t classCivilization::CountFriendlyMajors() const {
    int32_t count = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (slot != slotIndex && GetRelation(slot) > 3) {
            ++count;
        }
    }
    return count;
}

void classCivilization::ChooseResearch() {
    const ResearchSnapshot s = TakeResearchSnapshot(*this);
    NormaliseWeaponFocus(*this, 74, 0, false);
    NormaliseDefenceFocus(*this, 42, 5, false);
    int32_t choice = 0;
    float best = 0.0f;
    for (const ResearchCandidate& c : CollectResearchCandidates(*this, s.researchRate)) {
        float w = BaseResearchDraw(c.aiValue, 1.4, 5);
        if (c.aiValue > 30) {
            Times(w, 100);
        }
        if (aiAbilities < 20) {
            w = static_cast<float>(Draw() % 1000);
        }
        for (int32_t row = 1; row <= kBaseRowCount; ++row) {
            ApplyBaseResearchRow(row, *this, s, c, w);
        }
        w = static_cast<float>(w / std::pow(c.D + 1.0, 0.88));
        if (c.Elem("Weapons") && s.turn > 20 && s.turn < 100) {
            Times(w, 5);
        }
        Times(w, 100);
        const float score = DrawScore(w);
        if (score > best) {
            best = score;
            choice = c.id;
        }
    }
    FinishResearchChoice(*this, choice, true, false);
}
