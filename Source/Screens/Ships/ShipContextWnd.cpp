// The ship side panel: layout, refresh of own and alien ships, the construct button's variants
// and the order buttons.
#include "Screens/Ships/ShipContextWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/ShipTypes.h"
#include "Screens/Ships/ListedShip.h"
#include "Screens/Ships/ShipBuildCommand.h"
#include "Screens/Ships/ShipModelPreview.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/StrengthBreakdown.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/ShellModelHooks.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <functional>
#include <utility>

namespace {
// The text group of the captions this panel looks up with GameString; the units and the upgrade
// sentences come from "ShipStr" and "Common" instead.
const char* const kShipPanelTexts = "ShipContextWnd";
// The number under which the constructor registers CreateModelViewControl as a custom control
// type.
constexpr uint32_t kShipPanelModelViewType = 12348;

// Static captions set once the layout is loaded: control and key.
const char* const kShipPanelCaptions[][2] = {
    {"Ship_Details_Button", "Details"},      {"ShipContext_Construct", "Construct"},
    {"ShipContext_Sentry", "Sentry"},        {"ShipContext_Guard", "Guard"},
    {"ShipContext_Destroy", "Destroy"},      {"ShipContext_Upgrade", "Upgrade"},
    {"ShipContext_Level_Title", "Level"},    {"ShipContext_HP_Title", "HP"},
    {"ShipContext_Assign_Button", "Assign"}, {"ShipContext_Rename_Button", "Rename"},
};

// Null without a galaxy or for a negative slot, so an ownerless ship gives no civilization and
// callers must test the result.
classCivilization* ShipPanelCivilization(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && slot >= 0 ? galaxy->GetCivilization(slot) : nullptr;
}

bool IsOwnShip(const classStarShip& ship) {
    return ship.GetOwner() == g_currentPlayer;
}

// Either mark is enough. Route index 0 is a valid route; only a negative index means none.
bool IsTradeFreighter(const classStarShip& ship) {
    return ship.nTradeRouteIndex >= 0 || ship.bOnTradeRoute != 0;
}

int32_t ShipPanelGameOption(const char* key, int32_t fallback) {
    return GameFolders().Preferences().GetInt("GameOptions", key, fallback);
}
} // namespace

CShipContextWnd::CShipContextWnd(MWin* parent) : classEditFieldWin(parent) {
    // The type has to be registered before LoadPanelLayout runs, because the layout's model
    // control is created while the package loads.
    GetControlSet()->RegisterCustomType(kShipPanelModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    // The panel starts hidden, and SetShip fills it without showing it.
    Hide(1);
    SetName("ShipContextWnd");
}

// Loads the package once and ties its controls to their actions. The click tables and captions
// look controls up by name, so they come after LoadPackage.
void CShipContextWnd::LoadPanelLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the package is loaded, so a second call returns at once, even one made during the
    // load.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\ShipContextWnd.dxpack", "ShipContext_Window", {.fit = BackFit::AtOrigin});
    // A click on the name of an own ship renames it.
    m_textClicks.Resolve(*this, {{"ShipContext_Name_Title", [this] {
                                      // OnEvent dispatches text clicks without testing for a ship,
                                      // so this handler has to test m_ship itself. The button
                                      // handlers below need no such test.
                                      if (m_ship != nullptr && IsOwnShip(*m_ship)) {
                                          AskNameShip(m_ship);
                                      }
                                  }}});
    // The buttons act on a ship still listed; only the details are open for another's ship.
    const auto order = [this](std::function<void(classStarShip&)> give) {
        // Wraps an order so that it does nothing on another player's ship. It dereferences m_ship
        // unchecked and relies on OnEvent, which dispatches button clicks only after dropping an
        // unlisted ship and testing for null.
        return [this, give = std::move(give)] {
            if (IsOwnShip(*m_ship)) {
                give(*m_ship);
            }
        };
    };
    m_clicks.Resolve(*this,
                     {{"Ship_Details_Button",
                       [this] {
                           // Not wrapped in the order helper, since it also works on ships of
                           // others: an own ship or anyone's starbase opens the details popup, any
                           // other foreign ship gets the report.
                           if (IsOwnShip(*m_ship) || m_ship->GetStarbase() != nullptr) {
                               QueueShipDetailsPopup(m_ship);
                           } else {
                               ShowShipReport(m_ship, 0);
                           }
                       }},
                      {"ShipContext_Construct", order([this](classStarShip& ship) { OnConstruct(ship); })},
                      {"ShipContext_Sentry", order([this](classStarShip& ship) {
                           // Each click flips the state, and the refresh then brings the caption
                           // in line with it.
                           ship.SetSentry(ship.bSentry == 0);
                           Refresh();
                       })},
                      {"ShipContext_Guard", order([this](classStarShip& ship) {
                           ship.SetGuard(ship.bGuard == 0);
                           Refresh();
                       })},
                      {"ShipContext_Destroy", order([](classStarShip& ship) { AskDecommissionShip(&ship); })},
                      {"ShipContext_Assign_Button", order([](classStarShip& ship) { QueueRallyPointWindow(&ship); })},
                      {"ShipContext_Upgrade", order([](classStarShip& ship) { OpenShipUpgradeFor(&ship); })},
                      {"ShipContext_Rename_Button", order([](classStarShip& ship) { AskNameShip(&ship); })}});
    // The cast gives null when the control is missing or of another type; every later use of
    // m_modelView has to allow for that. The control is shown below whatever its type.
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("ShipContext_Ship_Model")));
    if (MWin* model = GetField(GetObjId("ShipContext_Ship_Model"))) {
        model->Show();
    }
    if (m_modelView != nullptr) {
        m_modelView->SetupCamera();
        m_modelView->SetRotationSpeed(0.0f);
    }
    // Disabled until RefreshConstructButton has looked at a ship's tile and decided what the
    // button offers.
    SetFieldDisabled(GetObjId("ShipContext_Construct"), 1, 1);
    // These are starting texts. The construct, sentry, guard and level captions are replaced
    // during Refresh, depending on the ship shown.
    for (const auto& [control, key] : kShipPanelCaptions) {
        SetFieldText(GetObjId(control), GameString(kShipPanelTexts, key));
    }
    SetFieldToolTip(GetObjId("Ship_Details_Button"), GameString(kShipPanelTexts, "InfoTooltip"));
}

