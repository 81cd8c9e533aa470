// The computer players' class factory and the General class's own operations.
#include "AI/AICivilizationGeneral.h"

// Creates the civilization object whose class matches a personality number, for the given slot. A
// number without a class of its own gives a plain classCivilization, so the result is never a null
// pointer. The object comes from new and is handed over as a raw pointer.
classCivilization* NewCivilizationForPersonality(int32_t personality, int32_t slot) {
    classCivilization* civ = nullptr;
    switch (personality) {
    case kPersonalityKeshVarin:
        civ = new classAICivilization_KeshVarin(slot);
        break;
    case kPersonalityMinorRace:
        civ = new classAICivilization_MinorRace(slot);
        break;
    case kPersonalityDividez:
        civ = new classAICivilization_Dividez(slot);
        break;
    case kPersonalityDiplomat:
        civ = new classAICivilization_Diplomat(slot);
        break;
    case kPersonalityCrazy:
        civ = new classAICivilization_Crazy(slot);
        break;
    case kPersonalityGeneral:
        civ = new classAICivilization_General(slot);
        break;
    default:
        civ = new classCivilization(slot);
        break;
    }
    // Set after the switch for every class, so even the default object keeps the number that was
    // asked for.
    civ->aiPersonality = personality;
    return civ;
}

classAICivilization_General::~classAICivilization_General() = default;
