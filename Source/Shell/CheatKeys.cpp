// The cheat key handler: the refusals in their order, then the commands on the selection, the
// human player and the galaxy.
#include "Shell/CheatKeys.h"

#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Core/Limits.h"
#include "Core/TurnHooks.h"
#include "Foundation/QVLinkedList.h"
#include "MapView/MiniMap.h"
#include "Planets/Colony.h"
#include "Rules/RandomEvent.h"
#include "Rules/ShipTypes.h"
#include "Shell/DiplomacyMessages.h"
#include "Shell/MessageCatalogue.h"
#include "Galaxy/SectorMapper.h"
#include "Graphics/GraphicsUtilities.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "Rendra/ParticleEmitter.h"
#include "Rendra/ResourceManager.h"
#include "Rules/TechTree.h"
#include "Shell/ScreenCreation.h"
#include "Turn/TurnEventLog.h"
#include "Window/EditFieldWin.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Shell/TavarinAppHooks.h"
#include "Ships/StarShip.h"
#include "Window/MWin.h"
#include "Window/TextureCache.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr int32_t kMinRandomQuality = 1, kRandomQualitySpan = 20;
constexpr int32_t kTradeModeTribute = 9;
constexpr int32_t kCheatEspionageLevel = 4;
constexpr uint32_t kEndGameWon = 1, kEndGameLost = 3;
// The starbase kinds a constructor may found (0-5).
constexpr int32_t kStarbaseKinds = 6;

bool CheatsRefused() {
    ShellState& shell = Shell();
    if (shell.switches.cheat == 0) {
        DebugMessage("CHEAT WARNING: Cheat Keys Disabled.");
        return true;
    }
    const int32_t mode = GameFolders().GetGameMode();
    if (mode == kGameModeRanked || mode == kGameModeTournament) {
        DebugMessage("CHEAT WARNING: Can't Cheat in a Larkmoor or Tournament game.");
        return true;
    }
    // The main screen's map view clears itself from the lookup when it is destroyed.
    const C3DWindow* mapView = GetGalaxyMapView();
    if (mapView == nullptr || mapView->IsHiddenInTree() != 0) {
        DebugMessage("CHEAT WARNING: Can't cheat if not looking at the main map.");
        return true;
    }
    return false;
}

void ToggleAiTest() {
    ShellState& shell = Shell();
    if (shell.switches.aiTest == 0) {
        shell.switches.aiTest = 1;
        g_observedPlayer = g_currentPlayer;
        g_currentPlayer = kMaxCivs;
    } else {
        shell.switches.aiTest = 0;
        g_currentPlayer = g_observedPlayer;
        g_computerTestGame = false;
    }
    if (PopupManager* popups = GetPopupManager()) {
        popups->Clear(0);
    }
}

// The target of a surrender or of playing as another: the owner of a selected foreign ship, else
// of the planet.
int32_t SelectedForeignOwner(const classStarShip* ship, const XRObject* planet) {
    if (ship != nullptr && ship->GetOwner() != g_currentPlayer) {
        return ship->GetOwner();
    }
    return planet != nullptr ? planet->GetOwner() : -1;
}

// Damage effects on a random run of the mesh frames of the ship's graphic on the map: the frames
// are shuffled, then the frames from index a up to b - 1 (a and b drawn at random) each get an
// effect from the ship's damage indicator.
void AddRandomFrameDamage(classStarShip& ship) {
    C3DWindow* view = GetGalaxyMapView();
    ISceneNode* group = nullptr;
    if (view == nullptr || view->GetScene() == nullptr || ship.GetUniqueKey().empty() ||
        !view->FindGraphic(&ship, &group, nullptr) || group == nullptr) {
        return;
    }
    ISceneNode* model = view->FindShipModel(&ship);
    if (model == nullptr) {
        return;
    }
    CShipVolleyGraphics& graphics = view->VolleyGraphics();
    std::vector<ShipGraphicFrame> frames;
    graphics.GetModelFrames(model, frames);
    const auto count = static_cast<int32_t>(frames.size());
    if (count < 1) {
        return;
    }
    // The effects go by frame index (the indicator's hardpoints); the shuffle only moves the
    // generator on, as it always has before the run is drawn.
    RuntimeRandom& random = GraphicsRandom();
    for (int32_t i = 1; i < count; ++i) {
        std::swap(frames[static_cast<size_t>(i)], frames[static_cast<size_t>(random.Next() % (i + 1))]);
    }
    if (graphics.GetDamageIndicator(model) == nullptr) {
        graphics.SetShipOfNode(model, &ship, view->GetScene());
    }
    const auto first = static_cast<int32_t>(RandomRange(0.0f, static_cast<float>(count - 1)));
    const auto last = static_cast<int32_t>(RandomRange(static_cast<float>(first + 1), static_cast<float>(count - 1)));
    for (int32_t index = first; index < last; ++index) {
        graphics.AddDamageEffect(model, index, 0);
    }
}

