// The automatic ship designer: hull choice, the role module, then drives, range, sensors,
// defences and weapons in the order and shares the request gives, each step reading the design's
// totals as the previous additions left them.
#include "Ships/ShipDesigner.h"

#include "Civs/Civilization.h"
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Platform/Os/Paths.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// A design for this civ slot goes through two extra reductions in CreateDesign: a square root on
// the capacity that is shared out, and a power of 0.6 on the defence space.
constexpr int32_t kDesignerKeshVarinSlot = 23;
// The index is the request's hull category and the word must equal the hull's "Category" value
// exactly, case included, since PickHull compares with strcmp. A new word also needs
// kHullCategoryCount raised, or PickHull would treat its index as a request for any hull.
constexpr const char* kHullCategoryWords[] = {"Tiny", "Small", "Medium", "Large", "Huge", "Gigantic", "Cargo"};
constexpr int32_t kHullCategoryCount = 7;
// The range step stops once the design reaches this total range, the drive step at this speed.
constexpr int32_t kRangeStepLimit = 59;
constexpr int32_t kSpeedStepLimit = 9;

// The designer's random draws: the calling thread's stream, 15 bits.
int32_t DesignerRand() {
    // The mask keeps the draw within 0 to 32767, so the remainders taken from it below are never
    // negative and can serve directly as indexes.
    return RuntimeRand() & 0x7FFF;
}

// A key without a value (0 / 0) ranks below every number, so the ordering stays a strict one.
float KeyOrLowest(float key) {
    // NaN compares false with everything, which would break the ordering std::stable_sort relies
    // on. A value divided by 0 needs no such care: it is an infinity and sorts normally.
    return std::isnan(key) ? -std::numeric_limits<float>::infinity() : key;
}

// Sorts ascending by key, then flips the whole list when reverse is set. The flip also turns ties
// around: name order A, B, C with keys 2, 3, 3 becomes C, B, A, so among equals the last name
// comes first. This matters because the fills below take only the front of a list.
template <class Key> void SortList(std::vector<CComponentDef*>& list, bool reverse, Key key) {
    std::stable_sort(list.begin(), list.end(), [&](const CComponentDef* a, const CComponentDef* b) {
        return KeyOrLowest(key(a)) < KeyOrLowest(key(b));
    });
    if (reverse) {
        std::reverse(list.begin(), list.end());
    }
}

// Both operands become floats before the division, so 5 / 2 gives 2.5, and a denominator of 0
// yields an infinity or NaN instead of an integer division fault.
float Quotient(int32_t numerator, int32_t denominator) {
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}

// The size a component takes in a hull of the design's size, counting its SizeMod share.
int32_t EffectiveSize(const CComponentDef& component, const classShipTypes& design) {
    // SizeMod acts as a percentage of the hull's capacity, and the product is formed in 64 bits so
    // that it cannot overflow. With capacity 200, size 5 and SizeMod 3 the result is 5 + 6 = 11;
    // at capacity 40 the share 1.2 truncates to 1, giving 6.
    int64_t extra = static_cast<int64_t>(design.currentStats.capacity) * component.GetSizeMod() / 100;
    return static_cast<int32_t>(component.GetSize() + extra);
}

// Measured afresh from the design's totals at each call, so the result reflects everything added
// so far. It can be negative when the used space exceeds the capacity.
int32_t FreeSpace(const classShipTypes& design, int32_t civSlot) {
    return design.GetCapacity(civSlot) - design.currentStats.usedSpace;
}

// Adds the first component of the list while it fits the space; answers the space left. A
// component that takes no space is added once: taking it again would never end.
float FillWith(classShipTypes& design, const std::vector<CComponentDef*>& list, float space) {
    // Only the front component is ever used, so the caller's sort decides what gets installed. A
    // space of 10 with a component of size 3 takes three copies and answers 1. An empty list or a
    // negative space adds nothing and hands the space back unchanged.
    if (list.empty()) {
        return space;
    }
    CComponentDef* component = list.front();
    const int32_t size = component->GetSize();
    while (static_cast<float>(size) <= space) {
        design.AddComponent(component);
        space -= static_cast<float>(size);
        if (size <= 0) {
            break;
        }
    }
    return space;
}

