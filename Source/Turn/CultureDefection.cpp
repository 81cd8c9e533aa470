// Culture defection: a planet or mining base deep inside a foreign culture is warned, and on a
// later pass may defect to the civilization whose culture holds its tile. Runs on the culture
// worker; what it shows the player is queued through the worker's hooks.
#include "Turn/TurnShared.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>

namespace {
// Planets and mining bases are put through the same two stages, with the defection warning stored
// on the object as the link between passes. RunCultureDefections visits the planets first and then
// the bases; each object whose pressure ratio is high enough is either warned or, if an earlier
// pass warned it, given a random chance to change owner. When the ratio falls back, the warning is
// cleared and the process starts again. Random numbers are drawn only when the tests before them
// pass, so reordering conditions changes which later draws each object gets.
constexpr int32_t kFirstDefectionYear = 2228;
// The ratio has to exceed this: at exactly 4.0 an object is still secure and loses its warning.
constexpr float kPressureRatio = 4.0f;
constexpr int32_t kBasePressure = 2;
constexpr int32_t kDefectionOdds = 15;
// Mining bases have fixed odds of 1 in 17, the same as a planet's at the base pressure, 2 + 15.
constexpr int32_t kMiningBaseDefectionOdds = 17;
// The culture form of a planet's change of owner.
constexpr int32_t kCultureOwnerChange = 7;
constexpr int32_t kStoryPlanetRevolts = 91;
// A map object's graphic update marks, sent by the start-of-turn flush.
constexpr uint32_t kMiningBaseMarks = kObjectBonusLinesPending | kObjectGraphicsPending;

// Accepts null, so the result of GetCivilization can be passed in unchecked.
bool IsMajor(const classCivilization* civ) {
    return civ != nullptr && civ->civType == kCivTypeMajor;
}

// An improvement on the surface works unless an agent stands on its tile.
bool WorksWithoutAgent(IPlanetImprovement* improvement) {
    // A missing improvement counts as not working, so IsProtected can pass on a failed search as
    // it is.
    if (improvement == nullptr) {
        return false;
    }
    IPlanetSurface* surface = improvement->GetSurface();
    const SurfacePos pos = improvement->GetPosition();
    return surface == nullptr || !surface->HasAgent(pos.x, pos.y);
}

bool IsProtected(classPlanet& planet) {
    IPlanetSurface* surface = planet.GetSurfaceInterface();
    return surface != nullptr && WorksWithoutAgent(surface->FindImprovement("ReeducationCenter", -1));
}

// A working center gives its ability amount plus 2, capped at 100: amount 10 gives 12 and amount
// 120 gives 100. Without a center, or with an agent on its tile, the base pressure applies.
int32_t PressureOf(const classCivilization& presser) {
    IPlanetImprovement* center = presser.FindOwnedObjectByName("MindControlCenter");
    if (center == nullptr || !WorksWithoutAgent(center)) {
        return kBasePressure;
    }
    return std::min(center->GetAbilityAmount(0) + 2, 100);
}

void ShowOnMap(const std::string& text, const char* tag, const XRObject& object) {
    // Coordinates are cut to whole numbers before they are passed on, so 12.7 becomes 12.0.
    const Vec3& at = object.GetPosition();
    PopupHooks().QueueMessageBoxAt(GetPlayerMessagePortrait(), text, tag, true,
                                   static_cast<float>(static_cast<int32_t>(at.x)),
                                   static_cast<float>(static_cast<int32_t>(at.y)), -1.0f);
}

// Story event 91: the planet (its name, place and a few figures), its new and its old owner.
void LogPlanetRevolts(classGalaxy& galaxy, classPlanet& planet, int32_t oldOwner, int32_t newOwner, float ratio,
                      int32_t pressure) {
    if (galaxy.storyGenerator == nullptr) {
        return;
    }
    auto* event = new CStoryEvent(kStoryPlanetRevolts, galaxy.turn, planet.GetTileX(), planet.GetTileY());
    event->AddText(planet.GetName(), -1);
    event->AddPlayer(newOwner, -1);
    event->AddPlayer(oldOwner, -1);
    const classColony* colony = planet.GetColony();
    event->AddNumber(colony != nullptr ? planet.GetPopulation() : 0, -1);
    event->AddNumber(planet.IsHomeworld() ? 1 : 0, -1);
    // The ratio is stored in hundredths as a whole number: 4.25 is logged as 425.
    event->AddNumber(static_cast<int32_t>(ratio * 100.0f), -1);
    event->AddNumber(pressure, -1);
    galaxy.storyGenerator->AddEvent(event);
}

// Gives -1 without a galaxy; callers treat every negative slot as no controller.
int32_t ControllerOf(const XRObject& object) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr ? galaxy->GetZocOwner(object.GetTileX(), object.GetTileY()) : -1;
}