// The map point under the mouse; false when the mouse is not over the galaxy map.
bool MousePointOnMap(Vec3& at) {
    C3DWindow* view = GetGalaxyMapView();
    if (view == nullptr) {
        return false;
    }
    int16_t x = 0, y = 0;
    GetMousePosition(&x, &y);
    const WindowRect& r = view->GetScreenRect();
    float mapX = 0.0f, mapY = 0.0f;
    if (!view->ScreenToMap(x - r.left, y - r.top, mapX, mapY)) {
        return false;
    }
    at = {mapX, mapY, 0.0f};
    return true;
}

// A ship a cheat puts on the map: active, at the point's tile centre, filed in its sector with its
// sensors, queued for moving in its owner's phase, and shown.
void PutShipOnMap(classGalaxy& galaxy, classStarShip& ship, const Vec3& at) {
    ship.SetActive(1);
    ship.SetPosition(at);
    ship.SnapToTileCenter();
    ship.UpdateSector();
    ship.UpdateSensorCoverage(0);
    if (galaxy.IsCivsTurnPhase(ship.GetOwner())) {
        galaxy.QueueShipMove(&ship);
    }
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, &ship);
}

// A new ship of a design for the human player at the mouse; null when none was made.
classStarShip* NewShipAtMouse(classGalaxy& galaxy, const char* design) {
    Vec3 at;
    if (!MousePointOnMap(at)) {
        return nullptr;
    }
    classStarShip* ship = galaxy.NewShip(design, g_currentPlayer, nullptr);
    if (ship != nullptr) {
        PutShipOnMap(galaxy, *ship, at);
    }
    return ship;
}

// Every colony, or the human player's only, finishes its ship and improvement and launches the
// ship; the planet screens then show it.
void FinishColonyBuilds(classGalaxy& galaxy, bool humanOnly) {
    for (int32_t i = 0; i < kMaxColonies; ++i) {
        classColony* colony = galaxy.colonies[static_cast<size_t>(i)];
        if (colony == nullptr || (humanOnly && colony->owner != g_currentPlayer)) {
            continue;
        }
        colony->FinishShipBuild(-1);
        colony->FinishImprovementBuild(-1);
        colony->AdvanceShipConstruction();
    }
    InterfaceHooks().RefreshVisiblePlanetScreens();
}

// A copy of the selected ship for its owner beside it; without a ship (or with a starbase), an
// unowned selected planet is settled by the human player.
bool CopyShipOrSettle(classGalaxy& galaxy, classStarShip* ship, classPlanet* planet) {
    if (ship != nullptr && !ship->IsStarbase()) {
        if (ship->IsFleet() || ship->GetDesign() == nullptr) {
            return true;
        }
        if (classStarShip* copy = galaxy.NewShip(ship->GetDesign()->GetName().c_str(), ship->GetOwner(), nullptr)) {
            copy->bCommissioned = 1;
            PutShipOnMap(galaxy, *copy, ship->GetPosition());
        }
    } else if (planet != nullptr && planet->GetOwner() == -1) {
        galaxy.ColonizePlanet(planet, g_currentPlayer, kCheatColonyPopulation);
    }
    return true;
}