// The fill of one class: skipped (space unchanged) when its weight is not above 0.
float FillClass(classShipTypes& design, const std::vector<CComponentDef*>& list, float weight, float space) {
    // Handing back the full space lets the callers pass a skipped class's room on to the classes
    // that follow it.
    return weight > 0.0f ? FillWith(design, list, space) : space;
}

// Without a civilization no requirement counts as met. Init takes the opposite view and lists
// every component of a valid class when there is no civilization.
bool MeetsRequirements(classCivilization* civ, const CComponentDef* component) {
    return civ != nullptr && civ->MeetsTechRequirements(component);
}

// The role's module: budget and counted size; false when the design must stop at its hull.
bool FitRoleModule(classShipTypes& design, int32_t role, classCivilization* civ, int32_t& budget, int32_t& counted) {
    // Each copy is charged to the budget, but its size goes into counted only when countSize is
    // set. CreateDesign subtracts counted from the capacity before it splits the space into
    // shares.
    auto fit = [&](CComponentDef* module, int32_t copies, bool countSize) {
        for (int32_t i = 0; i < copies; ++i) {
            design.AddComponent(module);
            budget -= module->GetCost();
            if (countSize) {
                counted += module->GetSize();
            }
        }
    };
    counted = 0;
    switch (role) {
    case 3: {
        CComponentDef* advanced = FindComponentDef("AdvTroopsModule");
        CComponentDef* plain = FindComponentDef("TroopsModule");
        // Both definitions must exist, even though only one kind is fitted. If neither meets the
        // requirements the design simply carries on without a troop module.
        if (advanced == nullptr || plain == nullptr) {
            return false;
        }
        if (MeetsRequirements(civ, advanced)) {
            fit(advanced, 3, true);
        } else if (MeetsRequirements(civ, plain)) {
            fit(plain, 2, true);
        }
        return true;
    }
    case 6:
    case 8: {
        CComponentDef* module = FindComponentDef(role == 6 ? "StarScanner0" : "TradeModuleLeft");
        // The two failures differ here: an undefined module lets the design continue without it,
        // while a module whose requirements are not met stops the design at its hull.
        if (module == nullptr) {
            return true;
        }
        if (!MeetsRequirements(civ, module)) {
            return false;
        }
        fit(module, 1, false);
        return true;
    }
    case 7:
    case 10:
    case 18: {
        const char* name = role == 7 ? "ColonyModule" : role == 10 ? "ConstructorModule" : "SpaceTruckModule";
        // These three roles fit their module without a requirements check, and an undefined module
        // is passed over silently.
        if (CComponentDef* module = FindComponentDef(name)) {
            fit(module, 1, true);
        }
        return true;
    }
    case 19: {
        // The reverse of roles 6 and 8: an undefined module stops the design, while unmet
        // requirements only leave the module out.
        CComponentDef* module = FindComponentDef("SporeModule");
        if (module == nullptr) {
            return false;
        }
        if (MeetsRequirements(civ, module)) {
            fit(module, 1, false);
        }
        return true;
    }
    default:
        return true;
    }
}

// The weapon lists by class: 0 mass driver, 1 beam, 2 missile; defences 0 armor, 1 shield, 2
// point defence.
struct ClassLists {
    // The lists borrow component pointers and keep the order of the designer's sorted lists, so
    // the front of each is the component that FillWith will install.
    std::array<std::vector<CComponentDef*>, 3> weapons;
    std::array<std::vector<CComponentDef*>, 3> defenses;
};

// Rates a class by its front component alone, the one that would be installed; an empty class
// rates 0.
float Density(const std::vector<CComponentDef*>& list) {
    return list.empty() ? 0.0f : list.front()->GetStrengthPerSize();
}

// Zeroes the request's weight for a weapon class when another class is more than five times as
// dense. With mass driver 12, beam 2 and missile 3, 12 exceeds 5 * 2 and drops the beam, but does
// not exceed 5 * 3, so the missile stays. If all three rate 0, nothing is dropped.
void DropWeakWeaponClasses(const ClassLists& lists, ShipDesignRequest& request) {
    const float massDriver = Density(lists.weapons[0]);
    const float beam = Density(lists.weapons[1]);
    const float missile = Density(lists.weapons[2]);
    if (missile > 5 * beam || massDriver > 5 * beam) {
        request.fBeamWeight = 0.0f;
    }
    if (beam > 5 * missile || massDriver > 5 * missile) {
        request.fMissileWeight = 0.0f;
    }
    if (beam > 5 * massDriver || missile > 5 * massDriver) {
        request.fMassDriverWeight = 0.0f;
    }
}

