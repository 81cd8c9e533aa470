// The model's map-view hooks answered by the galaxy map view.
#include "MapView/MapViewHooks.h"

#include "Battles/Scenes/TerrorStarAttack.h"
#include "Civs/GameView.h"

#include "MapView/3DWindow.h"
#include "MapView/GameScreenShell.h"

#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/ExplosionEffects.h"
#include "Battles/Scenes/MiningBaseBattleProcess.h"
#include "Battles/Scenes/RotateShipProcess.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Battles/Scenes/SimpleShipBattleProcess.h"
#include "Core/GameProcesses.h"
#include "Foundation/Process.h"

#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Galaxy/XRObject.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Ships/StarShip.h"
#include "Turn/NextShipChoice.h"

#include "Rendra/Camera.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <utility>

namespace {

// The wait before two ships on the map turn to face each other for a battle.
constexpr float kFaceEachOtherSeconds = 0.1f;

// The view while it exists and has its scene; null otherwise.
C3DWindow* LiveMapView() {
    // The view and its scene are looked up again on each call and not stored, so a hook called
    // before the scene exists or after it is gone gets null and falls back to its do-nothing
    // answer.
    C3DWindow* view = GetGalaxyMapView();
    return view != nullptr && view->GetScene() != nullptr ? view : nullptr;
}

// The sides turn to face each other a moment after the battle begins, then the battle runs. False,
// with nothing attached, when either process is missing.
bool AttachAfterFacingEachOther(classStarShip* ship, XRObject* target, const SmartPtr<CProcess>& battle) {
    // Nothing reaches the process manager until both processes are known to exist. That is what
    // lets a caller treat false as "not started" and run its own fallback without the same battle
    // running twice.
    ProcessPtr opening = CreateFaceEachOtherProcess(ship, target, kFaceEachOtherSeconds);
    if (!battle || !opening) {
        return false;
    }
    // Only the opening is handed to the manager, and the battle is reached through its chain.
    // Attaching the battle as well would enter it twice and let it start beside the turn instead
    // of after it.
    opening->AppendToChain(battle);
    GameProcesses().Manager().Attach(opening);
    return true;
}

} // namespace

// The object is built on the first call and kept until the program ends. MapViewBattleHooks also
// goes through it for scrolling.
GalaxyMapViewHooks& TheGalaxyMapViewHooks() {
    static GalaxyMapViewHooks hooks;
    return hooks;
}

// The result tells only whether a live view received the notice, 1 or 0. The object is passed on
// untested.
int32_t GalaxyMapViewHooks::NotifyMapViewObject(int32_t code, XRObject* object) {
    if (C3DWindow* view = LiveMapView()) {
        view->OnObjectNotice(code, object);
        return 1;
    }
    return 0;
}

// The view serves as sender and receiver of the event, with its own id packed into the code. A
// negative code is refused before the cast, since -1 would turn into 4294967295. With no view or a
// negative code the answer is 0, otherwise it is whatever the handler returns.
int32_t GalaxyMapViewHooks::SendMapViewEvent(int32_t code, intptr_t first, intptr_t second) {
    C3DWindow* view = LiveMapView();
    if (view == nullptr || code < 0) {
        return 0;
    }
    return view->OnEvent(view, EventCode(static_cast<uint32_t>(code), view->GetId()), static_cast<EventParam>(first),
                         static_cast<EventParam>(second));
}

void GalaxyMapViewHooks::UpdateMapBonusLines(XRObject* object) {
    C3DWindow* view = LiveMapView();
    // The kind test is what makes the cast below valid, because static_cast checks nothing at run
    // time. Objects of another kind are ignored.
    if (view != nullptr && object != nullptr && object->GetKind() == kKindMiningBase) {
        view->UpdateBonusLine(static_cast<CAsteroidFieldMiningBase*>(object));
    }
}

void GalaxyMapViewHooks::ReleaseGameGraphics() {
    if (C3DWindow* view = LiveMapView()) {
        view->ClearMapView();
    }
}

