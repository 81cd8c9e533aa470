// The weighing of research candidates that the research choices share: what the choice reads
// once per call, one candidate's values, the numbered rows of the base rule list and the final
// lottery's arithmetic.
#pragma once

#include "Civs/Civilization.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CTechTreeEntry;

namespace ai {

// What a research choice reads once before it weighs the candidates.
struct ResearchSnapshot {
    uint32_t researchRate = 1; // research points per turn + share-research bonus + 1
    uint32_t friendlyMajors = 0;
    uint32_t rating = 0;
    uint32_t livingMajors = 0;
    uint32_t might = 0;
    uint32_t enemy = 0;
    uint32_t rank0 = 0;
    uint32_t rank4 = 0;
    uint32_t rank7 = 0;
    uint32_t rank8 = 0;
    uint32_t humanLogistics = 0;
    uint32_t routes = 0;
    uint32_t routeLimit = 0;
    uint32_t half = 0;
    int32_t turn = 0;
    int32_t sectors = 0;
    bool plagueDone = false;
    bool diseaseDone = false;
};
ResearchSnapshot TakeResearchSnapshot(classCivilization& civ);

// One candidate technology as the rules see it.
struct ResearchCandidate {
    CTechTreeEntry* entry = nullptr;
    int32_t id = -1;
    const std::string* cat = nullptr;
    const std::string* elem = nullptr;
    const std::string* name = nullptr;
    uint32_t cost = 0;
    uint32_t aiValue = 0;
    float D = 1.0f; // research turns + 1
    bool Cat(const char* text) const { return *cat == text; }
    bool Elem(const char* text) const { return *elem == text; }
};

// The candidates in id order: entries of the civilization's tree it may research now.
std::vector<ResearchCandidate> CollectResearchCandidates(classCivilization& civ, uint32_t researchRate);

// The draw W = rand() mod floor((AIValue + 1)^exponent) + offset, the divisor guarded against 0.
float BaseResearchDraw(uint32_t aiValue, double exponent, uint32_t offset);
// Multiplies and stores as float.
inline void Times(float& w, double k) {
    w = static_cast<float>(w * k);
}
// The truncation of a weight to a signed 32-bit integer, as unsigned (out of range: 2^31).
uint32_t TruncatedWeight(double w);
// rand() mod (trunc(W) + 1) as a float.
float DrawScore(float w);

// Applies base row n (1-94) to the weight.
void ApplyBaseResearchRow(int32_t n, classCivilization& civ, const ResearchSnapshot& s, const ResearchCandidate& c,
                          float& w);
// The row with another multiplier or exponent where a personality changes only that.
void ApplyBaseResearchRowWith(int32_t n, double factor, classCivilization& civ, const ResearchSnapshot& s,
                              const ResearchCandidate& c, float& w);
// Row B77 with the personality's exponents: weapon lines x focus^weaponExponent, defences x
// focus^defenceExponent (a counter of 0 gives 0).
void ApplyFocusRow(classCivilization& civ, const ResearchCandidate& c, double weaponExponent, double defenceExponent,
                   float& w);
// Focus normalisation: the strictly dominant counter of the group gets the bonus; the others are
// set to 0 (divisor 0) or divided.
void NormaliseFocus(std::array<uint32_t, 3>& counters, const int (&order)[3], uint32_t bonus, uint32_t divisor,
                    bool setInsteadOfAdd = false);

} // namespace ai

namespace ai {

// The choice's focus normalisation for weapons (order mass driver, missile, beam) and defences
// (armor, point defence, shield).
void NormaliseWeaponFocus(classCivilization& civ, uint32_t bonus, uint32_t divisor, bool set);
void NormaliseDefenceFocus(classCivilization& civ, uint32_t bonus, uint32_t divisor, bool set);
// Sets the research, keeps the element (or, for keepCategory, the category) of the choice and
// announces it after turn 100 on a 1-in-50 draw (for majorsOnly, only a major civilization).
void FinishResearchChoice(classCivilization& civ, int32_t choice, bool majorsOnly, bool keepCategory);

} // namespace ai