void FitDefenses(classShipTypes& design, const ClassLists& lists, const ShipDesignRequest& request, float space) {
    // The 0.001 keeps the divisions below defined when all three weights are 0; otherwise it only
    // makes the shares add up to slightly less than the space.
    const float total = request.fPointDefenseWeight + request.fArmorWeight + request.fShieldWeight + 0.001f;
    const float pointDefense = space * request.fPointDefenseWeight / total;
    const float armor = space * request.fArmorWeight / total;
    const float shield = space * request.fShieldWeight / total;
    const auto& armorList = lists.defenses[0];
    const auto& shieldList = lists.defenses[1];
    const auto& pointList = lists.defenses[2];
    // The draw decides whether point defence or shields go first; armor is always in the middle.
    // The first class passes half of its leftover to each of the other two, and armor passes all
    // of its own to the last. With shares 10, 10 and 20, point defence of size 4 leaves 2, armor
    // of size 5 then gets 11 and leaves 1, and shields get 20 + 1 + 1 = 22.
    if (DesignerRand() % 2 == 0) {
        float half = FillClass(design, pointList, request.fPointDefenseWeight, pointDefense) / 2;
        float armorLeft = FillClass(design, armorList, request.fArmorWeight, armor + half);
        FillClass(design, shieldList, request.fShieldWeight, shield + half + armorLeft);
    } else {
        float half = FillClass(design, shieldList, request.fShieldWeight, shield) / 2;
        float armorLeft = FillClass(design, armorList, request.fArmorWeight, armor + half);
        FillClass(design, pointList, request.fPointDefenseWeight, pointDefense + half + armorLeft);
    }
}

void FitWeapons(classShipTypes& design, const ClassLists& lists, const ShipDesignRequest& request, float space) {
    // The array order must follow the weapon class numbers, because the same index picks the
    // weight and the list.
    const std::array<float, 3> weights = {request.fMassDriverWeight, request.fBeamWeight, request.fMissileWeight};
    const float total = weights[2] + weights[1] + weights[0] + 0.001f;
    // The order of the three fills by the draw: first, second, third.
    static constexpr int32_t kOrders[4][3] = {{0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}};
    // One draw picks one of four orders out of the six possible; mass drivers lead in two of them.
    const int32_t* order = kOrders[DesignerRand() % 4];
    auto share = [&](int32_t weaponClass) { return space * weights[static_cast<size_t>(weaponClass)] / total; };
    auto fill = [&](int32_t weaponClass, float amount) {
        return FillClass(design, lists.weapons[static_cast<size_t>(weaponClass)],
                         weights[static_cast<size_t>(weaponClass)], amount);
    };
    // Leftovers move as in FitDefenses: half of the first class's remainder goes to each later
    // class, and the second class's remainder goes to the third. A class of weight 0 has a share
    // of 0 but still passes on what it is handed.
    float half = fill(order[0], share(order[0])) / 2;
    float secondLeft = fill(order[1], share(order[1]) + half);
    fill(order[2], share(order[2]) + half + secondLeft);
}

void FitRemainder(classShipTypes& design, const ClassLists& lists, const ShipDesignRequest& request, int32_t civSlot) {
    // Uses the room really left after the share-based fills. Point defence may take all of it,
    // armor then gets half of the rest, and shields get the other half plus what armor left. With
    // 9 left, no point defence weight and armor of size 2, armor gets 4.5 and leaves 0.5, so
    // shields get 5.
    float space = static_cast<float>(FreeSpace(design, civSlot));
    float half = FillClass(design, lists.defenses[2], request.fPointDefenseWeight, space) / 2;
    float armorLeft = FillClass(design, lists.defenses[0], request.fArmorWeight, half);
    FillClass(design, lists.defenses[1], request.fShieldWeight, half + armorLeft);
}

