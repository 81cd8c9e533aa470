// The colony record: reset, identity and ownership, bonus totals, the design under construction,
// the rally target, technology notifications, the rating, the saved image and the "Colonies"
// section of a saved game.
#include "Planets/Colony.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/CouncilLaws.h"
#include "Planets/PlanetSurface.h"
#include "Rules/ShipTypes.h"
#include "Planets/PlanetsShared.h"

#include <cstring>

namespace {
// Images before this version have no military spending of their own: it is the build spending.
constexpr int32_t kVersionMilitarySpending = 9;
// Images before this version have no turn flag; it starts cleared.
constexpr int32_t kVersionTurnFlag = 23;
constexpr uint32_t kPlanTargetBytes = 16;

// A fixed name field: its 4-byte width, then the width's bytes (cut and zero-padded).
void WriteNameField(ImageWriter& out, const char* text) {
    out.Int(static_cast<int32_t>(kDesignNameSize));
    out.FixedText(text, static_cast<uint32_t>(kDesignNameSize));
}

// Reads a width and that many bytes into a name field; a width of 0 leaves the field as it was.
// False when the width runs past the image.
bool ReadNameField(ImageReader& in, char* field, uint32_t& width) {
    width = 0;
    if (!in.UInt(width)) {
        return false;
    }
    if (width == 0) {
        return true;
    }
    return in.FixedText(field, kDesignNameSize, width);
}

classShipTypes* FindDesign(const char* name) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || name == nullptr || *name == '\0') {
        return nullptr;
    }
    return FindShipTypeInList(galaxy->shipTypes, name, true, 0, false);
}
} // namespace

void classColony::Reset() {
    const int32_t id = colonyId;
    const int32_t number = planNumber;
    const std::array<int32_t, 4> targets = planTargets;
    const int32_t mode = buildOrderMode;
    const int32_t rate = rating;
    this->~classColony();
    new (this) classColony();
    // Left as they were: colonisation, the computer player, Load and the build order set them.
    colonyId = id;
    planNumber = number;
    planTargets = targets;
    buildOrderMode = mode;
    rating = rate;
}

// ---------------------------------------------------------------------------------------------
// Identity and ownership

void classColony::SetPlanet(int32_t id) {
    planetId = id;
    classGalaxy* galaxy = GetGalaxy();
    planet = galaxy && id >= 0 && id < kMaxPlanets ? galaxy->planets[static_cast<size_t>(id)] : nullptr;
}

classCivilization* classColony::GetOwnerCivilization() const {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetCivilization(owner) : nullptr;
}

void classColony::SetOwner(int32_t slot) {
    const int32_t previous = owner;
    owner = slot;
    if (planet != nullptr) {
        if (CPlanetSurface* surface = planet->GetSurface()) {
            surface->ApplyOwnerBonuses();
        }
    }
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    if (classCivilization* old = galaxy->GetCivilization(previous)) {
        if (slot >= 0 && slot == g_currentPlayer) {
            autoEnhance = 1;
        }
        old->UpdateImprovementsOfPlanet(planet, previous);
    }
    if (classCivilization* current = galaxy->GetCivilization(slot)) {
        current->UpdateImprovementsOfPlanet(planet, previous);
    }
}

void classColony::SetAcquisition(int32_t turn, int32_t how, int32_t previous) {
    acquiredTurn = static_cast<uint16_t>(turn);
    acquiredHow = how;
    previousOwner = previous;
}

CPlanetSurface* classColony::GetSurface() const {
    return planet ? planet->GetSurface() : nullptr;
}

CPlanetSurface* classColony::GetGeneratedSurface() const {
    return planet ? planet->GetGeneratedSurface() : nullptr;
}

classStar* classColony::GetStar() const {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy && planet ? galaxy->GetStar(planet->GetStarId()) : nullptr;
}

bool classColony::IsDefended() const {
    return planet != nullptr && planet->HasDefenses() != 0;
}

void classColony::SetPopulation(uint32_t value) {
    population = value;
    if (planet != nullptr) {
        MapViewHooks().NotifyMapViewObject(kNoticePopulationChanged, planet);
    }
}

void classColony::AddPopulation(int32_t amount) {
    population = static_cast<uint32_t>(static_cast<int64_t>(population) + amount);
    if (planet != nullptr) {
        MapViewHooks().NotifyMapViewObject(kNoticePopulationChanged, planet);
    }
}