// Everything shown: the sensors reveal the whole map and the objects it hid come out, the rally
// points are drawn as the human player's, every living civilization has met every other, and the
// map view lifts its fog and shows what it keeps to the player's own.
void RevealEverything(classGalaxy& galaxy) {
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->GetSensorGrid().SetRevealAll(1);
        const auto across = static_cast<int32_t>(mapper->GetSectorsAcross());
        const auto down = static_cast<int32_t>(mapper->GetSectorsDown());
        if (across > 0 && down > 0) {
            mapper->RefreshSectorVisibility(0, 0, across - 1, down - 1);
        }
    }
    for (QVLinkedList* node = galaxy.rallyPointList; node != nullptr; node = node->GetNext()) {
        auto* point = static_cast<XRObject*>(node);
        if (point->IsDestroyed() != 0) {
            continue;
        }
        const int32_t owner = point->GetOwner();
        point->SetOwner(g_currentPlayer);
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, point);
        point->SetOwner(owner);
    }
    // Contact goes both ways, so each pair of living civilizations meets once.
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = galaxy.GetCivilization(slot);
        for (int32_t other = slot + 1; civ != nullptr && !civ->IsDead() && other < kMaxCivs; ++other) {
            const classCivilization* met = galaxy.GetCivilization(other);
            if (met != nullptr && !met->IsDead()) {
                civ->MakeFirstContact(other, -1, -1);
            }
        }
    }
    if (C3DWindow* view = GetGalaxyMapView()) {
        view->SetRevealAll(true);
    }
    // The minimap draws its unexplored sectors dark: it draws them anew.
    if (CGameScreen* screen = GetGameScreen(); screen != nullptr && screen->GetMiniMap() != nullptr) {
        screen->GetMiniMap()->SetDirty(1, 0);
    }
}

// The first ship of a slot in the galaxy's ship list; null without one.
classStarShip* FirstShipOf(const classGalaxy& galaxy, int32_t slot) {
    for (QVLinkedList* node = galaxy.shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->GetOwner() == slot) {
            return ship;
        }
    }
    return nullptr;
}

// Land grab: round after round each major civilization with a ship settles the unowned planet
// nearest its first ship, until the last of a round finds none.
void RunLandGrab(classGalaxy& galaxy) {
    int32_t lastOwner = -1;
    bool another = true;
    while (another) {
        another = false;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            const classCivilization* civ = galaxy.GetCivilization(slot);
            const classStarShip* ship = civ != nullptr && !civ->IsDead() ? FirstShipOf(galaxy, slot) : nullptr;
            if (ship == nullptr) {
                continue;
            }
            classPlanet* nearest = nullptr;
            int32_t best = 0;
            for (int32_t i = 0; i < galaxy.planetCount && i < kMaxPlanets; ++i) {
                classPlanet* planet = galaxy.planets[static_cast<size_t>(i)];
                if (planet == nullptr) {
                    continue;
                }
                lastOwner = planet->GetOwner();
                if (planet->GetQuality() < 1 || planet->GetOwner() != -1 || !planet->IsActive()) {
                    continue;
                }
                const int32_t distance = ship->GetDistanceTo(planet, 0);
                if (nearest == nullptr || distance < best) {
                    nearest = planet;
                    best = distance;
                }
            }
            another = nearest != nullptr;
            if (nearest != nullptr) {
                galaxy.ColonizePlanet(nearest, slot, kCheatLandGrabPopulation);
                nearest->BuildInitialImprovements(0);
                nearest->NotifyInfoChanged();
            }
        }
    }
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper != nullptr) {
        mapper->SetZocDirty(1);
    }
    if (CGameScreen* screen = GetGameScreen(); screen != nullptr && screen->GetMiniMap() != nullptr) {
        screen->GetMiniMap()->SetDirty(1, 0);
    }
    if (mapper != nullptr) {
        mapper->SetDistanceDirty(1, lastOwner);
    }
}