// The weapon line the owner's focus favours, as a component weapon class; -1 on any tie.
int32_t FocusWeaponClass(const classCivilization* civ) {
    if (civ == nullptr) {
        return -1;
    }
    const std::array<uint32_t, 3>& focus = civ->planningTriples[2]; // beam, missile, mass driver
    // Translates the focus order (beam, missile, mass driver) into the weapon class numbers used
    // by ClassLists.
    static constexpr int32_t kLineToClass[3] = {1, 2, 0};
    for (size_t line = 0; line < 3; ++line) {
        // The line must be strictly above both others. Values 2, 7, 1 choose missile, class 2;
        // values 3, 5, 5 have no single leader and give -1.
        if (focus[line] > focus[(line + 1) % 3] && focus[line] > focus[(line + 2) % 3]) {
            return kLineToClass[line];
        }
    }
    return -1;
}

} // namespace

// Scales the five weights to add up to 1 and copies the remaining members untouched. Weights of 2,
// 1, 0, 1, 0 become 0.5, 0.25, 0, 0.25, 0.
DesignWeights NormalizeDesignWeights(const DesignWeights& weights) {
    DesignWeights out = weights;
    const float sum = weights.fEngineWeight + weights.fRangeWeight + weights.fSensorWeight + weights.fWeaponWeight +
                      weights.fDefenseWeight;
    // Written as a negated comparison so that a NaN sum is caught along with zero and negative
    // ones; all five weights then become 0 and no division takes place.
    if (!(sum > 0.0f)) {
        out.fEngineWeight = out.fRangeWeight = out.fSensorWeight = out.fWeaponWeight = out.fDefenseWeight = 0.0f;
        return out;
    }
    out.fEngineWeight = weights.fEngineWeight / sum;
    out.fRangeWeight = weights.fRangeWeight / sum;
    out.fSensorWeight = weights.fSensorWeight / sum;
    out.fWeaponWeight = weights.fWeaponWeight / sum;
    out.fDefenseWeight = weights.fDefenseWeight / sum;
    return out;
}

CShipDesigner::CShipDesigner() = default;
CShipDesigner::~CShipDesigner() = default;

// Rebuilds the component lists for one civilization and has to run before CreateDesign, which
// finds no hull in empty lists and answers null. The lists hold addresses of registry entries, not
// copies, so they depend on those entries staying in place.
void CShipDesigner::Init(int32_t civSlot) {
    classCivilization* civ = CivilizationOfSlot(civSlot);
    for (auto& list : m_lists) {
        list.clear();
    }
    // One walk of the registry (kept in name order) fills all thirteen lists, each in that order.
    for (auto& [name, component] : GetComponentRegistry()) {
        const int32_t componentClass = component.GetInt("ComponentClass", -1);
        // Rejects an entry whose class is missing or out of range before the value is used as an
        // index.
        if (componentClass < 0 || componentClass >= kDesignerComponentLists) {
            continue;
        }
        if (civ == nullptr || civ->MeetsTechRequirements(&component)) {
            m_lists[static_cast<size_t>(componentClass)].push_back(&component);
        }
    }
    // The registry's byte order of keys is nearly always the order of the "Name" values as well:
    // a list already in that order is what the stable sort would leave, so it is only checked.
    for (auto& list : m_lists) {
        if (!std::is_sorted(list.begin(), list.end(), CompareComponentNames)) {
            std::stable_sort(list.begin(), list.end(), CompareComponentNames);
        }
    }
}

// Collects the hulls of the category, shuffles them and answers the first, or null when none
// matches. A category outside the word table accepts every hull.
CComponentDef* CShipDesigner::PickHull(int32_t category) {
    std::vector<CComponentDef*> kept;
    const bool anyHull = category < 0 || category >= kHullCategoryCount;
    for (CComponentDef* hull : m_lists[kComponentHull]) {
        const char* word = hull->GetValue("Category");
        if (anyHull || (word != nullptr && std::strcmp(word, kHullCategoryWords[category]) == 0)) {
            kept.push_back(hull);
        }
    }
    if (kept.empty()) {
        return nullptr;
    }
    for (size_t i = 1; i < kept.size(); ++i) {
        // The i + 1 lets an element stay where it is, which keeps the shuffle close to even: with
        // three hulls the third reaches the front about one time in three. The shuffle uses one
        // draw fewer than there are hulls, so changing it would shift the later draws for defences
        // and weapons.
        size_t other = static_cast<size_t>(DesignerRand()) % (i + 1);
        std::swap(kept[i], kept[other]);
    }
    return kept.front();
}