int32_t classColony::GetGrowthBonus() const {
    return (planet ? planet->GetBonus(kPlanetBonusGrowth) : 0) + abilityBonuses[kBonusPopulationGrowth];
}

int32_t classColony::GetPlanetClassBonus() const {
    return planet ? planet->GetBonus(kBonusUsableTiles) : 0;
}

int32_t classColony::GetMoraleBonus() const {
    return (planet ? planet->GetBonus(kPlanetBonusMorale) : 0) + abilityBonuses[kBonusMorale];
}

int32_t classColony::GetEconomicBonus() const {
    return (planet ? planet->GetBonus(kPlanetBonusEconomy) : 0) + abilityBonuses[kBonusEconomic];
}

int32_t classColony::GetResearchBonus() const {
    int32_t planetPart = 0;
    if (planet != nullptr) {
        planetPart = planet->GetBonus(kPlanetBonusResearch) + (planet->GetResearchFlag() ? 10 : 0);
    }
    return planetPart + abilityBonuses[kBonusResearchPercent];
}

int32_t classColony::GetStarshipQualityBonus() const {
    return (planet ? planet->GetBonus(kPlanetBonusStarshipQuality) : 0) + abilityBonuses[kBonusStarshipQuality];
}

int32_t classColony::GetStarshipHPBonus() const {
    return (planet ? planet->GetBonus(kPlanetBonusStarshipHP) : 0) + abilityBonuses[kBonusStarshipHP];
}

bool classColony::IsDavudiVizuzidPrison() const {
    return IsLawInForce(kLawPrisonPlanet) && GetLawValue(kLawPrisonPlanet) == planetId;
}

bool classColony::IsDavudiVizuzidHeadquarters() const {
    return IsLawInForce(kLawCouncilHeadquarters) && GetLawValue(kLawCouncilHeadquarters) == planetId;
}

// ---------------------------------------------------------------------------------------------
// The design under construction, the rally target, technology notifications

classShipTypes* classColony::FindBuildDesign() const {
    return FindDesign(shipDesignName);
}

int32_t classColony::GetBuildDesignIndex() const {
    classGalaxy* galaxy = GetGalaxy();
    const classShipTypes* design = FindBuildDesign();
    if (galaxy == nullptr || design == nullptr) {
        return -1;
    }
    int32_t index = 0;
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext(), ++index) {
        if (node == design) {
            return index;
        }
    }
    return -1;
}

void classColony::ClearShipOrder() {
    std::memset(shipDesignName, 0, sizeof shipDesignName);
    std::memset(purchasedDesignName, 0, sizeof purchasedDesignName);
    shipPurchased = 0;
}

void classColony::ClearBuildIfDesign(const classShipTypes* design) {
    if (design == nullptr || design->GetName() == shipDesignName || design->GetName() == purchasedDesignName) {
        ClearShipOrder();
    }
}

void classColony::CancelShipBuildOfDesign(const classShipTypes* design) {
    if (design != nullptr) {
        ClearBuildIfDesign(design);
    }
}

void classColony::SetRallyTarget(XRObject* object) {
    rallyTarget = object;
    rallyTargetId = object ? object->GetId() : -1;
}

void classColony::SetRallyPointById(int32_t id) {
    classGalaxy* galaxy = GetGalaxy();
    rallyTarget = galaxy && id != -1 ? galaxy->FindRallyPoint(id) : nullptr;
    rallyTargetId = rallyTarget ? id : -1;
}

void classColony::ApplyUpgradeRecord(CPlanetImpDBRecord* record) {
    CPlanetSurface* surface = GetSurface();
    if (autoUpgrade && surface != nullptr) {
        surface->ApplyUpgrade(record);
    }
    if (planet != nullptr) {
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, planet);
    }
}

void classColony::QueueEnhancementsOf(CPlanetImpDBRecord* record) {
    CPlanetSurface* surface = GetSurface();
    if (autoEnhance && surface != nullptr) {
        surface->QueueEnhancements(record);
    }
    if (planet != nullptr) {
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, planet);
    }
}

void classColony::ApplyTerraformingLevel(int32_t level) {
    CPlanetSurface* surface = GetSurface();
    if (surface == nullptr) {
        return;
    }
    const int32_t before = surface->CountUsableTiles();
    const int32_t after = surface->ApplyEnhanceLevel(level);
    abilityBonuses[kBonusPlanetQuality] += after - before;
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, planet);
}

