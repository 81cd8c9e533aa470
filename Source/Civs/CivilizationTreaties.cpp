// A civilization's treaty list: adding, counting, finding, the share bonuses and the turn pass.
#include "Civs/Civilization.h"
#include "Civs/Treaty.h"

#include <algorithm>

// Keeps the civilization's treaties as a list of counted references and answers questions by
// scanning it. An entry takes a reference when added, and ReleaseTreatyList gives it back once the
// treaty is inactive. Ending a treaty only switches it off: the entry stays listed until
// UpdateTreaties or EndAllTreaties runs that release pass, so inactive treaties can still turn up
// in a scan. A null treaty is ignored, while one added twice takes two entries and two references.
void classCivilization::AddTreaty(ITreaty* treaty) {
    if (treaty != nullptr) {
        treaty->AddRef();
        treaties.push_back(treaty);
    }
}

int32_t classCivilization::CountTreatiesBy(int32_t kind, const classCivilization* target, bool activeOnly) const {
    return static_cast<int32_t>(std::count_if(treaties.begin(), treaties.end(), [&](const ITreaty* treaty) {
        return treaty->GetType() == kind && treaty->GetSourceCiv() == this &&
               (target == nullptr || treaty->GetTargetCiv() == target) && (!activeOnly || treaty->IsActive());
    }));
}

int32_t classCivilization::CountTreatiesFrom(int32_t kind, const classCivilization* source, bool activeOnly) const {
    return static_cast<int32_t>(std::count_if(treaties.begin(), treaties.end(), [&](const ITreaty* treaty) {
        return treaty->GetType() == kind && treaty->GetTargetCiv() == this &&
               (source == nullptr || treaty->GetSourceCiv() == source) && (!activeOnly || treaty->IsActive());
    }));
}

// If the slot lookup gives null, the count is not filtered by target at all.
int32_t classCivilization::CountTreatiesByIndex(int32_t kind, int32_t target, bool activeOnly) const {
    return CountTreatiesBy(kind, CivilizationOfSlot(target), activeOnly);
}

int32_t classCivilization::CountTreatiesFromIndex(int32_t kind, int32_t source, bool activeOnly) const {
    return CountTreatiesFrom(kind, CivilizationOfSlot(source), activeOnly);
}

// Returns the first active match in list order, or null. Unless targetOnly is set, the slot may
// stand at either end of the treaty.
ITreaty* classCivilization::FindTreaty(int32_t kind, int32_t civSlot, bool targetOnly) const {
    for (ITreaty* treaty : treaties) {
        if (treaty->GetType() != kind || !treaty->IsActive()) {
            continue;
        }
        const classCivilization* target = treaty->GetTargetCiv();
        const classCivilization* source = treaty->GetSourceCiv();
        if ((target != nullptr && target->slotIndex == civSlot) ||
            (!targetOnly && source != nullptr && source->slotIndex == civSlot)) {
            return treaty;
        }
    }
    return nullptr;
}

int32_t classCivilization::GetShareTreatyBonus(int32_t kind) const {
    int32_t sum = 0;
    for (ITreaty* treaty : treaties) {
        if (treaty->GetType() == kind && treaty->IsActive() && treaty->GetTargetCiv() == this) {
            sum += GetTreatyShareBonus(treaty);
        }
    }
    return sum;
}

void classCivilization::BreakTreatiesWith(const classCivilization* other, bool asTargetOnly) {
    for (ITreaty* treaty : treaties) {
        if (!treaty->IsActive()) {
            continue;
        }
        // The treaty is switched off but not erased, so this loop leaves the list's size alone.
        if (treaty->GetTargetCiv() == other || (!asTargetOnly && treaty->GetSourceCiv() == other)) {
            treaty->SetActive(false);
        }
    }
}

// Survivors move to a second list in their old order, which avoids erasing while iterating.
// Release may destroy a treaty, so its pointer is not carried over.
void classCivilization::ReleaseTreatyList() {
    std::vector<ITreaty*> kept;
    for (ITreaty* treaty : treaties) {
        if (treaty->IsActive()) {
            kept.push_back(treaty);
        } else {
            treaty->Release();
        }
    }
    treaties = std::move(kept);
}

void classCivilization::UpdateTreaties() {
    for (ITreaty* treaty : treaties) {
        // Only the source recalculates, so a treaty listed by both sides is not worked out twice.
        // A treaty that turns inactive here is dropped by the release below in the same pass.
        if (treaty->IsActive() && treaty->GetSourceCiv() == this) {
            treaty->Recalculate();
        }
    }
    ReleaseTreatyList();
}

void classCivilization::EndAllTreaties() {
    for (ITreaty* treaty : treaties) {
        if (treaty->IsActive()) {
            treaty->SetActive(false);
        }
    }
    ReleaseTreatyList();
}

bool classCivilization::IsTreatyAvailableWith(int32_t kind, classCivilization* other) {
    return IsTreatyAvailable(kind, this, other);
}