// Safe to call repeatedly: a created window answers 1 at once. The layout is loaded before the
// base class creates the window.
int32_t CShipContextWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    LoadPanelLayout();
    return classEditFieldWin::Create();
}

// Works only while a tint is pending, and creates the window first if needed. The pending mark is
// cleared even when the player has no civilization yet, so the tint is not tried again until it is
// marked anew.
void CShipContextWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (IsCreated() == 0) {
        Create();
    }
    if (classCivilization* civ = ShipPanelCivilization(g_currentPlayer)) {
        // An interface colour of 0 counts as unset, and the general interface colour is used in
        // its place.
        SetTint(civ->Race().interfaceColor != 0 ? civ->Race().interfaceColor : GetInterfaceColor());
    }
    SetTintPending(0);
}

// Takes the ship to show, or null for none. The panel keeps a plain pointer and does not own the
// ship; the id stored beside it lets later calls tell whether the pointer still means the same
// ship.
void CShipContextWnd::SetShip(classStarShip* ship, bool /*force*/) {
    // Worked out before the members are overwritten. The id is compared too, since a new ship may
    // lie at the address of a deleted one. The old pointer is only compared, never followed.
    const bool sameShip = ship != nullptr && ship == m_ship && ship->GetId() == m_shipId;
    m_ship = ship;
    m_shipId = ship != nullptr ? ship->GetId() : -1;
    if (ship == nullptr) {
        return;
    }
    if (IsCreated() == 0) {
        Create();
    }
    // The ship's model in its owner's style (a fleet shows its first member's); made once per
    // ship shown, not at every refresh.
    const classShipTypes* design = ship->GetDesign();
    // A fleet without members leaves the design null, and that null is handed on to
    // ShowDesignModel.
    if (ship->IsFleet()) {
        classStarShip* first = static_cast<CFleet*>(ship)->GetFirstMember();
        design = first != nullptr ? first->GetDesign() : nullptr;
    }
    if (!sameShip) {
        ShowDesignModel(m_modelView, design, ship->GetOwner());
    }
    // A hidden panel is not refreshed here, so its controls keep their old contents until the next
    // Refresh.
    if (IsHiddenInTree() == 0) {
        Refresh();
    }
}