// The galaxy's anomalies placed anew on the tiles free of objects.
void PlaceAnomaliesAnew(classGalaxy& galaxy) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    mapper->RebuildOccupiedTiles(-1, 0, -1);
    galaxy.CreateAnomalies();
    mapper->ClearOccupiedTiles();
}

// Each major civilization without council votes gets a random number of them; the council meets.
void GiveCouncilVotes(classGalaxy& galaxy) {
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = galaxy.GetCivilization(slot);
        if (civ != nullptr && !civ->IsDead() && civ->accumulatedInfluence == 0) {
            civ->accumulatedInfluence = RuntimeRand() % kCheatVoteSpan + kCheatMinVotes;
        }
    }
    QueueDavudiVizuzid();
}

// Every random event of type 1, in list order, queued for the human player's capital.
void QueueEveryRandomEvent(classGalaxy& galaxy, classCivilization& human) {
    constexpr int32_t kPlanetEventType = 1;
    for (int32_t i = 0; i < galaxy.randomEventDefCount && i < kMaxRandomEventDefs; ++i) {
        const classRandomEvent* event = galaxy.randomEventDefs[static_cast<size_t>(i)];
        if (event != nullptr && event->eventType == kPlanetEventType) {
            TurnHooks().QueueRandomEventPopup(event, human.GetCapitalPlanet(1));
        }
    }
}

// The owner of the selected planet plants an agent on a random colony of the human player.
bool PlantSpyOnHuman(classGalaxy& galaxy, const classPlanet* planet, classCivilization* human) {
    classCivilization* owner = planet != nullptr ? galaxy.GetCivilization(planet->GetOwner()) : nullptr;
    if (owner == nullptr || human == nullptr || owner == human) {
        return true;
    }
    const classPlanet* target = human->GetRandomColonyPlanet();
    classColony* colony = target != nullptr ? galaxy.GetColonyByPlanetID(target->GetId()) : nullptr;
    if (target == nullptr) {
        return true;
    }
    owner->AddEspionageAgents(1, true);
    constexpr uint32_t kSurfaceSiteKind = 2;
    const auto [column, row] = owner->FindImprovementTileByBonus(colony, kSurfaceSiteKind, 0);
    owner->PlaceAgentOnColony(colony, column, row);
    return true;
}

// The major civilizations that know the human player and have not talked for a while trade a
// technology with it.
void TradeTechsWithHuman(classGalaxy& galaxy, classCivilization& human) {
    constexpr int32_t kWaitWithSuperAbility = 8, kWait = 2;
    const int32_t wait = human.GetSuperAbility() != 0 ? kWaitWithSuperAbility : kWait;
    const int32_t humanSlot = human.GetSlot();
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = galaxy.GetCivilization(slot);
        if (slot == humanSlot || civ == nullptr || civ->GetRelation(humanSlot) == 0) {
            continue;
        }
        if (galaxy.turn - civ->lastTalkTurn[static_cast<size_t>(humanSlot)] >= wait) {
            civ->TradeTechnologies(&human);
        }
    }
}

// Four ships of the Ossenian designs for the human player on free tiles of its capital's sector;
// answers whether any was made.
bool MakeOssenianShips(classGalaxy& galaxy, classCivilization* human) {
    classPlanet* home = human != nullptr ? human->GetCapitalPlanet(0) : nullptr;
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (home == nullptr || mapper == nullptr) {
        return false;
    }
    bool made = false;
    for (const char* design : {"Ossenian_Small", "Ossenian_Medium", "Ossenian_Large", "Ossenian_Huge"}) {
        classStarShip* ship = galaxy.NewShip(design, g_currentPlayer, home);
        if (ship == nullptr) {
            continue;
        }
        ship->SetActive(1);
        int32_t column = home->GetTileX(), row = home->GetTileY();
        mapper->GetRandomFreeTile(home->GetSectorKey(), column, row);
        ship->MoveToTile(column, row);
        ship->UpdateSector();
        ship->UpdateSensorCoverage(0);
        mapper->MarkTilesOccupied(column, row, 0);
        if (galaxy.IsCivsTurnPhase(ship->GetOwner())) {
            galaxy.QueueShipMove(ship);
        }
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
        made = true;
    }
    return made;
}