void GalaxyMapViewHooks::ReleasePlanetTextureCache() {
    C3DWindow* view = LiveMapView();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (view == nullptr || galaxy == nullptr) {
        return;
    }
    for (classPlanet* planet : galaxy->planets) {
        if (planet != nullptr) {
            // The name is the folder followed by the planet's name, so a planet called Vega queues
            // Thumbnails\Vega. The release is only queued here, one request for each planet in the
            // galaxy's list.
            view->QueueTextureRelease("Thumbnails\\" + planet->GetName());
        }
    }
}

// The bounds go on as given, first column and row before last column and row. They are neither
// sorted nor clamped here.
void GalaxyMapViewHooks::RefreshMapTiles(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow) {
    if (C3DWindow* view = LiveMapView()) {
        view->UpdateFogColors(firstColumn, firstRow, lastColumn, lastRow);
    }
}

// This goes through the object itself, while DeselectShip and DeselectPlanet first look whether
// the galaxy holds the object as its selection.
void GalaxyMapViewHooks::DeselectMapObject(XRObject* object) {
    if (object != nullptr) {
        object->SetSelected(0);
    }
}

void GalaxyMapViewHooks::DeselectMapObjectQuietly() {
    if (classGalaxy* galaxy = GameActions::Galaxy()) {
        galaxy->SetSelectedObjectA(nullptr);
    }
}

void GalaxyMapViewHooks::SelectMapObject(XRObject* object) {
    if (object != nullptr) {
        object->SetSelected(1);
    }
}

// A ship that is the galaxy's selection must be cleared through the galaxy, or selectedShip would
// go on pointing at it. Any other ship only loses its own mark: with ship A selected, a call for
// ship B leaves A selected.
void GalaxyMapViewHooks::DeselectShip(classStarShip* ship) {
    classGalaxy* galaxy = GameActions::Galaxy();
    if (galaxy != nullptr && ship != nullptr && galaxy->selectedShip == ship) {
        galaxy->SetSelectedShip(nullptr);
    } else if (ship != nullptr) {
        ship->SetSelected(0);
    }
}

// Works as DeselectShip does, with selectedPlanet deciding between the galaxy's selection and the
// planet's own mark.
void GalaxyMapViewHooks::DeselectPlanet(classPlanet* planet) {
    classGalaxy* galaxy = GameActions::Galaxy();
    if (galaxy != nullptr && planet != nullptr && galaxy->selectedPlanet == planet) {
        galaxy->SetSelectedPlanet(nullptr);
    } else if (planet != nullptr) {
        planet->SetSelected(0);
    }
}

void GalaxyMapViewHooks::SelectStarSystem(classStar* star) {
    if (classGalaxy* galaxy = GameActions::Galaxy()) {
        galaxy->SetSelectedStar(star);
    }
}

// Picks a starting point, lets FindNextShip choose from there, and selects the result if it
// belongs to the current player. A null or destroyed ship is not an error: the search then starts
// from the view.
void GalaxyMapViewHooks::SelectNextShip(classStarShip* ship) {
    classGalaxy* galaxy = GameActions::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    // From the ship (the selected one), else from the middle of the view.
    classStarShip* from = ship != nullptr && ship->IsDestroyed() == 0 ? ship : nullptr;
    Vec3 point{};
    if (from != nullptr) {
        point = from->GetPosition();
    } else {
        // With no live view or camera this yields 0, 0, 0, so the search still runs, from the
        // map's origin.
        GetMapViewCenter(point.x, point.y, point.z);
    }
    classStarShip* next = FindNextShip(*galaxy, point, from);
    // None left but the ship itself: it stays chosen, unless it runs a trade route.
    if (next == nullptr || next->GetOwner() != g_currentPlayer || (next == from && from->IsOnTradeRoute())) {
        // The trade route test may call through from without a null check: next was found non-null
        // just before, so next equal to from means from is non-null too.
        return;
    }
    // Chosen as by a command: the shell's selection (its sound, the map brought to the ship).
    if (!GameScreenShell().SelectShip(next)) {
        // Reached only when the shell reports that it did not select the ship. The galaxy's
        // selection is then set directly, so the choice is not lost.
        galaxy->SetSelectedShip(next);
    }
}