// Like the other sorts below, this reorders the stored list in place, and the order remains until
// the next sort or Init. The at() call throws on a list number out of range, a negative one
// included.
void CShipDesigner::SortBySpeed(int32_t list, bool reverse) {
    SortList(m_lists.at(static_cast<size_t>(list)), reverse,
             [](const CComponentDef* c) { return static_cast<float>(c->GetSpeed()); });
}
void CShipDesigner::SortByRange(int32_t list, bool reverse) {
    SortList(m_lists.at(static_cast<size_t>(list)), reverse,
             [](const CComponentDef* c) { return static_cast<float>(c->GetRange()); });
}
void CShipDesigner::SortByCostPerSpeed(int32_t list, bool reverse) {
    SortList(m_lists.at(static_cast<size_t>(list)), reverse,
             [](const CComponentDef* c) { return Quotient(c->GetCost(), c->GetSpeed()); });
}
void CShipDesigner::SortByCostPerStrength(int32_t list, bool reverse) {
    SortList(m_lists.at(static_cast<size_t>(list)), reverse,
             [](const CComponentDef* c) { return Quotient(c->GetCost(), c->GetStrength()); });
}
void CShipDesigner::SortByStrengthPerSize(int32_t list, bool reverse) {
    // A component of size 0 with positive strength gets an infinite key and leads the reversed
    // list; with strength 0 as well it ranks last there.
    SortList(m_lists.at(static_cast<size_t>(list)), reverse,
             [](const CComponentDef* c) { return Quotient(c->GetStrength(), c->GetSize()); });
}
void CShipDesigner::SortByCostPerRange(int32_t list, bool reverse) {
    SortList(m_lists.at(static_cast<size_t>(list)), reverse,
             [](const CComponentDef* c) { return Quotient(c->GetCost(), c->GetRange()); });
}
void CShipDesigner::SortByFortitude(int32_t list, bool reverse) {
    SortList(m_lists.at(static_cast<size_t>(list)), reverse,
             [](const CComponentDef* c) { return static_cast<float>(c->GetFortitudeStrength()); });
}

// Appends in the current order of the weapon list and does not clear out first, so the list must
// be sorted before the split and the caller must supply an empty vector.
void CShipDesigner::SplitWeaponsByClass(int32_t weaponClass, std::vector<CComponentDef*>& out) const {
    for (CComponentDef* component : m_lists[kComponentWeapon]) {
        if (component->GetWeaponClass() == weaponClass) {
            out.push_back(component);
        }
    }
}

void CShipDesigner::SplitDefensesByClass(int32_t defenseClass, std::vector<CComponentDef*>& out) const {
    for (CComponentDef* component : m_lists[kComponentDefense]) {
        if (component->GetDefenseClass() == defenseClass) {
            out.push_back(component);
        }
    }
}

