// A starbase's claim on an ascension crystal.
#include "Galaxy/AscensionCrystal.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/StarShip.h"

// Ties ownership and activity to the claim: a starbase passes on its owner and makes the crystal
// inactive, while null leaves it unowned (-1) and active again.
void CAscensionCrystal::SetClaimant(classStarShip* starbase) {
    m_claimant = starbase;
    if (starbase != nullptr) {
        SetOwner(starbase->GetOwner());
        SetActive(0);
    } else {
        SetOwner(-1);
        SetActive(1);
    }
    Notify(kNoticeRebuild);
}