// Compares addresses only and never follows m_ship, so it can be asked while the pointer is stale.
// Null is never shown.
bool CShipContextWnd::IsShowing(const XRObject* object) const {
    return object != nullptr && object == m_ship;
}

// The listing test must come first: it stops the evaluation before a stale m_ship is dereferenced
// by the other two.
bool CShipContextWnd::HasLiveShip() const {
    return IsListedShip(m_ship, m_shipId) && m_ship->IsDestroyed() == 0 && m_ship->IsActive() != 0;
}

// Has to run before m_ship is used in any call that comes from outside, because the ship may have
// gone since SetShip. Only the pointer is cleared; m_shipId keeps the last id.
void CShipContextWnd::ForgetUnlistedShip() {
    if (m_ship != nullptr && !IsListedShip(m_ship, m_shipId)) {
        m_ship = nullptr;
    }
}

// The bar's fill in percent, 0 to 100, from total experience against the next level's threshold.
// With a threshold of 200, 50 experience gives 25. It does not start from zero at each level.
uint32_t CShipContextWnd::LevelProgress(const classStarShip& ship) {
    const int32_t level = ship.nLevel;
    const auto next = static_cast<uint32_t>(ship.GetLevelThreshold(level + 1));
    // A threshold of 0 gives an empty bar and keeps the division below from dividing by zero; the
    // second threshold is tested for the same reason.
    if (next == 0) {
        return 0;
    }
    const auto experience = static_cast<uint32_t>(ship.nExperience);
    // At the threshold itself the bar measures against the level after the next.
    const uint32_t need = experience == next ? static_cast<uint32_t>(ship.GetLevelThreshold(level + 2)) : next;
    if (need == 0) {
        return 0;
    }
    // Multiplied in 64 bits, since 50,000,000 experience times 100 would already overflow 32.
    // Experience beyond the threshold, such as 150 of 100, is capped at 100.
    const uint64_t progress = static_cast<uint64_t>(experience) * 100u / need;
    return progress > 100u ? 100u : static_cast<uint32_t>(progress);
}

// The last argument picks the side: true writes the attack figures, false in ShowDefenseBreakdown
// the defence figures. Both read the ship's strength afresh.
void CShipContextWnd::ShowAttackBreakdown() {
    if (m_ship != nullptr) {
        ShowStrengthFigures(*this, "ShipContext_", ReadStrength(*m_ship), true);
    }
}

void CShipContextWnd::ShowDefenseBreakdown() {
    if (m_ship != nullptr) {
        ShowStrengthFigures(*this, "ShipContext_", ReadStrength(*m_ship), false);
    }
}

// Chooses the button's caption and state from what lies on the ship's tile and whether the ship is
// a space truck. The cases mirror RunShipBuildCommand, which acts on the click, so a change to one
// must be matched in the other.
void CShipContextWnd::RefreshConstructButton(classStarShip& ship) {
    const uint32_t construct = GetObjId("ShipContext_Construct");
    CSectorMapper* mapper = ship.GetSectorMapper();
    auto* field = mapper != nullptr
                      ? static_cast<CAsteroidField*>(mapper->GetAsteroidFieldInTile(ship.GetTileX(), ship.GetTileY()))
                      : nullptr;
    auto* base =
        mapper != nullptr
            ? static_cast<CAsteroidFieldMiningBase*>(mapper->GetMiningBaseInTile(ship.GetTileX(), ship.GetTileY()))
            : nullptr;
    classGalaxy* galaxy = GetGalaxy();
    const auto set = [&](bool enabled, const char* key) {
        SetFieldDisabled(construct, enabled ? 0 : 1, 1);
        SetFieldText(construct, GameString(kShipPanelTexts, key));
    };
    // The caption names what a click will do, so a truck already improving by itself offers to
    // stop.
    const char* improveKey = ship.bAutoImprove != 0 ? "StopAutoImprove" : "AutoImprove";
    // On an empty tile a truck offers automatic improvement and a survey ship its own automatic
    // mode; any other ship offers Construct, enabled only if it can found a starbase.
    if (field == nullptr && base == nullptr) {
        if (ship.IsSpaceTruck()) {
            set(true, improveKey);
        } else if (ship.HasAbility(kShipAbilitySurvey) != 0) {
            set(true, ship.bAutoSurvey != 0 || ship.bSurveyExhausted != 0 ? "StopAutoImprove" : "AutoImprove");
        } else {
            set(ship.CanConstructStarbase(), "Construct");
        }
        return;
    }
    // From here on a field or a base is present, so wherever field is null, base is not and may be
    // dereferenced. A truck at work is tested first because the command also cancels before it
    // considers the tile. The last two cases are ships other than trucks, which can do nothing
    // here and get a disabled button.
    if (ship.IsSpaceTruck() && ship.IsConstructing()) {
        set(true, "CancelImprovement");
    } else if (field != nullptr && ship.IsSpaceTruck()) {
        set(galaxy == nullptr || galaxy->IsAsteroidFieldTargeted(field->GetId()) == 0, "BuildMiningBase");
    } else if (field == nullptr && ship.IsSpaceTruck() && base->CanUpgrade(0) != 0) {
        // The improvement is offered only on a base of the ship's owner that has a next module and
        // whose field is not already targeted. A truck on a base that cannot be upgraded falls
        // through to automatic improvement.
        const bool targeted = galaxy != nullptr && galaxy->IsAsteroidFieldTargeted(base->GetAsteroidFieldId()) != 0;
        set(base->GetOwner() == ship.GetOwner() && base->GetNextModule() != nullptr && !targeted, "ImproveMiningBase");
    } else if (field == nullptr && ship.IsSpaceTruck()) {
        set(true, improveKey);
    } else if (field != nullptr) {
        set(false, "BuildMiningBase");
    } else {
        set(false, "ImproveMiningBase");
    }
}