// Builds one design and hands its ownership to the caller as a raw pointer; null means an empty
// name or no matching hull. The request is also changed: weights of weapon and defence classes
// that cannot be used or are dropped come back as 0.
classShipTypes* CShipDesigner::CreateDesign(ShipDesignRequest& q) {
    if (q.strName.empty()) {
        return nullptr;
    }
    CComponentDef* hull = PickHull(q.nHullCategory);
    if (hull == nullptr) {
        return nullptr;
    }
    classCivilization* civ = CivilizationOfSlot(q.nCivSlot);
    auto design = std::make_unique<classShipTypes>();
    design->displayName = q.strDisplayName;
    design->name = q.strName;
    design->ownerKey = civ ? static_cast<int32_t>(civ->GetNameHash()) : -1;
    const bool costMode = q.fCostFocus > 0.0f;

    // The hull goes in first because the size and capacity calculations that follow read the
    // design's totals.
    design->AddComponent(hull);
    // The budget limits only the range and drive loops below. Sensors, defences, weapons and the
    // fortitude component are chosen without comparing their cost with it.
    int32_t budget = q.nBudget - hull->GetCost();
    int32_t counted = 0;
    if (!FitRoleModule(*design, q.nRole, civ, budget, counted)) {
        // The design is still handed out here, holding just its hull.
        return design.release();
    }

    const DesignWeights n = NormalizeDesignWeights({q.fEngineWeight, q.fRangeWeight, q.fSensorWeight, q.fWeaponWeight,
                                                    q.fDefenseWeight, q.nReserved, q.fCostFocus});
    const float sum = n.fEngineWeight + n.fRangeWeight + n.fSensorWeight + n.fWeaponWeight + n.fDefenseWeight;
    // The shares of the budget-weighted values are the weights' own shares; with no weight at all
    // every share is 0.
    auto fraction = [&](float weight) { return sum > 0.0f ? weight / sum : 0.0f; };
    float engineBudget = sum > 0.0f ? static_cast<float>(budget) * n.fEngineWeight / sum : 0.0f;
    float rangeBudget = sum > 0.0f ? static_cast<float>(budget) * n.fRangeWeight / sum : 0.0f;

    // The role module's counted size is taken off before the shares are worked out. For the
    // special slot a capacity of 100 becomes 10 + 15 = 25, which shrinks the shares only; the
    // weapon and remainder fills still measure the real free space.
    int32_t capacity = design->GetCapacity(q.nCivSlot) - counted;
    if (q.nCivSlot == kDesignerKeshVarinSlot && capacity > 10) {
        capacity = static_cast<int32_t>(std::sqrt(static_cast<double>(capacity))) + 15;
    }
    // Reached when the counted modules need more room than the hull offers; the design is returned
    // with hull and modules only.
    if (capacity < 0) {
        return design.release();
    }
    const float t = static_cast<float>(capacity);
    float sensorSpace = t * fraction(n.fSensorWeight);
    float rangeSpace = t * fraction(n.fRangeWeight);
    float engineSpace = t * fraction(n.fEngineWeight);
    // Defence gets a tenth more than its share: 100 capacity at 0.2 gives about 22. Weapons get no
    // share of their own here, so their weight acts only by making the other shares smaller.
    float defenseSpace = t * fraction(n.fDefenseWeight) * 1.1f;

    // Sensors.
    costMode ? SortByCostPerRange(kComponentSensor, true) : SortByRange(kComponentSensor, true);
    // From here on the variable holds the sensors' leftover, which may be added to the drive space
    // below.
    sensorSpace = FillWith(*design, m_lists[kComponentSensor], sensorSpace);

    // Range components, within their space and budget, up to the range limit.
    costMode ? SortByCostPerRange(kComponentLifeSupport, true) : SortByRange(kComponentLifeSupport, true);
    if (!m_lists[kComponentLifeSupport].empty()) {
        CComponentDef* c = m_lists[kComponentLifeSupport].front();
        for (;;) {
            // Worked out again on each pass because it depends on the design's capacity, which an
            // addition may change.
            const int32_t size = EffectiveSize(*c, *design);
            // Size may fill the space exactly, but cost must stay strictly below the budget, so a
            // budget of 0 refuses even a free component. A total range of 59 still admits one more
            // component, and the loop ends at 60 or above.
            if (!(static_cast<float>(size) <= rangeSpace && static_cast<float>(c->GetCost()) < rangeBudget &&
                  design->GetTotalRange() <= kRangeStepLimit)) {
                break;
            }
            design->AddComponent(c);
            rangeSpace -= static_cast<float>(size);
            rangeBudget -= static_cast<float>(c->GetCost());
            // A component with no size, cost or range would leave every tested value as it was,
            // and the loop would never end; one copy is enough.
            if (size <= 0 && c->GetCost() <= 0 && c->GetRange() <= 0) {
                break;
            }
        }
        if (rangeSpace > 0.0f) {
            engineSpace += sensorSpace + rangeSpace;
        }
        // Unspent range money goes to the drives only if they already had some. With no engine
        // weight the budget stays 0 and the cost test below refuses the drives, even if space was
        // handed over.
        if (engineBudget > 0.0f) {
            engineBudget += rangeBudget;
        }
    }

    // Drives, within their space and budget, up to the speed limit.
    costMode ? SortByCostPerSpeed(kComponentDrive, true) : SortBySpeed(kComponentDrive, true);
    if (!m_lists[kComponentDrive].empty()) {
        CComponentDef* c = m_lists[kComponentDrive].front();
        // Same scheme as the range loop: a speed of 9 still admits one more drive, and 10 or above
        // ends it.
        for (;;) {
            const int32_t size = EffectiveSize(*c, *design);
            if (!(static_cast<float>(size) <= engineSpace && static_cast<float>(c->GetCost()) < engineBudget &&
                  design->currentStats.speed <= kSpeedStepLimit)) {
                break;
            }
            design->AddComponent(c);
            engineSpace -= static_cast<float>(size);
            engineBudget -= static_cast<float>(c->GetCost());
            if (size <= 0 && c->GetCost() <= 0 && c->GetSpeed() <= 0) {
                break;
            }
        }
    }

    // Weapons and defences by class.
    if (costMode) {
        SortByCostPerStrength(kComponentWeapon, true);
        SortByCostPerStrength(kComponentDefense, true);
    } else {
        SortByStrengthPerSize(kComponentWeapon, true);
        SortByStrengthPerSize(kComponentDefense, true);
    }
    // The split has to come after the sorts above, since it copies their order and the fills use
    // only the front of each class.
    ClassLists lists;
    for (int32_t i = 0; i < 3; ++i) {
        SplitWeaponsByClass(i, lists.weapons[static_cast<size_t>(i)]);
        SplitDefensesByClass(i, lists.defenses[static_cast<size_t>(i)]);
    }
    // Both pointer tables follow the class numbers, so index i reaches the weight belonging to
    // list i. Zeroing the weight of an empty class keeps it out of the totals, and its share goes
    // to classes that have components.
    float* weaponWeights[3] = {&q.fMassDriverWeight, &q.fBeamWeight, &q.fMissileWeight};
    float* defenseWeights[3] = {&q.fArmorWeight, &q.fShieldWeight, &q.fPointDefenseWeight};
    for (size_t i = 0; i < 3; ++i) {
        if (lists.weapons[i].empty()) {
            *weaponWeights[i] = 0.0f;
        }
        if (lists.defenses[i].empty()) {
            *defenseWeights[i] = 0.0f;
        }
    }
    DropWeakWeaponClasses(lists, q);

    if (q.nCivSlot == kDesignerKeshVarinSlot) {
        // The power shrinks large spaces much more than small ones: 32 becomes 8.
        defenseSpace = std::pow(defenseSpace, 0.6f);
    }
    // The order matters: defences are held to their share, weapons then divide all the space that
    // remains, and the last call offers what they could not use to the defences again.
    FitDefenses(*design, lists, q, defenseSpace);
    FitWeapons(*design, lists, q, static_cast<float>(FreeSpace(*design, q.nCivSlot)));
    FitRemainder(*design, lists, q, q.nCivSlot);

    // One fortitude component for an armed design, when it fits with room to spare.
    SortByFortitude(kComponentFortitude, true);
    // The size must be strictly below the free space, so a component of size 5 is refused when
    // exactly 5 is left.
    if (!m_lists[kComponentFortitude].empty() && design->GetAttack(-1) != 0.0f &&
        m_lists[kComponentFortitude].front()->GetSize() < FreeSpace(*design, q.nCivSlot)) {
        design->AddComponent(m_lists[kComponentFortitude].front());
    }

    // What is left goes to the weapon class the owner's focus favours.
    const int32_t focusClass = FocusWeaponClass(civ);
    const int32_t left = FreeSpace(*design, q.nCivSlot);
    // Calls FillWith directly, without the weight test, so the favoured class can be added even if
    // its weight is 0. A negative remainder passes this test but adds nothing.
    if (focusClass >= 0 && left != 0) {
        FillWith(*design, lists.weapons[static_cast<size_t>(focusClass)], static_cast<float>(left));
    }
    return design.release();
}

