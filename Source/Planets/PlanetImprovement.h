// One improvement on a planet surface: queued, under construction or built. Made by the
// improvement database's factory for one database record, it caches the record's values it needs
// often, holds the production invested, its state and its tile, and reads every other record key
// through its property holder, whose parent is the record's. Reference-counted: the surface's tile
// and queue each hold a reference.
#pragma once

#include "Foundation/CorePropertyHolder.h"
#include "Rules/InfoCardSources.h"

#include <array>
#include <cstdint>
#include <string>

class CPlanetImpDBRecord;
class IPlanetSurface;
class MemBuffer;
class classCivilization;

// {7B1C53D2-4E8A-4F0B-9C36-2D85E1A0F417}
inline constexpr CoreGuid IID_IPlanetImprovement = CoreGuid::FromString("7B1C53D2-4E8A-4F0B-9C36-2D85E1A0F417");

// A tile position on a surface.
struct SurfacePos {
    // A default position is (-1, -1), outside the surface grid, whose columns and rows count from
    // 0. It can therefore stand for no tile without clashing with a real one.
    int32_t x = -1;
    int32_t y = -1;
    friend bool operator==(const SurfacePos&, const SurfacePos&) = default;
};

// Improvement states.
constexpr int32_t kImprovementQueued = 0;
// IsProtected and CanDestroyManually compare the state with exactly this value, so an improvement
// in any other state answers false to both, whatever its flags say.
constexpr int32_t kImprovementBuilt = 1;
// GetBonus answers indexes 0-10.
constexpr int32_t kImprovementBonusCount = 11;

class IPlanetImprovement : public ICoreUnknown {
public:
    virtual uint32_t Save(MemBuffer& buffer) = 0;
    virtual bool Load(const uint8_t* block, uint32_t size, uint32_t* status, int32_t version) = 0;
    virtual void CopyDisplayName(std::string& out) = 0;
    virtual std::string GetDisplayName() = 0;
    virtual bool GetInternalName(std::string& out) = 0;
    virtual bool CanHaveAgents() = 0;
    virtual std::string GetIconName() = 0;
    virtual std::string GetQueryGraphicName() = 0;
    virtual int32_t GetIntByName(const char* key, const int32_t* defaultValue) = 0;
    virtual int32_t GetInt(std::string_view key, const int32_t* defaultValue) = 0;
    virtual std::string GetStringByName(const char* key, const char* defaultValue) = 0;
    virtual bool GetString(std::string& out, std::string_view key, const char* defaultValue) = 0;
    virtual float GetFloatByName(const char* key, const float* defaultValue) = 0;
    virtual float GetFloat(std::string_view key, const float* defaultValue) = 0;
    virtual CPlanetImpDBRecord* GetRecord() = 0;
    virtual int32_t GetAIValue() = 0;
    virtual int32_t GetMaintenance() = 0;
    virtual int32_t GetBonus(int32_t index) = 0;
    virtual int32_t GetType() = 0;
    virtual int32_t GetAbilityType() = 0;
    virtual int32_t GetAbilityAmount(int32_t checkType) = 0;
    virtual int32_t GetSpecialID() = 0;
    virtual bool IsProtected() = 0;
    virtual bool CanDestroyManually() = 0;
    virtual bool HasUpgradeTarget() = 0;
    virtual int32_t GetState() = 0;
    virtual void SetState(int32_t state) = 0;
    virtual int32_t GetCost() = 0;
    virtual int32_t SetCost(int32_t cost) = 0;
    virtual int32_t GetBaseCost() = 0;
    virtual int32_t UpdateCostForOwner(int32_t newCost, classCivilization* civ, bool apply) = 0;
    virtual int32_t GetRemainingCost() = 0;
    virtual int32_t GetProgress() = 0;
    virtual void Attach(IPlanetSurface* surface, SurfacePos pos, int32_t state) = 0;
    virtual SurfacePos GetPosition() = 0;
    virtual IPlanetSurface* GetSurface() = 0;
    virtual void SetSurface(IPlanetSurface* surface) = 0;
    virtual int32_t GetOwner() = 0;
    virtual bool AddProduction(IPlanetSurface* surface, int32_t amount, bool complete) = 0;
    virtual void SetRecord(CPlanetImpDBRecord* record) = 0;

protected:
    // Protected and not virtual: code holding only this interface cannot delete the object. It
    // gives its reference back with Release instead, which keeps the count the one thing that ends
    // an improvement's life.
    ~IPlanetImprovement() = default;
};