// The selected ship's figures, orders, targets and last battle, written to the debug log and shown
// in a message box. The model keeps no crew value for a ship, so the report has no crew line.
void ReportShip(classGalaxy& galaxy, classStarShip& ship) {
    const classCivilization* owner = galaxy.GetCivilization(ship.GetOwner());
    const classShipTypes* design = ship.GetDesign();
    std::string text;
    text += FormatText("Ship Name: %s\n", ship.GetName());
    text += FormatText("Ship Owner: %s\n", owner != nullptr ? owner->displayName.c_str() : "");
    text += FormatText("Ship HP: (%ld / %ld)\n", ship.nHitPoints, ship.CalcMaxHitPoints());
    text += FormatText("Moves Left: (%ld/%ld)\n", ship.nMovesLeft, ship.CalcTotalMoves());
    if (ship.HasOrders()) {
        text += FormatText("Turns until Destination: (%ld, %ld) %3.2f turns\n", ship.nDestTileX, ship.nDestTileY,
                           static_cast<double>(ship.TurnsToReach(ship.nDestTileX, ship.nDestTileY)));
    }
    text += FormatText("Attack: %ld\n", ship.GetAttack(-1));
    text += FormatText("Defense: %ld\n", ship.GetDefense(-1));
    text += FormatText("Full Attack: %ld\n", ship.nTotalAttackRating);
    text += FormatText("Full Defense: %ld\n", ship.nTotalDefenseRating);
    text += FormatText("Is In Fleet: %d\n", ship.IsInFleet() ? 1 : 0);
    text += FormatText("Is Fleet: %d\n", ship.IsFleet() ? 1 : 0);
    text += FormatText("Is Destroyed: %d\n", ship.IsDestroyed());
    text += FormatText("Promotion Level: %ld\n", ship.nLevel);
    text += FormatText("Experience: %ld\n", ship.nExperience);
    text += FormatText("Ship Goals (psgGoals): %ld\n", ship.nAIAssignment);
    text += FormatText("Damage Points: %ld\n", ship.nDamage);
    text += FormatText("Orig Dmg: %ld\n", ship.nBattleStartDamage);
    text += FormatText("Orig Max HP: %ld\n", ship.nBattleStartMaxHitPoints);
    text += FormatText("Ship Module Style: %ld\n", ship.nModuleStyle);
    text += FormatText("Ship Attack: %ld\n", design != nullptr ? static_cast<int32_t>(design->GetAttack(-1)) : 0);
    text += FormatText("Ship Defense: %ld\n", design != nullptr ? static_cast<int32_t>(design->GetDefense(-1)) : 0);
    text += FormatText("Is Still Moving: %ld\n", ship.bAnimated);
    text += FormatText("Is About To Attack: %ld\n", static_cast<int32_t>(ship.GetBattle()));
    text += FormatText("Range: %ld\n", ship.GetSensorRange());
    const std::pair<const char*, const XRObject*> targets[] = {
        {"Ship Destination: %s\n", ship.pTargetShip},         {"Anomaly Destination: %s\n", ship.pTargetAnomaly},
        {"Planet Destination: %s\n", ship.pTargetPlanet},     {"Rally Point Destination: %s\n", ship.pTargetRallyPoint},
        {"Resource Destination: %s\n", ship.pTargetResource},
    };
    for (const auto& [format, target] : targets) {
        if (target != nullptr) {
            text += FormatText(format, target->GetName());
        }
    }
    if (ship.GetBattleLogCount() > 0) {
        text += "Log of Last Battle\n";
        for (const BattleLogEntry& entry : ship.GetBattleLog()) {
            text += FormatText("%s attacks %s and causes %ld damage. Ship Killed: %ld\n",
                               entry.shooter != nullptr ? entry.shooter->GetName() : "",
                               entry.target != nullptr ? entry.target->GetName() : "", entry.damage,
                               static_cast<int32_t>(entry.targetDestroyed));
        }
    }
    DebugMessage("%s", text.c_str());
    QueueTitledMessageBox(nullptr, text.c_str(), "Ship Info", "");
}