void GalaxyMapViewHooks::UpdateShipPathLine(classStarShip* ship) {
    // The path line is part of the ship's graphic: its information refresh redraws it.
    if (C3DWindow* view = LiveMapView(); view != nullptr && ship != nullptr) {
        view->OnObjectNotice(kNoticeInfoChanged, ship);
    }
}

// The rebuild is queued in the view and not carried out during this call.
void GalaxyMapViewHooks::RedrawShipGraphic(classStarShip* ship) {
    if (C3DWindow* view = LiveMapView()) {
        view->QueueGraphicRebuild(ship);
    }
}

void GalaxyMapViewHooks::RefreshShipDamage(classStarShip* ship) {
    if (C3DWindow* view = LiveMapView(); view != nullptr && ship != nullptr) {
        // The effects on the ship's graphic follow its damage: a repaired ship loses some or all.
        CShipVolleyGraphics& graphics = view->VolleyGraphics();
        // A ship with no model on the map, or a model without an indicator, skips the refresh but
        // still gets the information notice below.
        if (ISceneNode* model = graphics.FindNodeOfShip(ship)) {
            if (CShipDamageIndicator* indicator = graphics.GetDamageIndicator(model)) {
                indicator->Refresh();
            }
        }
        view->OnObjectNotice(kNoticeInfoChanged, ship);
    }
}

// A null ship is passed on too, which is the same call DeselectShip makes to clear the selection.
void GalaxyMapViewHooks::SelectShip(classStarShip* ship) {
    if (classGalaxy* galaxy = GameActions::Galaxy()) {
        galaxy->SetSelectedShip(ship);
    }
}

// With onlyWhenOutside false the camera moves in any case. With it true, a point already in view
// leaves the map where it is, so repeated calls for nearby points do not make it jump.
void GalaxyMapViewHooks::ScrollMapToPoint(float x, float y, float z, bool onlyWhenOutside) {
    C3DWindow* view = LiveMapView();
    if (view == nullptr || view->GetCamera() == nullptr) {
        return;
    }
    if (onlyWhenOutside) {
        // Inside the ground rectangle under the window: the map stays.
        const auto& c = view->GetViewCorners();
        // The corners lie flat as x, y pairs, corner i at c[2 * i] and c[2 * i + 1]. Starting from
        // corner 0 rather than from zero keeps the origin out of the box when the view is far from
        // it.
        float lowX = c[0], highX = c[0], lowY = c[1], highY = c[1];
        for (int i = 1; i < 4; ++i) {
            // The result is the upright box around the four corners, not their exact outline.
            // Corners (0,0), (10,2), (12,9) and (2,8) give x from 0 to 12 and y from 0 to 9, so
            // the point (11,1) counts as inside.
            lowX = std::min(lowX, c[2 * i]);
            highX = std::max(highX, c[2 * i]);
            lowY = std::min(lowY, c[2 * i + 1]);
            highY = std::max(highY, c[2 * i + 1]);
        }
        // Points exactly on the border count as inside.
        if (x >= lowX && x <= highX && y >= lowY && y <= highY) {
            return;
        }
    }
    // Callers pass a map point (x, y, height); the ground target is (x, y).
    (void)z;
    view->GetCamera()->MoveTargetTo({x, y});
}

void GalaxyMapViewHooks::ScreenStepToMapVector(int32_t columnStep, int32_t rowStep, float& x, float& y) {
    // The plain step is written first so that both outputs are set on every return. Without a
    // camera or an inverse, a step of (1, 0) comes back as (1, 0).
    x = static_cast<float>(columnStep);
    y = static_cast<float>(rowStep);
    C3DWindow* view = LiveMapView();
    if (view == nullptr || view->GetCamera() == nullptr) {
        return;
    }
    // Rows 0 and 1 of the inverse are used as the screen's right and up directions, hence the
    // minus on the row step. The height part is dropped and the result is not normalized: if row 1
    // is (0, 0.6, 0.8), a step of (0, 1) gives y = -0.8.
    const gfx::Matrix* matrix = view->GetCamera()->GetMatrix(2);
    gfx::Matrix inverse;
    if (matrix == nullptr || gfx::MatrixInverse(&inverse, nullptr, matrix) == nullptr) {
        return;
    }
    // The screen's right and down turned into ground directions (x and z of the world).
    x = inverse.m[0][0] * static_cast<float>(columnStep) - inverse.m[1][0] * static_cast<float>(rowStep);
    y = inverse.m[0][2] * static_cast<float>(columnStep) - inverse.m[1][2] * static_cast<float>(rowStep);
}