// The two interface bases ask for some of the same values with different signatures, so
// GetMaintenance, GetCost and GetType each exist in a const and a non-const form. A call through a
// non-const object picks the non-const one. Both forms return the same field, and a change to one
// must be made to the other as well.
class CPlanetImprovement final : public IPlanetImprovement, public CCorePropertyHolder, public IImprovementRules {
public:
    CPlanetImprovement() = default;

    // --- reference counting: one count for both interfaces
    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CCoreRefCount::AddRef(); }
    int32_t Release() override { return CCoreRefCount::Release(); }

    // --- IPlanetImprovement
    uint32_t Save(MemBuffer& buffer) override;
    bool Load(const uint8_t* block, uint32_t size, uint32_t* status, int32_t version) override;
    void CopyDisplayName(std::string& out) override { out = m_displayName; }
    std::string GetDisplayName() override { return m_displayName; }
    bool GetInternalName(std::string& out) override;
    bool CanHaveAgents() override { return m_canHaveAgents != 0; }
    std::string GetIconName() override { return m_iconName; }
    std::string GetQueryGraphicName() override { return m_queryGraphicName; }
    int32_t GetIntByName(const char* key, const int32_t* defaultValue) override;
    int32_t GetInt(std::string_view key, const int32_t* defaultValue) override;
    std::string GetStringByName(const char* key, const char* defaultValue) override;
    bool GetString(std::string& out, std::string_view key, const char* defaultValue) override;
    float GetFloatByName(const char* key, const float* defaultValue) override;
    float GetFloat(std::string_view key, const float* defaultValue) override;
    CPlanetImpDBRecord* GetRecord() override { return m_record; }
    int32_t GetAIValue() override { return m_aiValue; }
    int32_t GetMaintenance() override { return m_maintenance; }
    int32_t GetBonus(int32_t index) override;
    int32_t GetType() override { return m_kind; }
    int32_t GetAbilityType() override { return m_abilityType; }
    int32_t GetAbilityAmount(int32_t checkType) override;
    int32_t GetSpecialID() override { return m_specialId; }
    // The flag alone is not enough: an improvement still queued or under construction answers
    // false even with m_isProtected set, and gains the protection when its state becomes built.
    bool IsProtected() override { return m_state == kImprovementBuilt && m_isProtected; }
    bool CanDestroyManually() override { return m_state == kImprovementBuilt && m_manualDestruction; }
    // Asks the property holder whether the key is present and does not look at m_upgradeTarget, so
    // the answer does not depend on that cached string.
    bool HasUpgradeTarget() override { return HasProperty("S_UpgradeTarget"); }
    int32_t GetState() override { return m_state; }
    // Stores the value unchecked and touches nothing else: tile, surface and invested production
    // stay as they were. A caller that moves an improvement to the built state has to bring those
    // into line itself.
    void SetState(int32_t state) override { m_state = state; }
    int32_t GetCost() override { return m_cost; }
    int32_t SetCost(int32_t cost) override;
    int32_t GetBaseCost() override;
    int32_t UpdateCostForOwner(int32_t newCost, classCivilization* civ, bool apply) override;
    // With a cost of 120 and 45 invested, 75 remain. Nothing here holds the result at zero, so an
    // investment above the cost, which SetProgress accepts, gives a negative remainder.
    int32_t GetRemainingCost() override { return m_cost - m_progress; }
    int32_t GetProgress() override { return m_progress; }
    void Attach(IPlanetSurface* surface, SurfacePos pos, int32_t state) override;
    // Built afresh from the two tile fields on each call; changing the returned value does not
    // move the improvement.
    SurfacePos GetPosition() override { return {m_tileX, m_tileY}; }
    IPlanetSurface* GetSurface() override { return m_surface; }
    // Replaces the back pointer only: no reference is taken on the new surface or given back on
    // the old one, and the position and state are left alone.
    void SetSurface(IPlanetSurface* surface) override { m_surface = surface; }
    int32_t GetOwner() override;
    bool AddProduction(IPlanetSurface* surface, int32_t amount, bool complete) override;
    void SetRecord(CPlanetImpDBRecord* record) override;

    // --- the view the galaxy's info cards and indexes read
    std::string GetInternalName() const override { return m_internalName; }
    std::string GetText(const char* key, const char* defaultValue) const override;
    int32_t GetIntValue(const char* key, int32_t defaultValue) const override;
    int32_t GetMaintenance() const override { return m_maintenance; }
    int32_t GetCost() const override { return m_cost; }
    int32_t GetType() const override { return m_kind; }
    int32_t GetSpecialId() const override { return m_specialId; }
    // An ability type of -1 hides the amount: a stored amount of 10 reads as 0 here while no type
    // is set, so callers can add the result up without testing the type first.
    int32_t GetAbilityAmount() const override { return m_abilityType == -1 ? 0 : m_abilityAmount; }
    classPlanet* GetPlanet() const override;
    int32_t GetTileColumn() const override { return m_tileX; }
    int32_t GetTileRow() const override { return m_tileY; }

    // Cached values of the record.
    int32_t GetIndustry() const { return m_industry; }
    int32_t GetResearch() const { return m_research; }
    int32_t GetFood() const { return m_food; }
    int32_t GetEnhanceLevel() const { return m_enhanceLevel; }
    float GetAbilityFactor() const { return m_abilityFactor; }
    // Sets the invested production (kept below the cost by Load; the colony and tests set it).
    void SetProgress(int32_t progress) { m_progress = progress; }

