// The automatic ship designer: builds a design for a hull size, a budget, a role and a set of
// allocation weights from the components a civilization may use; plus the two small operations
// its callers use on finished designs (entering a design as a component, dropping its thumbnail).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CComponentDef;
class classShipTypes;

// What the caller asks of the designer. CreateDesign writes the six class weights back (a class
// without components, or one much weaker than another, ends at 0).
struct ShipDesignRequest {
    std::string strName;
    std::string strDisplayName;
    // 0 Tiny, 1 Small, 2 Medium, 3 Large, 4 Huge, 5 Gigantic, 6 Cargo; anything else: any hull.
    int32_t nHullCategory = 0;
    int32_t nBudget = 0;
    int32_t nRole = 0;
    int32_t nCivSlot = 0;
    float fEngineWeight = 0.0f;
    float fRangeWeight = 0.0f;
    float fSensorWeight = 0.0f;
    // Counts only in the sum of the five allocation weights: weapons take what is left at the end.
    float fWeaponWeight = 0.0f;
    float fDefenseWeight = 0.0f;
    int32_t nReserved = 0;
    // Above 0: components ranked by cost per unit instead of by their plain value.
    float fCostFocus = 0.0f;
    float fMassDriverWeight = 0.0f;
    float fBeamWeight = 0.0f;
    float fMissileWeight = 0.0f;
    float fArmorWeight = 0.0f;
    float fShieldWeight = 0.0f;
    float fPointDefenseWeight = 0.0f;
};

// The five allocation weights and the two fields stored behind them.
struct DesignWeights {
    float fEngineWeight = 0.0f;
    float fRangeWeight = 0.0f;
    float fSensorWeight = 0.0f;
    float fWeaponWeight = 0.0f;
    float fDefenseWeight = 0.0f;
    int32_t nReserved = 0;
    float fCostFocus = 0.0f;
};

// Each of the five weights divided by their sum; all five 0 when the sum is not above 0 (a sum of
// 0 would leave every share without a value).
DesignWeights NormalizeDesignWeights(const DesignWeights& weights);

// Component classes the designer keeps lists of (0-12).
constexpr int32_t kDesignerComponentLists = 13;

class CShipDesigner {
public:
    CShipDesigner();
    virtual ~CShipDesigner();
    CShipDesigner(const CShipDesigner&) = delete;
    CShipDesigner& operator=(const CShipDesigner&) = delete;

    // Fills the lists with the components of each class the civilization in the slot may use
    // (all of them for an empty slot), each list in name order.
    void Init(int32_t civSlot);
    // A random hull of the category among list 6, or null.
    CComponentDef* PickHull(int32_t category);
    // A new design the caller owns (not in the galaxy's list), or null.
    classShipTypes* CreateDesign(ShipDesignRequest& request);

    // Orderings of one list: ascending and stable by the key, then reversed when asked.
    void SortBySpeed(int32_t list, bool reverse);
    void SortByRange(int32_t list, bool reverse);
    void SortByCostPerSpeed(int32_t list, bool reverse);
    void SortByCostPerStrength(int32_t list, bool reverse);
    void SortByStrengthPerSize(int32_t list, bool reverse);
    void SortByCostPerRange(int32_t list, bool reverse);
    void SortByFortitude(int32_t list, bool reverse);

    // Append the weapons (list 1) or defences (list 2) of the class, in list order.
    void SplitWeaponsByClass(int32_t weaponClass, std::vector<CComponentDef*>& out) const;
    void SplitDefensesByClass(int32_t defenseClass, std::vector<CComponentDef*>& out) const;

    const std::vector<CComponentDef*>& GetList(int32_t list) const { return m_lists.at(static_cast<size_t>(list)); }

private:
    std::array<std::vector<CComponentDef*>, kDesignerComponentLists> m_lists;
};

// Enters the design into the component registry as a component of class 7 under the design's
// name; answers the stored component.
CComponentDef* RegisterDesignAsComponent(classShipTypes* design);
// The configuration version of a player's saved design: its component entry and the configuration
// file of its parts carry it.
constexpr int32_t kUserDesignConfigVersion = 26;

// Enters a player's design or template as a component of its class (ship or ship template) under its
// name, with its shown name and the configuration version; the design and the component point to
// each other. Answers the stored component.
CComponentDef* RegisterUserDesignAsComponent(classShipTypes& design, int32_t componentClass, int32_t version);

// The edited copy of a design: names, model and flags as they were, its components added again
// (which computes its totals for the owner), or only its hull and structures when stripped.
std::unique_ptr<classShipTypes> CopyShipDesignForEditing(const classShipTypes& from, bool stripped, int32_t ownerKey);
// A new design of the owner with the hull alone.
std::unique_ptr<classShipTypes> NewShipDesignOnHull(CComponentDef* hull, int32_t ownerKey);

// Deletes the design's thumbnail image. False without a design or without a scene to render it
// again, when the name built from the prefix and the model would leave the thumbnail folder, and
// when no file was deleted.
bool DeleteDesignThumbnail(const classShipTypes* design, const char* prefix, int32_t ignored, int32_t index,
                           bool hasScene);