// Sets the order buttons of an own ship. It also undoes what Refresh did for a foreign ship shown
// before, so each button is enabled and unhidden explicitly.
void CShipContextWnd::RefreshOwnButtons(classStarShip& ship) {
    const bool starbase = ship.GetStarbase() != nullptr;
    SetFieldDisabled(GetObjId("ShipContext_Destroy"), 0, 1);
    // No upgrade is offered while one is running, for a freighter on a trade route, or for a
    // starbase.
    const bool upgradeBlocked = ship.nUpgradeTurns > 0 || IsTradeFreighter(ship) || starbase;
    SetFieldDisabled(GetObjId("ShipContext_Upgrade"), upgradeBlocked ? 1 : 0, 1);
    RefreshConstructButton(ship);
    const uint32_t sentry = GetObjId("ShipContext_Sentry");
    const uint32_t guard = GetObjId("ShipContext_Guard");
    if (starbase) {
        SetFieldDisabled(sentry, 1, 1);
        SetFieldDisabled(guard, 1, 1);
        SetFieldText(sentry, GameString(kShipPanelTexts, "Sentry"));
        SetFieldText(guard, GameString(kShipPanelTexts, "Guard"));
    } else {
        // With this option on, the captions stay "Sentry" and "Guard" even while the order stands;
        // otherwise they change to "UnSentry" and "UnGuard".
        const bool cancelOnClick = ShipPanelGameOption("CancelDestinationOnClick", 0) != 0;
        SetFieldDisabled(sentry, 0, 1);
        SetFieldDisabled(guard, 0, 1);
        SetFieldText(sentry, GameString(kShipPanelTexts, ship.bSentry != 0 && !cancelOnClick ? "UnSentry" : "Sentry"));
        SetFieldText(guard, GameString(kShipPanelTexts, ship.bGuard != 0 && !cancelOnClick ? "UnGuard" : "Guard"));
    }
    RefreshDestination(ship);
    for (const char* name :
         {"ShipContext_Construct", "ShipContext_Sentry", "ShipContext_Guard", "ShipContext_Destroy"}) {
        SetFieldHidden(GetObjId(name), 0, 0);
    }
    SetFieldDisabled(GetObjId("ShipContext_Assign_Button"), 0, 1);
    // A starbase gets no rally target, so the button is hidden for it although it was just
    // enabled.
    SetFieldHidden(GetObjId("ShipContext_Assign_Button"), starbase ? 1 : 0, 0);
}