namespace {
// The component entry of a design: its name, shown name, model pictures, description and class (and
// the configuration version when there is one), linked to the design.
CComponentDef* RegisterDesignComponent(classShipTypes& design, const std::string& displayName, int32_t componentClass,
                                       const int32_t* version) {
    CComponentDef entry;
    if (version != nullptr) {
        entry.SetInt("Version", *version);
    }
    entry.SetString("Name", design.name);
    entry.SetString("DisplayName", displayName);
    entry.SetString("Model", design.model);
    entry.SetString("Image", design.model);
    entry.SetString("Thumbnail", design.model);
    entry.SetString("Description", design.description);
    entry.SetInt("ComponentClass", componentClass);
    entry.CacheValues();
    RegisterComponentDef(entry);
    // The local entry ends with this function, so the design is linked to the registry's own
    // entry, found again by the design's name.
    CComponentDef* stored = FindComponentDef(design.name.c_str());
    design.designComponent = stored;
    LinkDesignToComponent(&design, stored);
    return stored;
}
} // namespace

CComponentDef* RegisterDesignAsComponent(classShipTypes* design) {
    // The internal name doubles as the shown name here and no version is stored; a null design
    // gives null.
    return design != nullptr ? RegisterDesignComponent(*design, design->name, kComponentShip, nullptr) : nullptr;
}

