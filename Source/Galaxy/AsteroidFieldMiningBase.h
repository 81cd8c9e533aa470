// A mining base on an asteroid field: it gives one kind of bonus to its owner's nearest planet and
// is upgraded along a chain of mining base modules.
#pragma once

#include "Galaxy/XRObject.h"

#include <array>
#include <cstdint>

class CAsteroidField;
class CAsteroidFieldMiningBaseModule;
class MemBuffer;
class classPlanet;
class classStarShip;

struct MiningColour {
    float r;
    float g;
    float b;
    float a;
};
// The colour of a base's bonus lines by bonus kind.
MiningColour MiningBonusColour(int32_t kind);

class CAsteroidFieldMiningBase : public XRObject {
public:
    CAsteroidFieldMiningBase();
    // Leaves the mining base bucket.
    ~CAsteroidFieldMiningBase() override;

    // Notes the change when the base already had an owner.
    void SetOwner(int32_t owner) override;
    void UpdateSector() override;

    int32_t GetBonusKind() const { return m_bonusKind; }
    int32_t GetBonusValue() const { return m_bonusValue; }
    // No current module, the kind's base module next, bonus 0.
    void SetBonusKind(int32_t kind);
    CAsteroidFieldMiningBaseModule* GetCurrentModule() const { return m_currentModule; }
    CAsteroidFieldMiningBaseModule* GetNextModule() const { return m_nextModule; }
    int32_t GetNextModuleCost() const;
    int32_t GetRemainingUpgradeTurns() const;
    int32_t GetUpgradeProgress() const { return m_upgradeProgress; }
    void AdvanceUpgrade() { ++m_upgradeProgress; }
    // The current module's model; null without one.
    const char* GetCurrentModel() const;
    int32_t GetAsteroidFieldId() const { return m_asteroidFieldId; }
    void SetAsteroidField(const CAsteroidField* field);
    classPlanet* GetTargetPlanet() const { return m_targetPlanet; }
    void SetTargetPlanet(classPlanet* planet) { m_targetPlanet = planet; }
    // The owner's planet nearest to the base's field (the larger tile difference; the first of
    // equally near planets); null without owner or planets.
    classPlanet* ChooseTargetPlanet(int32_t owner);
    void SetUnderAttack(int32_t flag) { m_underAttack = flag; }
    int32_t IsUnderAttack() const { return m_underAttack; }
    bool HasDefectionWarning() const { return m_defectionWarning != 0; }
    void SetDefectionWarning(bool on) { m_defectionWarning = on ? 1 : 0; }
    int32_t GetDisplayValueA() const { return m_displayValueA; }
    void SetDisplayValueA(int32_t value) { m_displayValueA = value; }
    int32_t GetDisplayValueB() const { return m_displayValueB; }
    void SetDisplayValueB(int32_t value) { m_displayValueB = value; }
    int32_t GetWorkMark(int32_t slot) const;
    void SetWorkMark(int32_t slot, int32_t mark);
    int32_t HasOwnerChanged() const { return m_ownerChanged; }

    // The owner civilization's influence at the base's tile; 0 without owner civilization.
    float GetLocalInfluence() const;
    // Whether a space truck may start on the next module (report: tell the player the missing
    // technology).
    int32_t CanUpgrade(int32_t report) const;
    // The same for a base whose field no ship works on: the next module and its technology (a
    // search over many bases knows the worked fields from one walk of the ships).
    int32_t CanUpgradeUnworked(int32_t report) const;
    // Builds the next module: bonus, thumbnail, current and next module, progress 0.
    void CompleteUpgrade();
    // Half the cost of each module built, from the kind's base module up to the next one.
    int32_t GetRefundValue() const;
    // The bonus the planet receives of the kind (scaled by its distance when asked): 0 unless the
    // planet is the living base's target and the field still exists.
    int32_t GetBonusForPlanet(const classPlanet* planet, int32_t kind, int32_t scaled) const;
    void OnShipArrived(classStarShip* ship);
    // After a change of owner: foreign ships on the tile stop working and move aside.
    void PushForeignShipsAside();
    // The field gets its base back; the base is emptied, deactivated and destroyed.
    void Demolish();

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version);

private:
    int32_t m_bonusKind = 0;
    int32_t m_bonusValue = 0;
    CAsteroidFieldMiningBaseModule* m_currentModule = nullptr;
    CAsteroidFieldMiningBaseModule* m_nextModule = nullptr;
    int32_t m_asteroidFieldId = -1;
    int32_t m_underAttack = 0;
    classPlanet* m_targetPlanet = nullptr;
    int32_t m_upgradeProgress = 0;
    std::array<int32_t, kMaxCivs> m_workMarks{};
    uint8_t m_defectionWarning = 0;
    int32_t m_displayValueA = -1;
    int32_t m_displayValueB = -1;
    int32_t m_ownerChanged = 0;
};
