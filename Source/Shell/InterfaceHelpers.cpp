// The shell's shared helpers: colour, portrait, amounts, sensor marks and invasion requests.
#include "Shell/InterfaceHelpers.h"

#include "Battles/InvasionProcess.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellState.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kVectorTolerance = 0.0001f;
} // namespace

bool VectorsDiffer(const float a[3], const float b[3]) {
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(a[i] - b[i]) > kVectorTolerance) {
            return true;
        }
    }
    return false;
}

int32_t GetViewingPlayer() {
    return Shell().switches.aiTest != 0 ? g_observedPlayer : g_currentPlayer;
}

uint32_t GetInterfaceColor() {
    return Shell().interfaceColor;
}

void SetInterfaceColor(uint32_t argb) {
    Shell().interfaceColor = argb;
}

void ResetInterfaceColor() {
    Shell().interfaceColor = kDefaultInterfaceColor;
}

uint32_t GetInterfaceColorRGB(uint8_t* red, uint8_t* green, uint8_t* blue) {
    // The colour is packed as ARGB: the default 0xFF97B3EA gives red 151, green 179 and blue 234.
    // Alpha is found only in the returned value.
    const uint32_t color = GetInterfaceColor();
    *red = static_cast<uint8_t>((color >> 16) & 0xFF);
    *green = static_cast<uint8_t>((color >> 8) & 0xFF);
    *blue = static_cast<uint8_t>(color & 0xFF);
    return color;
}

void MoveSensorMark(int32_t player, int32_t radius, int32_t x, int32_t y, int32_t oldX, int32_t oldY) {
    if (player != g_currentPlayer) {
        return;
    }
    // A -1 in either old coordinate is enough to count as no old position.
    const bool hasOld = oldX != -1 && oldY != -1;
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        if (hasOld) {
            mapper->GetSensorGrid().RemoveSensorSource(oldX, oldY);
        }
        mapper->GetSensorGrid().AddSensorSource(x, y, static_cast<float>(radius));
    }
    // While the shell is closing, the sensor grid is still kept up to date, but the map view is no
    // longer told.
    if (Shell().closing != 0) {
        return;
    }
    // Without an old position the new one stands in for it, so the rectangle shrinks to the new
    // disc alone.
    const int32_t fromX = hasOld ? oldX : x, fromY = hasOld ? oldY : y;
    // Moving from (10, 5) to (12, 5) with radius 3 gives left 7, top 2, right 15 and bottom 8.
    // Left and top stop at 0 because a negative left would overwrite the top's bits when packed.
    const int32_t left = std::max(0, std::min(x, fromX) - radius);
    const int32_t top = std::max(0, std::min(y, fromY) - radius);
    const int32_t right = std::max(x, fromX) + radius;
    const int32_t bottom = std::max(y, fromY) + radius;
    // Each corner packs y in the high 16 bits and x in the low 16, so left 7 and top 2 become
    // 0x00020007. An x above 65535 would spill into y.
    const auto p1 = static_cast<intptr_t>((static_cast<uint32_t>(top) << 16) | static_cast<uint32_t>(left));
    const auto p2 = static_cast<intptr_t>((static_cast<uint32_t>(bottom) << 16) | static_cast<uint32_t>(right));
    MapViewHooks().SendMapViewEvent(kMapEventSensorRect, p1, p2);
}

void QueueInvasionOptions(classPlanet* planet, classStarShip* ship) {
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr) {
        return;
    }
    PopupRequest request;
    request.Ship = ship;
    request.Planet = planet;
    popups->Add(kPopupInvasionOptions, request);
}

bool RequestInvasion(classPlanet* planet, classStarShip* ship, void* tactic) {
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr) {
        return false;
    }
    // The law is checked only when both ship and planet are given; a request lacking either goes
    // straight to the queue.
    if (ship != nullptr && planet != nullptr && IsAggressionForbidden(ship->GetOwner(), planet->GetOwner())) {
        if (ship->GetOwner() == g_currentPlayer) {
            if (classGalaxy* galaxy = GetGalaxy()) {
                // The message points at the ship's position with the fractions cut off, so 12.7
                // becomes 12.
                const Vec3 at = ship->GetPosition();
                galaxy->ShowMapMessage(kCouncilPicture, GameString("DVLaws", "AntiAggression_CantInvade"), "",
                                       Vec3{std::trunc(at.x), std::trunc(at.y), -1.0f});
            }
        }
        return false;
    }
    PopupRequest request;
    request.Ship = ship;
    request.Planet = planet;
    request.Tactic = tactic;
    popups->InsertNext(kPopupInvasion, request);
    return true;
}

ProcessPtr StartInvasion(classPlanet* planet, classStarShip* ship, void* tactic) {
    if (planet == nullptr || ship == nullptr) {
        return ProcessPtr();
    }
    // The tactic arrives untyped and is cast without a check, so callers must pass a
    // classInvasionTactic or null.
    ProcessPtr process(new CInvasionProcess(planet, ship, static_cast<classInvasionTactic*>(tactic)));
    // This first step with zero elapsed time can already end the process, so IsDead is asked only
    // after it.
    process->OnUpdate(0);
    if (process->IsDead()) {
        return ProcessPtr();
    }
    return process;
}