private:
    // Private, so an improvement cannot be a local variable or be deleted from outside. It has to
    // live on the heap and go through its reference count, and the base's virtual destructor lets
    // that end reach this class.
    ~CPlanetImprovement() override = default;
    void FillBonusCache();

    int32_t m_cost = 0;
    int32_t m_progress = 0;
    int32_t m_state = kImprovementQueued;
    // A new improvement reports tile (0, 0), which is also a real tile, so the position alone does
    // not tell whether it has been placed.
    int32_t m_tileX = 0;
    int32_t m_tileY = 0;
    // A plain pointer without a reference. The surface's tiles and queue hold references to the
    // improvement, and a counted pointer back would close a cycle that keeps both alive. The
    // surface must therefore outlive this pointer, or the pointer be reset through SetSurface.
    IPlanetSurface* m_surface = nullptr;
    CPlanetImpDBRecord* m_record = nullptr;
    int32_t m_kind = 5;
    // -1 means no ability; 0 is left free as a possible type.
    int32_t m_abilityType = -1;
    // One entry for each index from 0 to 10, starting at 0. Since 0 is also a possible bonus, the
    // entries cannot show by themselves whether they were filled, and a separate flag is kept
    // beside them.
    std::array<int32_t, kImprovementBonusCount> m_bonusCache{};
    uint8_t m_bonusCacheValid = 0;
    std::string m_iconName;
    std::string m_queryGraphicName;
    std::string m_internalName;
    std::string m_displayName;
    std::string m_typeText;
    int32_t m_industry = 0;
    int32_t m_research = 0;
    int32_t m_maintenance = 0;
    int32_t m_food = 0;
    int32_t m_baseCost = 0;
    int32_t m_enhanceLevel = 0;
    int32_t m_abilityAmount = 0;
    // Starts at 1, the neutral value of a factor, where the amounts around it start at 0.
    float m_abilityFactor = 1.0f;
    int32_t m_specialId = -1;
    int32_t m_techRequirementId = -1;
    std::string m_techRequirement;
    int32_t m_aiValue = 0;
    std::string m_description;
    std::string m_briefDescription;
    int32_t m_placementLimit = 0;
    std::string m_upgradeTarget;
    // Starts at 1, unlike the protection and manual-destruction flags, which start at 0. An
    // improvement whose record values were not yet read thus accepts agents, but is neither
    // protected nor destroyable by hand.
    uint8_t m_canHaveAgents = 1;
    std::array<std::string, 4> m_invasionMovies;
    std::string m_invasionSound;
    uint8_t m_isProtected = 0;
    uint8_t m_manualDestruction = 0;
};

// The property keys of GetBonus, by index.
extern const char* const kImprovementBonusKeys[kImprovementBonusCount];