// Unlike the function above, this shows the design's display name, lets the caller choose the
// component class and always stores a version.
CComponentDef* RegisterUserDesignAsComponent(classShipTypes& design, int32_t componentClass, int32_t version) {
    return RegisterDesignComponent(design, design.displayName, componentClass, &version);
}

// Copies the descriptive fields one by one but takes the owner from the argument. Components are
// added again through AddComponent, and the copy shares the same definition pointers. A new field
// of the design that should survive editing must be added to this list by hand.
std::unique_ptr<classShipTypes> CopyShipDesignForEditing(const classShipTypes& from, bool stripped, int32_t ownerKey) {
    auto copy = std::make_unique<classShipTypes>();
    copy->name = from.name;
    copy->displayName = from.displayName;
    copy->description = from.description;
    copy->model = from.model;
    copy->revision = from.revision;
    copy->designId = from.designId;
    copy->userDefined = from.userDefined;
    copy->isTemplate = from.isTemplate;
    copy->fromMod = from.fromMod;
    copy->designRole = from.designRole;
    copy->ownerKey = ownerKey;
    for (CComponentDef* component : from.GetComponents()) {
        if (component == nullptr) {
            continue;
        }
        const int32_t componentClass = component->GetClass();
        // A stripped copy keeps just hull and structure components, leaving the rest to be chosen
        // anew.
        if (!stripped || componentClass == kComponentHull || componentClass == kComponentStructure) {
            copy->AddComponent(component);
        }
    }
    return copy;
}

// Sets only the owner and the hull. The caller has to supply the name before registering the
// design, because registration finds the component entry by it.
std::unique_ptr<classShipTypes> NewShipDesignOnHull(CComponentDef* hull, int32_t ownerKey) {
    auto design = std::make_unique<classShipTypes>();
    design->ownerKey = ownerKey;
    design->AddComponent(hull);
    return design;
}

bool DeleteDesignThumbnail(const classShipTypes* design, const char* prefix, int32_t, int32_t index, bool hasScene) {
    if (design == nullptr || !hasScene) {
        return false;
    }
    std::string path;
    design->GetThumbnailPath(prefix, index, path);
    // The prefix and the model come from data: the file must stay in the thumbnail folder.
    const std::string folder = "./Gfx/Thumbnails/";
    const std::string fileName = path.substr(folder.size());
    // After the folder the path must hold a single plain file name: not empty, no separators or
    // colon, no ".." and no control characters. A name such as "a.png" passes, while "sub/a.png"
    // and "../a.png" are refused. The cast to unsigned char keeps bytes of 0x80 and above from
    // looking negative and failing the control character test.
    const bool inside =
        path.compare(0, folder.size(), folder) == 0 && !fileName.empty() &&
        fileName.find_first_of("/\\:") == std::string::npos && fileName.find("..") == std::string::npos &&
        std::none_of(fileName.begin(), fileName.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (!inside) {
        DebugError("Design thumbnail \"%s\" lies outside its folder; nothing deleted.", path.c_str());
        return false;
    }
    return os::DeleteFile(path);
}