// A view that exists but has no scene counts as not shown.
bool GalaxyMapViewHooks::IsMapViewShown() {
    C3DWindow* view = LiveMapView();
    return view != nullptr && view->IsHiddenInTree() == 0;
}

void GalaxyMapViewHooks::GetMapViewCenter(float& x, float& y, float& z) {
    // There is no success flag: callers get zeros when the view or camera is missing. z stays 0 in
    // every case, as the point is taken on the ground.
    x = y = z = 0.0f;
    C3DWindow* view = LiveMapView();
    if (view == nullptr || view->GetCamera() == nullptr) {
        return;
    }
    gfx::Vec3 at;
    view->GetCamera()->GetLookAtPoint(&at);
    // As a map point: the ground's x and z are the map's x and y.
    x = at.x;
    y = at.z;
}

void GalaxyMapViewHooks::NotifyTradeRouteRemoved(int32_t civSlot, int32_t routeSlot) {
    if (C3DWindow* view = LiveMapView()) {
        // Queued, so no scene node is touched while the model is still reporting. The numbers are
        // passed on unchecked; RebuildTradeRoute makes its own range checks.
        view->QueueTradeRouteRebuild(civSlot, routeSlot);
    }
}

// On false x and y keep the caller's values, unlike GetMapViewCenter, which zeroes its outputs.
bool MapViewBattleHooks::GetMapCameraTarget(float& x, float& y) {
    C3DWindow* view = LiveMapView();
    if (view == nullptr || view->GetCamera() == nullptr) {
        return false;
    }
    x = view->GetCamera()->GetTargetX();
    y = view->GetCamera()->GetTargetY();
    return true;
}

void MapViewBattleHooks::ScrollMapToPoint(float x, float y) {
    // The height is ignored by the called method, so 0 will do. The true asks for movement only
    // when the point lies outside the view.
    TheGalaxyMapViewHooks().ScrollMapToPoint(x, y, 0.0f, true);
}

void MapViewBattleHooks::RestorePlanetOpacity(classPlanet* planet) {
    C3DWindow* view = LiveMapView();
    if (view == nullptr || planet == nullptr) {
        return;
    }
    // Solid again, with its orbiting ships shown.
    view->OnObjectNotice(1047, planet);
    view->OnObjectNotice(1051, planet);
}

void MapViewBattleHooks::BeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender,
                                               const SimpleBattleResult& result, classPlanet* planet) {
    // The base class runs the battle when the map cannot show it. The two never both run, because
    // a false answer comes with no process attached.
    if (!ShowSimpleBattleOnMap(attacker, defender, result, planet)) {
        IBattleHooks::BeginSimpleShipBattle(attacker, defender, result, planet);
    }
}