void CShipContextWnd::RefreshLevel(classStarShip& ship) {
    const uint32_t title = GetObjId("ShipContext_Level_Title");
    const uint32_t bar = GetObjId("ShipContext_Level_Status");
    // Troop ships and colony ships show their cargo in place of the level, such as "5 Troops".
    // Troops win if a ship could do both.
    const char* cargoKey = ship.HasAbility(kShipAbilityTroops) != 0 ? "Troops"
                           : ship.CanColonize()                     ? "Colonists"
                                                                    : nullptr;
    if (cargoKey != nullptr) {
        SetFieldText(title, FormatText("%ld %s", ship.nCargo, GameString(kShipPanelTexts, cargoKey)).c_str());
        // The bar has no meaning for cargo: it is emptied and disabled. The level branch below
        // enables it again for the next ship.
        SetFieldValue(bar, 0, 100);
        SetFieldDisabled(bar, 1, 1);
        return;
    }
    SetFieldDisabled(bar, 0, 1);
    SetFieldText(title, FormatText("%s %ld", GameString(kShipPanelTexts, "Level"), ship.nLevel).c_str());
    SetFieldValue(bar, static_cast<int32_t>(LevelProgress(ship)), 100);
}

void CShipContextWnd::RefreshHitPoints(classStarShip& ship) {
    const int32_t current = ship.UpdateHitPoints();
    SetFieldText(GetObjId("ShipContext_HP_Value"), FormatText("%ld/%ld", current, ship.CalcMaxHitPoints()).c_str());
}

// Writes the description in one of two forms: class, moves, sensors and range for a ship in
// service, or a sentence about the upgrade while one is running. If the upgrade's design is not
// found, the text is empty.
void CShipContextWnd::RefreshTextBlock(classStarShip& ship) {
    classCivilization* owner = ShipPanelCivilization(ship.GetOwner());
    const std::string ownerName = owner != nullptr ? owner->Race().name : std::string();
    const classShipTypes* design = ship.GetDesign();
    const std::string designName = design != nullptr ? design->displayName : std::string();
    std::string text;
    if (ship.nUpgradeTurns <= 0) {
        // The range is divided by 15 for display with one decimal, so 30 shows as 2.0 and 40 as
        // 2.7.
        const auto range = static_cast<float>(static_cast<uint32_t>(ship.GetRange()));
        text = FormatText("%s\n%s %s\n\n%s %ld / %ld\n%s %ld %s\n%s %2.1f %s", ownerName.c_str(),
                          GameString(kShipPanelTexts, "Class"), designName.c_str(),
                          GameString(kShipPanelTexts, "MovesLeft"), ship.nMovesLeft, ship.nTotalMoves,
                          GameString(kShipPanelTexts, "SensorRange"), ship.GetSensorRange(),
                          GameString("ShipStr", "SensorUnit"), GameString(kShipPanelTexts, "Range"),
                          static_cast<double>(range) / 15.0, GameString("ShipStr", "RangeUnit"));
        // A trade-route freighter tells what its route earns.
        const classTradeRoute* route =
            owner != nullptr && IsTradeFreighter(ship) ? owner->FindTradeRouteByFreighter(&ship) : nullptr;
        // A freighter marked as trading may have no route found for it, and then the line is left
        // out. A loss is shown as 0.
        if (route != nullptr) {
            text += FormatText("\n%s %lu %s", GameString(kShipPanelTexts, "TradeValue"),
                               static_cast<uint32_t>(route->lastIncome < 0 ? 0 : route->lastIncome),
                               GameString("Common", "BCPerTurn"));
        }
    } else {
        classGalaxy* galaxy = GetGalaxy();
        const classShipTypes* target =
            galaxy != nullptr ? galaxy->FindShipTypeById(ship.nUpgradeTypeID, true) : nullptr;
        if (target != nullptr) {
            // The last turn has a sentence of its own without a number; otherwise the turns left
            // are filled in.
            text = ownerName + "\n" +
                   (ship.nUpgradeTurns == 1 ? FormatText(GameString("ShipStr", "UpgradeParaNextWeekRaw"),
                                                         designName.c_str(), target->displayName.c_str())
                                            : FormatText(GameString("ShipStr", "UpgradeParaRaw"), designName.c_str(),
                                                         target->displayName.c_str(), ship.nUpgradeTurns));
        }
    }
    SetFieldFormattedText(GetObjId("ShipContext_FText"), text.c_str());
}

// A starbase gets an empty text, which also clears the destination of the ship shown before. A
// ship without orders shows "NoDestination".
void CShipContextWnd::RefreshDestination(classStarShip& ship) {
    std::string destination;
    if (ship.GetStarbase() == nullptr) {
        if (ship.HasOrders()) {
            ship.DescribeDestination(destination, false);
        } else {
            destination = GameString(kShipPanelTexts, "NoDestination");
        }
    }
    SetFieldText(GetObjId("ShipContext_Dest_Value"), destination.c_str());
}