// The main screen's agent button shows the human player's agents and espionage levels.
void RefreshAgentButton() {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->UpdateAgentButton();
    }
}

// The scene resources and cached textures in use, written to two files in the user's folder.
void DumpResourcesInUse() {
    const std::string folder = GameFolders().GetUserGameFolder();
    FlushGlobalResourceManager();
    OutputResourcesInUse((folder + "/ResourcesInUse.txt").c_str());
    DumpTextureCache((folder + "/TextureMapperTextures.txt").c_str());
}

// Completes the technologies of the human player's tree but the victory technology: those it does
// not have, or (every) all of them known or not but the entries excluded from the tree; then brings
// abilities and the zones of control up to date.
void CompleteTechs(classGalaxy& galaxy, classCivilization& human, bool every) {
    CTechTree* tree = human.GetTechTree();
    for (int32_t id = 0; tree != nullptr && id < galaxy.techCount; ++id) {
        const CTechTreeEntry* entry = tree->FindEntryByID(id, true);
        if (entry == nullptr || entry->internalName == "Technology Victory") {
            continue;
        }
        if (every ? entry->excluded == 0 : !human.HasTech(id)) {
            human.CompleteResearchOnTech(id, false, false, false);
        }
    }
    human.RecalcAllAbilities();
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->SetZocDirty(1);
        mapper->SetDistanceDirty(1, human.GetSlot());
    }
}