// The tests run from owner to ratio to controller, and each early return treats the warning
// differently: an owner that is not major or a tile without a controller leaves it as it was,
// while a low ratio or a working ReeducationCenter clears it.
void RunPlanetDefection(classGalaxy& galaxy, classPlanet& planet) {
    const int32_t human = g_currentPlayer;
    const int32_t ownerSlot = planet.GetOwner();
    classCivilization* owner = galaxy.GetCivilization(ownerSlot);
    const float ratio = planet.GetLocalInfluence();
    if (!IsMajor(owner)) {
        return;
    }
    if (ratio <= kPressureRatio || IsProtected(planet)) {
        // The information is marked for refresh just when a warning really goes away, not on each
        // quiet pass.
        if (planet.GetDefectionWarning() != 0) {
            planet.MarkPending(kObjectInfoPending);
        }
        planet.SetDefectionWarning(0);
        return;
    }
    const int32_t presserSlot = ControllerOf(planet);
    classCivilization* presser = presserSlot >= 0 ? galaxy.GetCivilization(presserSlot) : nullptr;
    if (presser == nullptr) {
        return;
    }
    const int32_t pressure = PressureOf(*presser);
    const std::string name = planet.GetName();
    // A planet without a warning fails here before any number is drawn, so it cannot defect on the
    // pass that first warns it. The max keeps the divisor at 1 or more.
    if (planet.GetDefectionWarning() != 0 && RuntimeRand() % std::max(pressure + kDefectionOdds, 1) == 1) {
        std::string text;
        if (ownerSlot == human) {
            FormatString(text, GameString("SocialNews", "Defection"), name.c_str(), turn::CivNameOf(presser).c_str());
        } else {
            FormatString(text, GameString("SocialNews", "Defection_Alien"), name.c_str(),
                         turn::CivNameOf(owner).c_str(), turn::CivNameOf(presser).c_str());
        }
        if (presserSlot == human) {
            // The gain's alert, then the planet's window (the interface takes the former owner's
            // name from its slot: the planet is the player's by the time it shows).
            PopupHooks().QueueDefectionGainMessage(&planet, ownerSlot, presserSlot);
        } else {
            ShowOnMap(text, "invasion", planet);
        }
        // Logged ahead of ChangeOwner, so the population and homeworld figures are those from
        // before the handover.
        LogPlanetRevolts(galaxy, planet, ownerSlot, presserSlot, ratio, pressure);
        planet.ChangeOwner(presserSlot, 0, 1, kCultureOwnerChange);
        return;
    }
    if (ownerSlot == human) {
        // The player's planet gets its warning on 4 passes in 10, and until then it cannot defect.
        // The first warning is shown each time; a repeat is shown 1 time in 5, so about 8 passes
        // in 100 while the planet stays warned and does not defect.
        if (RuntimeRand() % 10 < 4) {
            const bool show = planet.GetDefectionWarning() == 0 || RuntimeRand() % 5 == 0;
            if (show) {
                std::string text;
                const std::string humanName = turn::CivNameOf(galaxy.GetCivilization(human));
                FormatString(text, GameString("SocialNews", "Defection_Warning"), name.c_str(),
                             turn::CivNameOf(presser).c_str(), humanName.c_str());
                ShowOnMap(text, "spy", planet);
            }
            planet.SetDefectionWarning(1);
        }
    } else {
        // Other civilizations' planets are marked at once and without a message, so they can
        // defect from the next pass on.
        planet.SetDefectionWarning(1);
    }
    planet.MarkPending(kObjectInfoPending);
}

// The refresh mark goes on the asteroid field rather than on the base; a field that is not found
// is skipped.
void MarkFieldOf(classGalaxy& galaxy, const CAsteroidFieldMiningBase& base) {
    if (CAsteroidField* field = galaxy.GetAsteroidField(base.GetAsteroidFieldId())) {
        field->MarkPending(kObjectInfoPending);
    }
}