void classColony::UpdateRating() {
    // The exclusive-or flips bit 1 of the approval; the rating takes it as it is.
    const int32_t value = static_cast<int32_t>(population / 100) + (approval ^ 2) + industry;
    rating = value < 0 ? 0 : value;
}

void classColony::ToggleFocus(int32_t value) {
    focus = focus == value ? kFocusNone : value;
}

const char* classColony::GetLastBuiltDesign() const {
    switch (lastBuiltKind) {
    case LastBuilt::BuildName:
        return shipDesignName;
    case LastBuilt::DesignName:
        return lastBuiltDesignName.c_str();
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Saved image

uint32_t classColony::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.UInt(population);
    for (int32_t value : {approval, reserved0, taxRevenue, expenses, planetId, owner, colonyId, industry, reserved1}) {
        out.Int(value);
    }
    WriteNameField(out, shipDesignName);
    for (int32_t value : {shipProgress, shipCost, turnApproval, militaryBuildSpending, militarySpending, socialSpending,
                          researchSpending, planNumber}) {
        out.Int(value);
    }
    // The name is copied into a field of its own width first, so a shorter name is never read past.
    if (const char* last = GetLastBuiltDesign()) {
        WriteNameField(out, last);
    } else {
        out.Int(0);
    }
    out.Int(buildOrderMode);
    out.Int(reserved2);
    out.Value<uint16_t>(acquiredTurn);
    for (int32_t value : {acquiredHow, previousOwner, lastInvasionTurn, lastInvader, propagandaPercent,
                          approvalBoostCap, launchBesidePlanet, shipPurchased}) {
        out.Int(value);
    }
    WriteNameField(out, purchasedDesignName);
    for (int32_t value : {rallyTargetId, planKind, autoUpgrade, autoEnhance, focus, turnFlag}) {
        out.Int(value);
    }
    out.Int(abilityBonuses[kBonusPlanetQuality]);
    out.UInt(kPlanTargetBytes);
    for (int32_t value : planTargets) {
        out.Int(value);
    }
    // The research the colony has paid over its life, which the computer players' improvement
    // plans read: counted up turn by turn, never again from anything else.
    out.Int(researchTotal);
    return out.EndBlock(start);
}

bool classColony::Load(const uint8_t* block, uint32_t length, uint32_t* status, int32_t version) {
    ImageReader in(block, length);
    bool damaged = false;
    loaded = 1;
    in.UInt(population);
    for (int32_t* field :
         {&approval, &reserved0, &taxRevenue, &expenses, &planetId, &owner, &colonyId, &industry, &reserved1}) {
        in.Int(*field);
    }
    uint32_t width = 0;
    damaged = !ReadNameField(in, shipDesignName, width) && width != 0;
    for (int32_t* field : {&shipProgress, &shipCost, &turnApproval, &militaryBuildSpending}) {
        in.Int(*field);
    }
    // Older images keep one figure for both.
    if (version >= kVersionMilitarySpending) {
        in.Int(militarySpending);
    } else {
        militarySpending = militaryBuildSpending;
    }
    for (int32_t* field : {&socialSpending, &researchSpending, &planNumber}) {
        in.Int(*field);
    }
    char lastName[kDesignNameSize]{};
    damaged = (!ReadNameField(in, lastName, width) && width != 0) || damaged;
    lastBuiltKind = LastBuilt::None;
    lastBuiltDesignName.clear();
    // The running game only ever sets the field to follow the build name, so a last name equal to the
    // build name read above goes on following it: the next order changes both, as it would have
    // without the save.
    if (width != 0) {
        if (std::strcmp(lastName, shipDesignName) == 0) {
            lastBuiltKind = LastBuilt::BuildName;
        } else if (const classShipTypes* design = FindDesign(lastName)) {
            lastBuiltKind = LastBuilt::DesignName;
            lastBuiltDesignName = design->GetName();
        } else {
            lastBuiltKind = LastBuilt::BuildName;
        }
    }
    in.Int(buildOrderMode);
    in.Int(reserved2);
    in.Value<uint16_t>(acquiredTurn);
    for (int32_t* field : {&acquiredHow, &previousOwner, &lastInvasionTurn, &lastInvader, &propagandaPercent,
                           &approvalBoostCap, &launchBesidePlanet, &shipPurchased}) {
        in.Int(*field);
    }
    damaged = (!ReadNameField(in, purchasedDesignName, width) && width != 0) || damaged;
    int32_t rallyId = -1;
    in.Int(rallyId);
    SetRallyPointById(rallyId);
    SetPlanet(planetId);
    // A colony's id is its planet's id from its founding on; games saved while founding left it 0
    // get it back.
    if (colonyId == 0 && planetId > 0) {
        colonyId = planetId;
    }
    for (int32_t* field : {&planKind, &autoUpgrade, &autoEnhance, &focus}) {
        in.Int(*field);
    }
    turnFlag = 0;
    if (version >= kVersionTurnFlag) {
        in.Int(turnFlag);
    }
    if (!in.TryInt(abilityBonuses[kBonusPlanetQuality])) {
        abilityBonuses[kBonusPlanetQuality] = 0;
    }
    planTargets.fill(0);
    uint32_t targetBytes = 0;
    if (in.Remaining() >= 4 && in.UInt(targetBytes)) {
        if (!in.Fits(targetBytes, 1)) {
            damaged = true;
        } else {
            const uint32_t kept = std::min(targetBytes, kPlanTargetBytes);
            in.Bytes(planTargets.data(), kept);
            in.Skip(targetBytes - kept);
        }
    } else {
        planKind = 0;
    }
    // Images written before it hold no research total: it starts at 0.
    if (!in.TryInt(researchTotal)) {
        researchTotal = 0;
    }
    if (status != nullptr) {
        *status = in.Position();
    }
    if (damaged) {
        DebugError("Colony image of planet %d: a name or table runs past the end of its %u bytes", planetId, length);
        return false;
    }
    RebuildAbilityBonuses();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The "Colonies" section

void SaveColoniesSection(MemBuffer& buffer) {
    classGalaxy* galaxy = GetGalaxy();
    ImageWriter out(buffer);
    out.FixedText("Colonies", kSectionNameBytes);
    const int32_t count = galaxy ? std::clamp(galaxy->planetCount, 0, kMaxPlanets) : 0;
    out.Int(count);
    for (int32_t id = 0; id < count; ++id) {
        const classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (colony == nullptr) {
            continue;
        }
        // The reader reads an image for each planet marked colonised; a record on an unmarked
        // planet would shift every image after it, so it is left out.
        if (planet == nullptr || !planet->IsColonised()) {
            DebugError("Colonies: the colony of planet %d is left out: the planet is not marked colonised", id);
            continue;
        }
        colony->Save(buffer);
    }
}

bool LoadColoniesSection(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version) {
    classGalaxy* galaxy = GetGalaxy();
    ImageReader in(data, size);
    auto finish = [&](bool result) {
        if (consumed != nullptr) {
            *consumed = in.Position();
        }
        return result;
    };
    std::string name;
    int32_t count = 0;
    if (galaxy == nullptr || !in.FixedText(name, kSectionNameBytes) || !in.Int(count) || count < 0 ||
        count > kMaxPlanets) {
        DebugError("Colonies: the section head is damaged");
        return finish(false);
    }
    for (int32_t id = 0; id < count; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr || !planet->IsColonised()) {
            continue;
        }
        const uint8_t* block = nullptr;
        uint32_t length = 0;
        if (!in.ReadBlock(block, length)) {
            DebugError("Colonies: the image of planet %d runs past the end of the section", id);
            return finish(false);
        }
        // The image names its planet; a writer that left out the record of a planet marked
        // colonised is caught here, and that planet is left uncolonised instead of taking the
        // next planet's image.
        ImageReader peek(block, length);
        int32_t imagePlanet = id;
        if (peek.Skip(20) && peek.Int(imagePlanet) && imagePlanet != id) {
            DebugError("Colonies: planet %d is marked colonised but has no image (the next is planet %d)", id,
                       imagePlanet);
            planet->SetColonised(0);
            if (imagePlanet < id || imagePlanet >= count) {
                return finish(false);
            }
            // The image belongs to a later planet: step on to it.
            id = imagePlanet;
            planet = galaxy->planets[static_cast<size_t>(id)];
            if (planet == nullptr || !planet->IsColonised()) {
                DebugError("Colonies: the image of planet %d is not for a colonised planet", id);
                return finish(false);
            }
        }
        auto* colony = new classColony();
        delete galaxy->colonies[static_cast<size_t>(id)];
        galaxy->colonies[static_cast<size_t>(id)] = colony;
        uint32_t status = 0;
        if (!colony->Load(block, length, &status, version)) {
            return finish(false);
        }
    }
    return finish(true);
}