// Needs both ships' models on the map; the planet is optional. True means the battle has been
// attached behind the facing turn, not that it has finished.
bool MapViewBattleHooks::ShowSimpleBattleOnMap(classStarShip* attacker, classStarShip* defender,
                                               const SimpleBattleResult& result, classPlanet* planet) {
    C3DWindow* view = LiveMapView();
    if (view == nullptr || view->GetScene() == nullptr || attacker == nullptr || defender == nullptr) {
        return false;
    }
    ISceneNode* attackerModel = view->FindShipModel(attacker);
    ISceneNode* defenderModel = view->FindShipModel(defender);
    if (attackerModel == nullptr || defenderModel == nullptr) {
        return false;
    }
    // Stays null when there is no planet or it has no graphic, and the battle is shown all the
    // same.
    ISceneNode* planetNode = nullptr;
    if (planet != nullptr) {
        ISceneNode* group = nullptr;
        view->FindGraphic(planet, &group, nullptr);
        planetNode = group != nullptr ? C3DWindow::UnwrapGraphic(group) : nullptr;
    }
    CShipVolleyGraphics& graphics = view->VolleyGraphics();
    // A model keeps its damage effects from one battle to the next.
    for (auto [model, ship] : {std::pair{attackerModel, attacker}, std::pair{defenderModel, defender}}) {
        // Only a model without an indicator is registered with its ship, so effects left by an
        // earlier battle are not replaced.
        if (graphics.GetDamageIndicator(model) == nullptr) {
            graphics.SetShipOfNode(model, ship, view->GetScene());
        }
    }
    // If the allocation fails, the nothrow form gives null instead of throwing. The pointer is
    // then empty, the attach helper returns false and the caller falls back to the base class.
    SmartPtr<CProcess> battle(new (std::nothrow) CSimpleShipBattleProcess(
        graphics, view->GetScene(), attacker, attackerModel, defender, defenderModel, result, planetNode));
    return AttachAfterFacingEachOther(attacker, defender, battle);
}

void MapViewBattleHooks::BeginSimpleShipBattleVsAsteroidFieldMiningBase(classStarShip* attacker,
                                                                        CAsteroidFieldMiningBase* base) {
    // Same fallback as for two ships: the base class takes over only when nothing was attached.
    if (!ShowMiningBaseBattleOnMap(attacker, base)) {
        IBattleHooks::BeginSimpleShipBattleVsAsteroidFieldMiningBase(attacker, base);
    }
}

bool MapViewBattleHooks::ShowMiningBaseBattleOnMap(classStarShip* attacker, CAsteroidFieldMiningBase* base) {
    C3DWindow* view = LiveMapView();
    if (view == nullptr || attacker == nullptr || base == nullptr) {
        return false;
    }
    ISceneNode* attackerModel = view->FindShipModel(attacker);
    ISceneNode* baseGroup = nullptr;
    // The lookup is made only for a base that has a unique key. A base without one goes straight
    // to the creation step below.
    if (!base->GetUniqueKey().empty()) {
        view->FindGraphic(base, &baseGroup, nullptr);
    }
    // Covers both a base without a key and one whose graphic was not found, so a battle can be
    // shown at a base that had no graphic until now.
    if (baseGroup == nullptr) {
        baseGroup = view->CreateMiningBaseGraphic(base, false, false);
    }
    ISceneNode* baseModel = baseGroup != nullptr ? C3DWindow::UnwrapGraphic(baseGroup) : nullptr;
    if (attackerModel == nullptr || baseModel == nullptr) {
        return false;
    }
    // The group may be hidden on the map, and the battle needs it seen. It cannot be null here,
    // since baseModel was unwrapped from it.
    baseGroup->SetHidden(0);
    CShipVolleyGraphics& graphics = view->VolleyGraphics();
    if (graphics.GetDamageIndicator(attackerModel) == nullptr) {
        graphics.SetShipOfNode(attackerModel, attacker, view->GetScene());
    }
    SmartPtr<CProcess> battle(new (std::nothrow) CSimpleShipBattleProcessVsAsteroidFieldMiningBase(
        graphics, attacker, base, view->GetScene(), attackerModel, baseModel));
    // Only the ship turns: the base is not a ship.
    return AttachAfterFacingEachOther(attacker, base, battle);
}