// Rebuilds the whole panel from the ship's present state. Without a ship the controls keep their
// last texts, and only the assign button is disabled.
void CShipContextWnd::Refresh() {
    if (IsCreated() == 0) {
        ApplyTint();
    }
    ForgetUnlistedShip();
    if (m_ship != nullptr) {
        classStarShip& ship = *m_ship;
        m_shownName = ship.GetName();
        SetFieldText(GetObjId("ShipContext_Name_Title"), m_shownName.c_str());
        classCivilization* owner = ShipPanelCivilization(ship.GetOwner());
        SetPictureFrame(GetObjId("ShipContext_Logo_Image"), owner != nullptr ? owner->Race().logo.c_str() : "");
        if (IsOwnShip(ship)) {
            RefreshOwnButtons(ship);
        } else {
            // Another player's ship takes no orders: its buttons are disabled, four of them hidden
            // as well, and its destination is given as unknown.
            for (const char* name : {"ShipContext_Upgrade", "ShipContext_Construct", "ShipContext_Sentry",
                                     "ShipContext_Guard", "ShipContext_Destroy", "ShipContext_Assign_Button"}) {
                SetFieldDisabled(GetObjId(name), 1, 1);
            }
            SetFieldText(GetObjId("ShipContext_Dest_Value"), GameString(kShipPanelTexts, "DestinationUnknown"));
            for (const char* name :
                 {"ShipContext_Construct", "ShipContext_Sentry", "ShipContext_Guard", "ShipContext_Destroy"}) {
                SetFieldHidden(GetObjId(name), 1, 0);
            }
            SetFieldHidden(GetObjId("ShipContext_Assign_Button"), ship.GetStarbase() != nullptr ? 1 : 0, 0);
        }
        RefreshLevel(ship);
        RefreshHitPoints(ship);
        ShowAttackBreakdown();
        ShowDefenseBreakdown();
        RefreshTextBlock(ship);
    }
    // Settles the assign button last for all cases, including no ship at all, which the branches
    // above do not reach.
    SetFieldDisabled(GetObjId("ShipContext_Assign_Button"), m_ship != nullptr && IsOwnShip(*m_ship) ? 0 : 1, 1);
    classEditFieldWin::Refresh();
}

// A light refresh for a ship on the move: hit points, description and destination only, leaving
// buttons, level and strength alone. The upgrade text does not mention moves, so it is not
// rewritten.
void CShipContextWnd::RefreshMovement() {
    ForgetUnlistedShip();
    if (m_ship == nullptr) {
        return;
    }
    RefreshHitPoints(*m_ship);
    if (m_ship->nUpgradeTurns <= 0) {
        RefreshTextBlock(*m_ship);
    }
    RefreshDestination(*m_ship);
}

// Passes true so that a truck at work cancels its job. Cancelling changes several controls and
// needs a full Refresh, flipping automatic improvement only the caption; other outcomes change
// nothing here.
void CShipContextWnd::OnConstruct(classStarShip& ship) {
    // The construct table's clicks are the ones the ship details screen's Build button runs.
    switch (RunShipBuildCommand(ship, true)) {
    case ShipBuildOutcome::ConstructionCancelled:
        Refresh();
        break;
    case ShipBuildOutcome::AutoImproveFlipped:
        SetFieldText(GetObjId("ShipContext_Construct"),
                     GameString(kShipPanelTexts, ship.bAutoImprove != 0 ? "StopAutoImprove" : "AutoImprove"));
        InterfaceHooks().RefreshMainScreenContext();
        break;
    default:
        break;
    }
}

int32_t CShipContextWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    // The upper 16 bits of the code hold the event's kind, so 0x00030005 is kind 3. The click
    // tables are given the whole code.
    const uint32_t kind = code >> 16;
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind == wevent::StaticClicked) {
        // The name's click handler follows m_ship, so a ship no longer listed has to be dropped
        // first.
        ForgetUnlistedShip();
        m_textClicks.Dispatch(code);
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
    ForgetUnlistedShip();
    // This test is what lets the button handlers use m_ship unchecked. The click still counts as
    // handled and does not reach the base class.
    if (m_ship == nullptr) {
        return 1;
    }
    m_clicks.Dispatch(code);
    return 1;
}
