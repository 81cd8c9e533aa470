// The technology a civilization can be asked to hand over in a demand for tribute.
#include "Civs/Civilization.h"

#include "Rules/TechTree.h"

const classTech* classCivilization::PickTechToDemand(classCivilization* other) {
    if (other == nullptr || techTree == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < techTree->GetEntryCount(); ++i) {
        const CTechTreeEntry* tech = techTree->GetEntry(i, false);
        if (tech == nullptr || tech->id <= 0 || tech->excluded != 0 || tech->canBeTraded == 0) {
            continue;
        }
        if (HasTech(tech->id) && !other->HasTech(tech->id) && other->IsTechAllowed(tech)) {
            return tech;
        }
    }
    return nullptr;
}