// Carries out one command; answers whether the galaxy's modified flag is set.
bool RunCheatCommand(classGalaxy& galaxy, uint32_t command) {
    classStarShip* ship = galaxy.selectedShip;
    XRObject* selected = galaxy.selectedPlanet;
    auto* planet = dynamic_cast<classPlanet*>(selected);
    classCivilization* human = galaxy.GetCivilization(g_currentPlayer);
    switch (command) {
    case kCheatMoney:
        if (human != nullptr) {
            human->AddMoney(kCheatMoneyAmount);
        }
        InterfaceHooks().RequestMainScreenStatusRefresh();
        return true;
    case kCheatResearch:
        if (human != nullptr && human->currentResearch >= 0) {
            human->CompleteResearchOnTech(human->currentResearch, true, false, false);
        }
        return true;
    case kCheatFlagOnly:
        return true;
    case kCheatMoveShip: {
        CSectorMapper* mapper = GetGlobalSectorMapper();
        Vec3 at;
        if (ship != nullptr && mapper != nullptr && MousePointOnMap(at) &&
            mapper->IsTileInMap(static_cast<int32_t>(mapper->WorldToTileX(static_cast<uint32_t>(at.x))),
                                static_cast<int32_t>(mapper->WorldToTileY(static_cast<uint32_t>(at.y))))) {
            ship->SetPosition(at);
            ship->SnapToTileCenter();
            ship->UpdateSector();
            ship->UpdateSensorCoverage(0);
        }
        return true;
    }
    case kCheatVeteranShip:
        if (ship != nullptr) {
            ship->nHitPointBonus += kCheatHitPointBonus;
            ship->nDamage = 0;
            ship->nHitPoints = ship->CalcMaxHitPoints();
            if ((ship->nAbilities & kShipAbilityAttack) != 0) {
                ship->nAttackBonus += kCheatAttackBonus;
            }
            ship->nDefenseBonus += kCheatDefenseBonus;
            ship->nSpeedBonus += kCheatSpeedBonus;
            ship->SetMovesLeft(ship->CalcTotalMoves());
        }
        return true;
    case kCheatDamageShip:
        if (ship != nullptr) {
            ship->nDamage += kCheatDamage;
            ship->nHitPoints -= kCheatDamage;
            AddRandomFrameDamage(*ship);
            MapViewHooks().RefreshShipDamage(ship);
        }
        return true;
    case kCheatBattleship:
        if (galaxy.FindShipType("Battleship", 1, 0) == nullptr) {
            DebugMessage("Battleship has been obsoleted. Cannot create Battleship using cheat key");
            return false;
        }
        return NewShipAtMouse(galaxy, "Battleship") != nullptr;
    case kCheatStarbase:
        if (classStarShip* constructor = NewShipAtMouse(galaxy, "Constructor")) {
            constructor->BuildStarbase(RuntimeRand() % kStarbaseKinds, nullptr, nullptr);
        }
        return true;
    case kCheatTerrorStar:
        if (galaxy.FindShipType("TerrorStar4", 1, 0) == nullptr) {
            DebugMessage("Terror star has been obsoleted. Cannot create Terror Star using cheat key");
            return false;
        }
        DebugMessage("CHEAT: Found Terror Star Ship Type. Creating Instance.");
        if (NewShipAtMouse(galaxy, "TerrorStar4") == nullptr) {
            DebugMessage("CHEAT WARNING: No Terror Star Made (pNewShip == NULL)");
            return false;
        }
        return true;
    case kCheatNewCivilization:
        galaxy.RunNewCivilizationEvent();
        return true;
    case kCheatAnomaly:
        if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
            int32_t column = 0, row = 0;
            mapper->RebuildOccupiedTiles(-1, 0, -1);
            mapper->GetRandomFreeTile(-1, column, row);
            mapper->ClearOccupiedTiles();
            galaxy.CreateAnomalyAt(column, row);
        }
        return true;
    case kCheatHealShip:
        if (ship != nullptr) {
            ship->SetMovesLeft(ship->CalcTotalMoves());
            ship->nDamage = 0;
            ship->nHitPoints = ship->CalcMaxHitPoints();
            MapViewHooks().RefreshShipDamage(ship);
        }
        return true;
    case kCheatAllTechs:
        if (human != nullptr) {
            CompleteTechs(galaxy, *human, false);
        }
        return true;
    case kCheatPlayAsOther: {
        const int32_t slot = SelectedForeignOwner(ship, selected);
        if (slot >= 0 && slot < kMaxCivs) {
            g_currentPlayer = slot;
        }
        if (classEditFieldWin* research = FindCreatedScreen("CResearchWnd")) {
            research->SetTintPending(1);
            research->ApplyTint();
        }
        return false;
    }
    case kCheatEspionage:
        for (int32_t slot = 0; human != nullptr && slot < kMaxCivs; ++slot) {
            const classCivilization* other = galaxy.GetCivilization(slot);
            if (slot != human->GetSlot() && (other == nullptr || other->name != "Pirates!")) {
                human->SetEspionageLevel(slot, kCheatEspionageLevel);
            }
        }
        RefreshAgentButton();
        return true;
    case kCheatAddAgent:
        if (selected != nullptr && selected->GetOwner() >= 0) {
            if (classCivilization* owner = galaxy.GetCivilization(selected->GetOwner())) {
                owner->AddEspionageAgents(1, true);
                RefreshAgentButton();
            }
        }
        return true;
    case kCheatTakeOver:
        if (ship != nullptr) {
            ship->SetToNewOwner(g_currentPlayer);
        } else if (planet != nullptr) {
            planet->ChangeOwner(g_currentPlayer, 0, 0, -1);
        }
        return true;
    case kCheatElection:
        QueueElectionWindow();
        return false;
    case kCheatCompleteTruckJob:
        if (ship != nullptr && ship->IsSpaceTruck() && ship->IsConstructing()) {
            ship->CompleteConstruction();
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
        }
        return false;
    case kCheatResourceDump:
        DumpResourcesInUse();
        return false;
    case kCheatDumpTurnLog:
        if (CTurnEventLog* log = galaxy.GetTurnEventLog()) {
            log->Dump(1);
        }
        return true;
    case kCheatMegaEvent:
        galaxy.RunMegaEvent(1);
        return false;
    case kCheatPlanetQuality:
        if (planet == nullptr) {
            return false;
        }
        planet->SetQuality(std::min(planet->GetQuality() + 1, kMaxPlanetQuality));
        return true;
    case kCheatQualityEverywhere:
        for (int32_t i = 0; i < galaxy.planetCount && i < kMaxPlanets; ++i) {
            classPlanet* each = galaxy.planets[static_cast<size_t>(i)];
            if (each != nullptr && each->IsDestroyed() == 0 && each->GetQuality() == 0) {
                each->SetQuality(RuntimeRand() % kRandomQualitySpan + kMinRandomQuality);
            }
        }
        return true;
    case kCheatSurrender: {
        const int32_t slot = SelectedForeignOwner(ship, selected);
        classCivilization* loser = slot >= 0 ? galaxy.GetCivilization(slot) : nullptr;
        if (loser != nullptr && loser->dead == 0) {
            loser->SurrenderTo(g_currentPlayer);
        }
        return true;
    }
    case kCheatToggleAiTest:
        ToggleAiTest();
        return true;
    case kCheatComputerOnly:
        g_computerTestGame = true;
        ToggleAiTest();
        return true;
    case kCheatRefreshShip:
        if (ship != nullptr) {
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
        }
        return false;
    case kCheatTrade:
        // The selected ship's owner (whoever it is), else the selected planet's.
        if (ship != nullptr) {
            QueueTrade(ship->GetOwner(), kTradeModeTribute);
        } else if (selected != nullptr) {
            QueueTrade(selected->GetOwner(), kTradeModeTribute);
        }
        return false;
    case kCheatCopyShip:
        return CopyShipOrSettle(galaxy, ship, planet);
    case kCheatReveal:
        RevealEverything(galaxy);
        return true;
    case kCheatFinishOwnBuilds:
    case kCheatFinishAllBuilds:
        FinishColonyBuilds(galaxy, command == kCheatFinishOwnBuilds);
        return true;
    case kCheatLandGrab:
        RunLandGrab(galaxy);
        return true;
    case kCheatPlaceAnomalies:
        PlaceAnomaliesAnew(galaxy);
        return true;
    case kCheatCouncilVotes:
        GiveCouncilVotes(galaxy);
        return false;
    case kCheatEveryTech:
        if (human != nullptr) {
            CompleteTechs(galaxy, *human, true);
        }
        return true;
    case kCheatRandomEvents:
        if (human != nullptr) {
            QueueEveryRandomEvent(galaxy, *human);
        }
        return false;
    case kCheatAgentPlacement:
        if (FindCreatedScreen("CPlaceAgentWnd") != nullptr) {
            OpenAgentPlacement(planet);
        }
        return false;
    case kCheatSpy:
        return PlantSpyOnHuman(galaxy, planet, human);
    case kCheatStealTech:
        if (planet != nullptr && human != nullptr) {
            human->StealTech(galaxy.GetCivilization(planet->GetOwner()));
        }
        return true;
    case kCheatTechTrade:
        if (human != nullptr) {
            TradeTechsWithHuman(galaxy, *human);
        }
        return false;
    case kCheatOssenianShips:
        return MakeOssenianShips(galaxy, human);
    case kCheatShipReport:
        if (ship != nullptr) {
            ReportShip(galaxy, *ship);
        }
        return false;
    case kCheatSaveCustomMap:
        AskSaveCustomMap();
        return false;
    case kCheatCameraTilt:
        if (C3DWindow* view = GetGalaxyMapView()) {
            view->TogglePitchLimits();
        }
        return false;
    case kCheatWin:
        galaxy.EndGame(kEndGameWon);
        return false;
    case kCheatLose:
        galaxy.EndGame(kEndGameLost);
        return false;
    default:
        // The other commands join as the screens and the map view they drive land.
        return false;
    }
}
} // namespace

int32_t CheatKeyHandler(MWin* /*window*/, int32_t command, intptr_t pressed) {
    // The call that binds the map to its window (command -1, the map as the last argument) is no
    // key: nothing to refuse or do, so binding the map with the main map hidden logs no warning.
    if (command == -1) {
        return 0;
    }
    if (CheatsRefused() || pressed != 1) {
        return 0;
    }
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return 0;
    }
    if (RunCheatCommand(*galaxy, static_cast<uint32_t>(command))) {
        galaxy->invalidDataLatch = 1;
    }
    return 0;
}