// Follows the planet's path with three differences: no improvement protects a base, the odds are
// fixed, and a targeted field holds the defection back. The index is the base's place in the table
// and is also used to ask about the field.
void RunMiningBaseDefection(classGalaxy& galaxy, CAsteroidFieldMiningBase& base, int32_t index) {
    const int32_t human = g_currentPlayer;
    const int32_t ownerSlot = base.GetOwner();
    classCivilization* owner = galaxy.GetCivilization(ownerSlot);
    const float ratio = owner != nullptr ? owner->GetInfluencePressure(base.GetTileY(), base.GetTileX(), 0) : 0.0f;
    if (!IsMajor(owner)) {
        return;
    }
    if (ratio <= kPressureRatio) {
        if (base.HasDefectionWarning()) {
            MarkFieldOf(galaxy, base);
        }
        base.SetDefectionWarning(false);
        return;
    }
    const int32_t presserSlot = ControllerOf(base);
    classCivilization* presser = presserSlot >= 0 ? galaxy.GetCivilization(presserSlot) : nullptr;
    if (presser == nullptr) {
        return;
    }
    const std::string name = base.GetName();
    // While the field is targeted no number is drawn; the warning stays, so the base can still
    // defect on a later pass.
    if (base.HasDefectionWarning() && galaxy.IsAsteroidFieldTargeted(index) == 0 &&
        RuntimeRand() % kMiningBaseDefectionOdds == 1) {
        std::string text;
        if (ownerSlot == human) {
            FormatString(text, GameString("SocialNews", "Defection_MiningBase"), name.c_str(),
                         turn::CivNameOf(presser).c_str());
        } else {
            FormatString(text, GameString("SocialNews", "Defection_MiningBase_Alien"), name.c_str(),
                         turn::CivNameOf(owner).c_str(), turn::CivNameOf(presser).c_str());
        }
        if (presserSlot == human) {
            PopupHooks().QueueMiningBaseGainMessage(&base, ownerSlot, presserSlot);
        } else {
            ShowOnMap(text, "invasion", base);
        }
        // The owner is set before the target planet is chosen for the new slot. Clearing the
        // warning means that the base must be warned again under its new owner before it can
        // defect once more.
        base.SetOwner(presserSlot);
        base.SetTargetPlanet(base.ChooseTargetPlanet(presserSlot));
        base.SetDefectionWarning(false);
        base.MarkPending(kMiningBaseMarks);
        if (CAsteroidField* field = galaxy.GetAsteroidField(base.GetAsteroidFieldId())) {
            // The field changes hands together with its base, and the new owner is in place before
            // foreign workers are released.
            field->SetOwner(presserSlot);
            field->ReleaseForeignWorkers();
            field->MarkPending(kObjectInfoPending);
        }
        return;
    }
    if (ownerSlot == human) {
        // The same odds as for a planet: 4 passes in 10 set the warning, and a repeated message
        // needs a further 1 in 5.
        if (RuntimeRand() % 10 < 4) {
            if (!base.HasDefectionWarning() || RuntimeRand() % 5 == 0) {
                std::string text;
                const std::string humanName = turn::CivNameOf(galaxy.GetCivilization(human));
                FormatString(text, GameString("SocialNews", "Defection_MiningBase_Warning"), name.c_str(),
                             turn::CivNameOf(presser).c_str(), humanName.c_str());
                ShowOnMap(text, "spy", base);
            }
            base.SetDefectionWarning(true);
        }
    } else {
        base.SetDefectionWarning(true);
    }
    MarkFieldOf(galaxy, base);
}
} // namespace

void classGalaxy::RunCultureDefections() {
    if (year < kFirstDefectionYear) {
        return;
    }
    // The clamp keeps the loop inside the table even if the stored count is negative or too large.
    const int32_t count = std::clamp(planetCount, 0, kMaxPlanets);
    for (int32_t id = 0; id < count; ++id) {
        classPlanet* planet = planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->IsActive() && planet->GetOwner() >= 0) {
            RunPlanetDefection(*this, *planet);
        }
    }
    // Bounded by the number of fields, not of bases, because the table is walked by field index;
    // empty entries are skipped below.
    const int32_t bases = std::clamp(asteroidFieldCount, 0, kMaxAsteroidFields);
    for (int32_t index = 0; index < bases; ++index) {
        CAsteroidFieldMiningBase* base = miningBases[static_cast<size_t>(index)];
        if (base != nullptr && base->IsActive() && base->GetOwner() >= 0) {
            RunMiningBaseDefection(*this, *base, index);
        }
    }
}