// Plays one explosion for each dying ship that has a graphic, all together, then runs the release
// process. True means at least one blast was attached.
bool MapViewBattleHooks::ShowBattleDeathsOnMap(const std::vector<classStarShip*>& dying) {
    C3DWindow* view = LiveMapView();
    if (view == nullptr || view->GetScene() == nullptr || dying.empty()) {
        return false;
    }
    SmartPtr<CProcess> blasts(new (std::nothrow) CCompositeProcess(kCompositeProcessType));
    SmartPtr<CProcess> release(new (std::nothrow) CAllowShipMovingProcess());
    if (!blasts || !release) {
        return false;
    }
    bool any = false;
    for (classStarShip* ship : dying) {
        ISceneNode* group = nullptr;
        // A ship that is null or has no graphic is passed over, and the others still get their
        // blasts.
        if (ship == nullptr || !view->FindGraphic(ship, &group, nullptr) || group == nullptr) {
            continue;
        }
        // Beside the graphic in its sector, where it stays when the dead ship's graphic goes.
        if (SmartPtr<CProcess> blast = CreateExplosionBillboardProcess(view->GetScene(), group, 1.5f, 80.0f, 80.0f)) {
            // The cast holds because blasts was created as a CCompositeProcess above. The members
            // run side by side instead of one after another.
            static_cast<CCompositeProcess*>(blasts.Get())->Attach(blast);
            any = true;
        }
    }
    // With no blast made, the release process is not attached either, so the caller must not count
    // on it after a false answer.
    if (!any) {
        return false;
    }
    // Linked behind the whole group, not behind a single blast, so the release waits until the
    // group is done. The link is made before attaching so the chain is complete when the manager
    // takes it.
    blasts->SetNext(release);
    GameProcesses().Manager().Attach(blasts);
    return true;
}

// Fills a setup with the nodes and lookups the attack needs, then starts it behind the facing
// step. Both the terror star and the star must have nodes on the map, or nothing is attached.
bool MapViewBattleHooks::ShowTerrorStarStrikeOnMap(classStarShip* terrorStar, classStar* star,
                                                   std::function<void(classStar*, classStarShip*)> strike) {
    C3DWindow* view = LiveMapView();
    if (view == nullptr || view->GetScene() == nullptr || terrorStar == nullptr || star == nullptr) {
        return false;
    }
    // The view pointer is captured by value because a copy of this lambda goes into the setup and
    // is called after this method has returned. Capturing by reference would leave it pointing at
    // a dead local.
    auto nodeOf = [view](XRObject* object) -> ISceneNode* {
        ISceneNode* group = nullptr;
        view->FindGraphic(object, &group, nullptr);
        return group != nullptr ? C3DWindow::UnwrapGraphic(group) : nullptr;
    };
    TerrorStarAttackSetup setup;
    setup.scene = view->GetScene();
    setup.terrorStar = terrorStar;
    setup.terrorStarNode = view->FindShipModel(terrorStar);
    setup.star = star;
    setup.starNode = nodeOf(star);
    setup.graphics = &view->VolleyGraphics();
    setup.findNode = nodeOf;
    // The terror star's zone highlight, when one is shown, hides for the strike; a mining base's
    // companion is its bonus line, hidden when the base blows up.
    setup.findZoneHighlight = [view](classStarShip* ship) -> ISceneNode* {
        ISceneNode* highlight = ship != nullptr ? view->FindZoneHighlightOfShip(ship->GetId()) : nullptr;
        // A highlight that is already hidden is reported as null, the same as none at all.
        return highlight != nullptr && !highlight->IsHidden() ? highlight : nullptr;
    };
    setup.findMiningBaseCompanion = [view](XRObject* object) -> ISceneNode* {
        return object != nullptr && object->GetKind() == kKindMiningBase ? view->GetBonusLine(object->GetId())
                                                                         : nullptr;
    };
    // An empty function is not copied over, so the setup keeps the strike it was constructed with.
    if (strike) {
        setup.strike = std::move(strike);
    }
    if (setup.terrorStarNode == nullptr || setup.starNode == nullptr) {
        return false;
    }
    // The setup is moved into the process and must not be read after this line, which is why the
    // node checks come before it.
    SmartPtr<CProcess> attack(new (std::nothrow) CTerrorStarAttackProcess(std::move(setup)));
    // As before every battle on the map, the sides face each other first (a terror star, being a
    // starbase, does not turn, nor does the star).
    return AttachAfterFacingEachOther(terrorStar, star, attack);
}
