// The fleet manager: the two lists, the moves between them, the overview with its strength
// breakdown and logistics, and the fleet's orders and commands.
#include "Screens/Ships/FleetManagerWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Screens/Ships/FleetManagerEntryWnd.h"
#include "Screens/Ships/PlayerTint.h"
#include "Screens/Ships/ShipBuildCommand.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/StrengthBreakdown.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/MessageData.h"
#include "Shell/PlayerTint.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellModelHooks.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <cmath>

namespace {
// Lets the player move ships between the managed fleet and the other ships on its map tile, and
// give the fleet orders. SetFleet stores the fleet, and Refresh then fills both lists and selects
// their first rows. Selection comes back through OnEvent, which fills the side panels and sets the
// chosen member that the upgrade command uses. AddShip and RemoveShip change the fleet first, then
// patch the lists and redraw the summary. Fleets left with one ship or none are disbanded on the
// way out, after which the stored fleet pointer is null.
const char* const kFleetTexts = "FleetManagerWnd";
// The needed-logistics bar over the limit.
constexpr uint32_t kOverLimitColor = 0xFFFF0000u;

// The six figures in display order: layout class name, title key, attack (true) or defence, class.
struct FleetFigure {
    // Spliced into control names: "Beam" leads to FleetMan_All_Beam_Value and
    // FleetMan_All_Beam_Image, so it must match the layout's spelling.
    const char* name;
    const char* title;
    bool attack;
    // Also the index into the three-element assistance sums, so it must stay within 0 to 2. An
    // attack and a defence figure share each number, such as Beam and Shield at 1.
    int32_t combatClass;
};
const FleetFigure kFleetFigures[] = {{"Beam", "BeamTitle", true, 1},       {"Shield", "ShieldTitle", false, 1},
                                     {"Mass", "MassTitle", true, 0},       {"Armor", "ArmorTitle", false, 0},
                                     {"Missile", "MissileTitle", true, 2}, {"Point", "PointTitle", false, 2}};

// LoadManagerLayout writes these captions once. Texts that depend on the fleet, such as the build
// button's, are overwritten later.
const char* const kFleetCaptions[][3] = {
    // control, section, key
    {"FleetMan_Title", kFleetTexts, "FleetManagerTitle"},
    {"FleetMan_Stacked_Title", kFleetTexts, "StackedShips"},
    {"FleetMan_Fleet_Title", kFleetTexts, "FleetDetails"},
    {"FleetMan_All_Title", kFleetTexts, "OverallFleetStats"},
    {"FleetMan_Details_Button", kFleetTexts, "Details"},
    {"FleetMan_Fleet_Context_Details_Button", kFleetTexts, "Details"},
    {"FleetMan_Cancel_Button", kFleetTexts, "Done"},
    {"FleetMan_Add_Button", kFleetTexts, "AddBtn"},
    {"FleetMan_Remove_Button", kFleetTexts, "RemoveBtn"},
    {"FleetMan_Destination_Title", kFleetTexts, "Destination"},
    {"FleetMan_All_Sweep_Button", "ShipDetailsWnd", "SweepBtn"},
    {"FleetMan_All_Retreat_Button", "ShipDetailsWnd", "RetreatBtn"},
    {"FleetMan_All_Rally_Button", "ShipDetailsWnd", "RallyBtn"},
    {"FleetMan_All_Guard_Button", "ShipDetailsWnd", "GuardBtn"},
    {"FleetMan_All_Sentry_Button", "ShipDetailsWnd", "SentryBtn"},
    {"FleetMan_All_Survey_Button", "ShipDetailsWnd", "SurveyBtn"},
    {"FleetMan_All_Attack_Button", "ShipDetailsWnd", "AttackBtn"},
    {"FleetMan_All_Build_Button", "ShipDetailsWnd", "ConstructBtn"},
    {"FleetMan_All_Upgrade_Button", "ShipDetailsWnd", "UpgradeBtn"},
    {"FleetMan_Intel_Button", "ShipDetailsWnd", "IntelBtn"},
    {"FleetMan_All_Disband_Button", "ShipDetailsWnd", "DisbandBtn"},
};

// A null ship or one without a known owner gives a limit of 0, so callers need no check of their
// own.
int32_t FleetLogisticsLimit(const classStarShip* ship) {
    const classCivilization* owner = ship != nullptr ? GameView::Civ(ship->GetOwner()) : nullptr;
    return owner != nullptr ? owner->GetAbilityBonus(kAbilityLogistics) : 0;
}

// The living fleet of the galaxy with the fleet id, or null (-1: none).
CFleet* FindLivingFleetById(int32_t fleetId) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (fleetId < 0 || galaxy == nullptr) {
        return nullptr;
    }
    for (classStarShip* s = galaxy->GetFirstShip(); s != nullptr; s = static_cast<classStarShip*>(s->GetNext())) {
        // The walk skips destroyed ships, so a fleet that was dissolved a moment ago is not handed
        // back just because it is still linked in the galaxy's list.
        if (s->IsFleet() && s->IsDestroyed() == 0 && s->GetFleetID() == fleetId) {
            return static_cast<CFleet*>(s);
        }
    }
    return nullptr;
}

// The cast yields null for a null object or one that is not a ship, so both are simply refused. A
// true result is what makes the static cast to CFleet in SetFleet valid.
bool IsLiveFleetObject(XRObject* object) {
    auto* ship = dynamic_cast<classStarShip*>(object);
    return ship != nullptr && ship->IsFleet() && ship->IsDestroyed() == 0;
}
} // namespace

CFleetManagerWnd::CFleetManagerWnd(MWin* parent) : classEditFieldWin(parent) {
    Hide(1);
    SetName("FleetManagerWnd");
}

CFleetManagerWnd::~CFleetManagerWnd() = default;

// Called from both Create and Refresh, because either may come first; the flag makes later calls
// return at once.
void CFleetManagerWnd::LoadManagerLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\FleetManagerWnd.dxpack", "FleetMan_Back", {.fit = BackFit::AtBack});
    for (const auto& [control, section, key] : kFleetCaptions) {
        SetFieldText(GetObjId(control), GameString(section, key));
    }
    SetFieldToolTip(GetObjId("FleetMan_Add_Button"), GameString(kFleetTexts, "AddShipToFleet"));
    SetFieldToolTip(GetObjId("FleetMan_Remove_Button"), GameString(kFleetTexts, "RemoveShipFromFleet"));
    // The lists stay null if the layout has no such control or it is of another type, which is why
    // the code that uses them checks for null.
    m_stackedList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("FleetMan_Stacked_List_Back")));
    m_memberList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("FleetMan_Fleet_List_Back")));
}

int32_t CFleetManagerWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    // The controls have to exist before the base class creates the window.
    LoadManagerLayout();
    return classEditFieldWin::Create();
}

void CFleetManagerWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

// Anything but a living fleet is stored as null, which the other methods treat as no fleet. The
// chosen member is dropped because it belonged to the previous fleet. Nothing is redrawn here, so
// Refresh has to follow.
void CFleetManagerWnd::SetFleet(XRObject* object) {
    m_fleet = IsLiveFleetObject(object) ? static_cast<CFleet*>(object) : nullptr;
    m_selectedMember = nullptr;
}

// The order matters: the lists are filled and both side panels emptied before UpdateFleetButtons
// selects the first rows, since that selection fills the panels again. Emptying them last would
// wipe out what the selection had just shown.
void CFleetManagerWnd::Refresh() {
    LoadManagerLayout();
    FillStackedList();
    FillFleetList();
    ShowFleetSummary();
    ShowStackedShip(nullptr);
    ShowFleetShip(nullptr);
    UpdateFleetButtons();
}

// The layout cache must be the one kept for this list, and it must outlive the call because the
// next row reuses it. The new row is handed to the list and is not deleted here.
void CFleetManagerWnd::AppendRow(CCustomListBox* list, std::vector<EditFieldDef>* layout, classStarShip* ship) {
    if (list == nullptr) {
        return;
    }
    auto* row = new CFleetManagerEntryWnd(list, layout);
    row->SetShip(ship);
    list->AppendEntry(row, 0, 1);
}

// Lists what could be added: loose ships on the fleet's tile and the members of other fleets
// there. Without a fleet or a sector mapper the list is left empty.
void CFleetManagerWnd::FillStackedList() {
    if (m_stackedList == nullptr) {
        return;
    }
    m_stackedList->RemoveAllEntries();
    CSectorMapper* mapper = m_fleet != nullptr ? m_fleet->GetSectorMapper() : nullptr;
    if (mapper == nullptr) {
        return;
    }
    const Vec3& position = m_fleet->GetPosition();
    // The fleet's world position is turned into tile coordinates, so ships count as stacked when
    // they share the tile, not the exact position.
    const auto column = static_cast<int32_t>(mapper->WorldToTileX(static_cast<uint32_t>(position.x)));
    const auto row = static_cast<int32_t>(mapper->WorldToTileY(static_cast<uint32_t>(position.y)));
    std::vector<classStarShip*> onTile;
    mapper->GetShipsInTile(column, row, onTile, g_currentPlayer, 1);
    for (classStarShip* ship : onTile) {
        // Ships attached to a starbase are not offered, and neither is the managed fleet itself.
        if (ship->GetStarbase() != nullptr || ship == m_fleet) {
            continue;
        }
        if (ship->IsFleet()) {
            // A foreign fleet is opened up into one row per member, so ships can be taken from it
            // singly: a fleet of three gives three rows and none for the fleet. The id check keeps
            // the managed fleet's own members out of this list.
            if (ship->GetFleetID() != m_fleet->GetFleetID()) {
                for (classStarShip* member : static_cast<CFleet*>(ship)->GetMembers()) {
                    AppendRow(m_stackedList, &m_stackedLayout, member);
                }
            }
            continue;
        }
        AppendRow(m_stackedList, &m_stackedLayout, ship);
    }
}

void CFleetManagerWnd::FillFleetList() {
    if (m_memberList == nullptr) {
        return;
    }
    m_memberList->RemoveAllEntries();
    if (m_fleet == nullptr) {
        return;
    }
    for (classStarShip* member : m_fleet->GetMembers()) {
        AppendRow(m_memberList, &m_memberLayout, member);
    }
}

// Writes the middle panel from the fleet's current values. It has to run again after each change
// of membership, as AddShip and RemoveShip do, because logistics and all six strengths depend on
// the members.
void CFleetManagerWnd::ShowFleetSummary() {
    if (m_fleet == nullptr) {
        SetFieldText(GetObjId("FleetMan_All_Name_Title"), GameString(kFleetTexts, "NoShipSelected"));
        SetFieldText(GetObjId("FleetMan_All_Stats_Title"), "");
        SetFieldText(GetObjId("FleetMan_All_Stats_Value"), "");
        for (const FleetFigure& figure : kFleetFigures) {
            SetFieldText(GetObjId(FormatText("FleetMan_All_%s_Value", figure.name).c_str()), "0");
        }
        return;
    }
    CFleet& fleet = *m_fleet;
    const int32_t limit = FleetLogisticsLimit(&fleet);
    SetFieldText(GetObjId("FleetMan_All_Name_Title"), fleet.GetName().c_str());
    SetFieldText(GetObjId("FleetMan_All_Stats_Title"),
                 FormatText("%s\n%s\n%s\n%s", GameString(kFleetTexts, "HP"), GameString(kFleetTexts, "Logistics"),
                            GameString(kFleetTexts, "Troops"), GameString(kFleetTexts, "Colonists"))
                     .c_str());
    // The four lines must keep the order of the titles above: hit points, logistics, troops,
    // colonists.
    SetFieldText(GetObjId("FleetMan_All_Stats_Value"),
                 FormatText("%ld/%ld\n%ld/%ld\n%ld\n%ld", fleet.nHitPoints, fleet.CalcMaxHitPoints(),
                            fleet.GetLogistics(), limit, fleet.GetTotalTroops(), fleet.GetTotalColonists())
                     .c_str());
    SetFieldText(GetObjId("FleetMan_Logistics_Title"),
                 FormatText("%s %ld/%ld", GameString(kFleetTexts, "Logistics"), fleet.GetLogistics(), limit).c_str());
    SetFieldValue(GetObjId("FleetMan_Logistics_Used_Value"), fleet.GetLogistics(), limit);
    // Both bars start at the fleet's present logistics. PreviewLogistics later moves the needed
    // bar alone, so the gap between the two is the cost of the ship being looked at.
    SetFieldValue(GetObjId("FleetMan_Logistics_Needed_Value"), fleet.GetLogistics(), limit);
    std::array<float, 3> attackAssist{};
    std::array<float, 3> defenceAssist{};
    // The starbase assistance is gathered from the members one by one, while base and bonus are
    // asked of the fleet as a whole.
    for (classStarShip* member : fleet.GetMembers()) {
        const std::array<float, 3> a = member->GetStarbaseAttackAssist();
        const std::array<float, 3> d = member->GetStarbaseDefenseAssist();
        for (size_t k = 0; k < 3; ++k) {
            attackAssist[k] += a[k];
            defenceAssist[k] += d[k];
        }
    }
    for (const FleetFigure& figure : kFleetFigures) {
        const auto k = static_cast<size_t>(figure.combatClass);
        const int32_t base =
            figure.attack ? fleet.GetBaseAttack(figure.combatClass) : fleet.GetBaseDefense(figure.combatClass);
        // The fraction is cut off after summing, not per member: 1.5 and 1.7 add up to 3.2 and
        // count as 3, where cutting each first would give 2.
        const auto assist = static_cast<int32_t>(figure.attack ? attackAssist[k] : defenceAssist[k]);
        const int32_t bonus = figure.attack ? fleet.GetAttackBonus(figure.combatClass, 1, 1)
                                            : fleet.GetDefenseBonus(figure.combatClass, 1);
        // With a base of 12, assistance of 3 and a bonus of 2 the control shows 17, and the
        // tooltip lists the parts in that same order after the sum.
        const int32_t sum = base + assist + bonus;
        const std::string tip = FormatText(GameString("FleetCombatWnd", "StatBreakdown"),
                                           GameString("FleetCombatWnd", figure.title), sum, base, assist, bonus);
        const uint32_t value = GetObjId(FormatText("FleetMan_All_%s_Value", figure.name).c_str());
        SetFieldText(value, FormatText("%d", sum).c_str());
        SetFieldToolTip(value, tip.c_str());
        SetFieldToolTip(GetObjId(FormatText("FleetMan_All_%s_Image", figure.name).c_str()), tip.c_str());
    }
}

// Serves both side panels; the caller supplies the control names. The prefix gets an underscore
// appended, so "FleetMan_Fleet_Context" becomes "FleetMan_Fleet_Context_" before the figure
// controls are looked up.
void CFleetManagerWnd::ShowShipPanel(const char* prefix, const char* title, const char* statsTitle,
                                     const char* statsValue, const char* picture, classStarShip* ship) {
    // Base and assistance are the ship's own; the bonus is the managed fleet's, so a ship that is
    // not yet a member shows what it would add. With no ship every part counts as 0.
    StrengthBreakdown strength;
    if (ship != nullptr) {
        strength = ReadStrength(*ship);
        for (int32_t k = 0; k < 3; ++k) {
            const auto index = static_cast<size_t>(k);
            // This replaces whatever bonus ReadStrength delivered, and without a managed fleet the
            // bonus is 0.
            strength.attack[index].bonus = m_fleet != nullptr ? m_fleet->GetAttackBonus(k, 1, 1) : 0;
            strength.defence[index].bonus = m_fleet != nullptr ? m_fleet->GetDefenseBonus(k, 1) : 0;
        }
    }
    const std::string figures = FormatText("%s_", prefix);
    ShowStrengthFigures(*this, figures.c_str(), strength, true);
    ShowStrengthFigures(*this, figures.c_str(), strength, false);
    if (ship == nullptr) {
        SetFieldText(GetObjId(title), GameString(kFleetTexts, "NoShipSelected"));
        SetFieldText(GetObjId(statsTitle), "");
        SetFieldText(GetObjId(statsValue), "");
        SetPictureFrame(GetObjId(picture), nullptr);
        return;
    }
    SetFieldText(GetObjId(title), ship->GetName().c_str());
    SetFieldText(GetObjId(statsTitle),
                 FormatText("%s\n%s", GameString(kFleetTexts, "HP"), GameString(kFleetTexts, "Logistics")).c_str());
    SetFieldText(
        GetObjId(statsValue),
        FormatText("%ld/%ld\n%ld", ship->UpdateHitPoints(), ship->CalcMaxHitPoints(), ship->GetLogistics()).c_str());
    const std::string& thumbnail = ship->GetThumbnailPath();
    // An empty path is passed as null instead of as an empty name.
    SetPictureFrameTexture(GetObjId(picture), thumbnail.empty() ? nullptr : thumbnail.c_str(), nullptr, 1, 0);
}

void CFleetManagerWnd::ShowStackedShip(classStarShip* ship) {
    ShowShipPanel("FleetMan", "FleetMan_Context_Name_Title", "FleetMan_Context_Stats_Title",
                  "FleetMan_Context_Stats_Value", "FleetMan_Details_Picture", ship);
}

void CFleetManagerWnd::ShowFleetShip(classStarShip* ship) {
    ShowShipPanel("FleetMan_Fleet_Context", "FleetMan_Fleet_Context_Title", "FleetMan_Fleet_Context_Stats_Title",
                  "FleetMan_Fleet_Context_Stats_Value", "FleetMan_Fleet_Context_Frame_Picture", ship);
}

// Null means no list, no selected row, or a row of another type; AddShip and RemoveShip accept
// that null and do nothing.
classStarShip* CFleetManagerWnd::SelectedShip(CCustomListBox* list) const {
    auto* row = list != nullptr ? dynamic_cast<CFleetManagerEntryWnd*>(list->GetSelectedEntry()) : nullptr;
    return row != nullptr ? row->GetShip() : nullptr;
}

// The selections must come first: the member row's event sets m_selectedMember, and the upgrade
// button's state further down is read from it.
void CFleetManagerWnd::UpdateFleetButtons() {
    // Selecting the first rows with notification fills the side panels and the chosen member.
    if (m_stackedList != nullptr && m_stackedList->GetEntryCount() > 0) {
        m_stackedList->SelectEntry(m_stackedList->GetEntry(0), 1);
    }
    if (m_memberList != nullptr && m_memberList->GetEntryCount() > 0) {
        m_memberList->SelectEntry(m_memberList->GetEntry(0), 1);
    }
    if (m_fleet == nullptr) {
        return;
    }
    CFleet& fleet = *m_fleet;
    ShowOrderChecks(fleet);
    SetFieldChecked(GetObjId("FleetMan_All_Rally_Button"), fleet.pTargetRallyPoint != nullptr ? 1 : 0);
    for (const char* name : {"FleetMan_All_Sweep_Button", "FleetMan_All_Retreat_Button", "FleetMan_All_Guard_Button",
                             "FleetMan_All_Sentry_Button", "FleetMan_All_Rally_Button", "FleetMan_All_Disband_Button",
                             "FleetMan_Intel_Button"}) {
        SetFieldDisabled(GetObjId(name), 0, 1);
    }
    // Attack and survey depend on what the fleet can do: no attack strength at all, or no survey
    // ability, greys the button out.
    SetFieldDisabled(GetObjId("FleetMan_All_Attack_Button"), fleet.GetAttack(-1) == 0 ? 1 : 0, 1);
    SetFieldDisabled(GetObjId("FleetMan_All_Survey_Button"), fleet.HasAbility(kShipAbilitySurvey) != 0 ? 0 : 1, 1);
    SetFieldDisabled(GetObjId("FleetMan_All_Upgrade_Button"), m_selectedMember == nullptr ? 1 : 0, 1);
    UpdateBuildButton();
    std::string destination;
    fleet.DescribeDestination(destination, false);
    SetFieldText(GetObjId("FleetMan_Destination_Value"), destination.c_str());
}

// Needs a fleet, since m_fleet is dereferenced unchecked; UpdateFleetButtons calls it after its
// null check. The button's caption and state depend on whether the fleet is a space truck and on
// what mining site FindTileMining reports.
void CFleetManagerWnd::UpdateBuildButton() {
    CFleet& fleet = *m_fleet;
    const uint32_t build = GetObjId("FleetMan_All_Build_Button");
    const auto [field, base] = FindTileMining(fleet);
    const classGalaxy* galaxy = GameView::Galaxy();
    if (fleet.IsSpaceTruck()) {
        if (field != nullptr) {
            // A field that is already targeted keeps the button disabled, though the caption still
            // names the command.
            const bool targeted = galaxy != nullptr && galaxy->IsAsteroidFieldTargeted(field->GetId()) != 0;
            SetFieldDisabled(build, targeted ? 1 : 0, 1);
            SetFieldText(build, GameString("ShipDetailsWnd", "BuildMiningBaseBtn"));
        } else if (base != nullptr) {
            const bool targeted = galaxy != nullptr && galaxy->IsAsteroidFieldTargeted(base->GetAsteroidFieldId()) != 0;
            // Improving takes a base of the fleet's own owner, a module still left to add, and a
            // field that is not already targeted. If one of these fails, the button is greyed out.
            const bool usable = base->GetOwner() == fleet.GetOwner() && base->GetNextModule() != nullptr && !targeted;
            SetFieldDisabled(build, usable ? 0 : 1, 1);
            SetFieldText(build, GameString("ShipDetailsWnd", "ImproveMiningBaseBtn"));
        } else {
            // With no mining site here, a space truck can still switch automatic improvement, and
            // the caption names what the next click will do.
            SetFieldDisabled(build, 0, 1);
            SetFieldText(build,
                         GameString("ShipDetailsWnd", fleet.bAutoImprove != 0 ? "StopAutoImprove" : "AutoImprove"));
        }
        return;
    }
    // Other fleets build starbases, which needs the ability to construct one and a tile with
    // neither an asteroid field nor a mining base.
    SetFieldDisabled(build, fleet.CanConstructStarbase() && field == nullptr && base == nullptr ? 0 : 1, 1);
    SetFieldText(build, GameString("ShipDetailsWnd", "ConstructBtn"));
}

// The ship leaves its old fleet before it joins the managed one. A ship that is loose, or already
// in the managed fleet, gets -1 as old id, and the lookups then find nothing to change.
void CFleetManagerWnd::AddShip(classStarShip* ship) {
    if (ship == nullptr || m_fleet == nullptr) {
        return;
    }
    // The old fleet is found again by its id: taking the ship out may disband and destroy it.
    const int32_t oldFleetId =
        ship->IsInFleet() && ship->GetFleetID() != m_fleet->GetFleetID() ? ship->GetFleetID() : -1;
    if (CFleet* old = FindLivingFleetById(oldFleetId)) {
        old->RemoveShip(ship, 1, 1);
    }
    // Zero means the fleet refused the ship; the path below then reports it and tries to undo the
    // removal.
    if (m_fleet->AddShip(ship, 1, 0) != 0) {
        // Looked up afresh, as the earlier pointer may no longer be valid. An old fleet of two
        // that gave up one ship now has a single member and is disbanded; one of three keeps two
        // and stays.
        if (CFleet* old = FindLivingFleetById(oldFleetId); old != nullptr && old->GetMemberCount() < 2) {
            old->Disband();
        }
        if (m_stackedList != nullptr) {
            m_stackedList->RemoveEntryByData(ship->GetId());
        }
        AppendRow(m_memberList, &m_memberLayout, ship);
        ShowFleetSummary();
        // The stacked panel still shows the ship that moved; the first row left is chosen again below.
        ShowStackedShip(nullptr);
        UpdateFleetButtons();
        return;
    }
    ShowInvalidFleetMessage();
    // The ship goes back only if its old fleet still lives after the removal.
    if (CFleet* old = FindLivingFleetById(oldFleetId)) {
        old->AddShip(ship, 1, 0);
    }
}

void CFleetManagerWnd::RemoveShip(classStarShip* ship) {
    // The id check keeps a ship of another fleet from being taken out through this one.
    if (ship == nullptr || m_fleet == nullptr || !ship->IsInFleet() || ship->GetFleetID() != m_fleet->GetFleetID()) {
        return;
    }
    // The fleet may drop to a single ship here and stays managed, so the player can add others;
    // DisbandIfSingle deals with it when the window is left.
    m_fleet->RemoveShip(ship, 1, 0);
    if (m_memberList != nullptr) {
        m_memberList->RemoveEntryByData(ship->GetId());
    }
    // Forgotten before the buttons are updated, so the upgrade command cannot act on a ship that
    // is no longer a member.
    if (m_selectedMember == ship) {
        m_selectedMember = nullptr;
    }
    AppendRow(m_stackedList, &m_stackedLayout, ship);
    ShowFleetSummary();
    // The member panel still shows the ship that left; the first member left is chosen again below.
    ShowFleetShip(nullptr);
    UpdateFleetButtons();
}

void CFleetManagerWnd::ShowInvalidFleetMessage() {
    if (m_fleet == nullptr) {
        return;
    }
    auto* message = new CMessageData;
    message->SetText(GameString("StackedShipsWnd", "FleetSize"));
    message->SetSecondText(GameString("StackedShipsWnd", "InvalidFleet"));
    message->SetSecondFile("");
    message->SetPicture(GetPlayerMessagePortrait().c_str());
    // The message carries the fleet's map position, with fractions cut off.
    message->mapX = static_cast<int32_t>(m_fleet->GetPosition().x);
    message->mapY = static_cast<int32_t>(m_fleet->GetPosition().y);
    // Straight into a hidden message box; behind the one on screen when it is up, never dropped.
    DeliverMessage(message, MessageDelivery::AtOnce);
}

// Afterwards m_fleet may be null. Callers that still need the remaining ship must fetch it
// beforehand, as the rally and intel commands do.
void CFleetManagerWnd::DisbandIfSingle() {
    if (m_fleet != nullptr && m_fleet->GetMemberCount() <= 1) {
        m_fleet->Disband();
        m_fleet = nullptr;
        InterfaceHooks().RefreshMainScreenContext();
    }
}

// Shows what the fleet would need with this ship added, without changing the fleet. With a limit
// of 24 and 20 in use, a ship of 3 sets the bar to 23 in the owner's colour; a ship of 8 makes 28,
// so the bar turns red and stops at 24.
void CFleetManagerWnd::PreviewLogistics(classStarShip* ship) {
    ShowStackedShip(ship);
    if (m_fleet == nullptr || ship == nullptr) {
        return;
    }
    const int32_t limit = FleetLogisticsLimit(m_fleet);
    const int32_t sum = m_fleet->GetLogistics() + ship->GetLogistics();
    const uint32_t needed = GetObjId("FleetMan_Logistics_Needed_Value");
    if (MWin* bar = GetField(needed)) {
        if (sum > limit) {
            bar->SetTint(kOverLimitColor);
        } else {
            bar->SetTint(InterfaceColourOf(GameView::Civ(m_fleet->GetOwner())));
        }
    }
    // Capped at the limit so the value stays within the bar's range; the colour alone tells that
    // the limit is exceeded.
    SetFieldValue(needed, sum > limit ? limit : sum, limit);
}

// Needs a fleet, which OnEvent checks before calling. Each order is set to the opposite of its
// current flag, so the fleet, not the button, holds the state.
void CFleetManagerWnd::ToggleFleetOrder(uint32_t control) {
    CFleet& fleet = *m_fleet;
    // Events carry just the low 16 bits of a control id, so the looked-up id is masked before
    // comparing: 0x00031234 matches 0x1234.
    auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFF); };
    if (is("FleetMan_All_Sweep_Button")) {
        fleet.SetSectorSweep(fleet.bSectorSweep == 0);
    } else if (is("FleetMan_All_Retreat_Button")) {
        fleet.SetAutoRetreat(fleet.bAutoRetreat == 0);
    } else if (is("FleetMan_All_Attack_Button")) {
        fleet.SetAutoAttack(fleet.bAutoAttack == 0);
    } else if (is("FleetMan_All_Guard_Button")) {
        fleet.SetGuard(fleet.bGuard == 0);
    } else if (is("FleetMan_All_Sentry_Button")) {
        fleet.SetSentry(fleet.bSentry == 0);
    } else if (is("FleetMan_All_Survey_Button")) {
        if (fleet.bAutoSurvey == 0) {
            fleet.SetAutoSurvey(true);
        } else {
            fleet.SetAutoSurvey(false);
            // Switching the survey off also clears the fleet's orders, which switching it on does
            // not do.
            fleet.ClearOrders(0);
        }
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, &fleet);
        InterfaceHooks().RefreshMainScreenContext();
    }
    // All six checks are read back from the fleet, so a setter that also changes another order is
    // shown correctly.
    ShowOrderChecks(fleet);
}

void CFleetManagerWnd::ShowOrderChecks(const CFleet& fleet) {
    SetFieldChecked(GetObjId("FleetMan_All_Sweep_Button"), fleet.bSectorSweep != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("FleetMan_All_Retreat_Button"), fleet.bAutoRetreat != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("FleetMan_All_Attack_Button"), fleet.bAutoAttack != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("FleetMan_All_Guard_Button"), fleet.bGuard != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("FleetMan_All_Sentry_Button"), fleet.bSentry != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("FleetMan_All_Survey_Button"), fleet.bAutoSurvey != 0 ? 1 : 0);
}

// Needs a fleet. The window is hidden before the command runs, and the caption is rewritten only
// when the command flipped automatic improvement.
void CFleetManagerWnd::RunFleetBuild() {
    CFleet& fleet = *m_fleet;
    Hide(1);
    if (RunShipBuildCommand(fleet, false) == ShipBuildOutcome::AutoImproveFlipped) {
        SetFieldText(GetObjId("FleetMan_All_Build_Button"),
                     GameString("ShipContextWnd", fleet.bAutoImprove != 0 ? "StopAutoImprove" : "AutoImprove"));
    }
}

void CFleetManagerWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    TintShipScreen(*this);
    // The pending flag stays: the tint is applied again at every show.
}

// The code holds the event kind and, in its low 16 bits, the control's id. Selection, closing,
// details, add and remove return 1; the fleet commands further down return 0 even after they have
// acted.
int32_t CFleetManagerWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::EntryActivated) {
        const auto shipId = static_cast<int32_t>(p1);
        // The event's first parameter is the row's ship id, and the list that contains it decides
        // which panel is filled. The member list is asked first.
        if (m_memberList != nullptr && m_memberList->FindEntryByData(shipId) != nullptr) {
            auto* row = dynamic_cast<CFleetManagerEntryWnd*>(m_memberList->FindEntryByData(shipId));
            m_selectedMember = row != nullptr ? row->GetShip() : nullptr;
            if (m_selectedMember == nullptr) {
                SetFieldDisabled(GetObjId("FleetMan_All_Upgrade_Button"), 1, 1);
            }
            ShowFleetShip(m_selectedMember);
        } else if (m_stackedList != nullptr && m_stackedList->FindEntryByData(shipId) != nullptr) {
            auto* row = dynamic_cast<CFleetManagerEntryWnd*>(m_stackedList->FindEntryByData(shipId));
            PreviewLogistics(row != nullptr ? row->GetShip() : nullptr);
        }
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    const uint32_t control = code & 0xFFFF;
    auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFF); };
    if (is("FleetMan_Cancel_Button")) {
        if (m_fleet != nullptr && m_fleet->GetMemberCount() < 2) {
            m_fleet->Disband();
            m_fleet = nullptr;
            InterfaceHooks().RefreshMainScreenContext();
        }
        Hide(1);
        InterfaceHooks().RefreshMainScreenContext();
        return 1;
    }
    if (is("FleetMan_Fleet_Context_Details_Button") || is("FleetMan_Details_Button")) {
        // The ship is read from the selected row before DisbandIfSingle, which may dissolve the
        // fleet it belongs to.
        classStarShip* ship = SelectedShip(is("FleetMan_Details_Button") ? m_stackedList : m_memberList);
        if (ship != nullptr) {
            DisbandIfSingle();
            InterfaceHooks().RefreshMainScreenContext();
            Hide(1);
            QueueShipDetailsPopup(ship);
        }
        return 1;
    }
    if (is("FleetMan_Add_Button")) {
        AddShip(SelectedShip(m_stackedList));
        return 1;
    }
    if (is("FleetMan_Remove_Button")) {
        RemoveShip(SelectedShip(m_memberList));
        return 1;
    }
    // The commands below dereference the fleet, so they are not reached without one; closing,
    // details, add and remove above cope with null themselves.
    if (m_fleet == nullptr) {
        return 0;
    }
    for (const char* toggle :
         {"FleetMan_All_Sweep_Button", "FleetMan_All_Retreat_Button", "FleetMan_All_Attack_Button",
          "FleetMan_All_Guard_Button", "FleetMan_All_Sentry_Button", "FleetMan_All_Survey_Button"}) {
        if (is(toggle)) {
            ToggleFleetOrder(control);
            return 0;
        }
    }
    if (is("FleetMan_All_Rally_Button")) {
        CFleet* fleet = m_fleet;
        // Dissolving a fleet of one leaves no fleet to rally: the window is asked for the survivor.
        classStarShip* rallied = fleet->GetMemberCount() <= 1 && fleet->GetFirstMember() != nullptr
                                     ? fleet->GetFirstMember()
                                     : static_cast<classStarShip*>(fleet);
        DisbandIfSingle();
        InterfaceHooks().RefreshMainScreenContext();
        QueueRallyPointWindow(rallied);
        Hide(1);
    } else if (is("FleetMan_All_Upgrade_Button")) {
        // The upgrade screen opens for the selected member. Like every way out, it leaves no fleet
        // of one ship behind.
        if (classStarShip* member = m_selectedMember) {
            DisbandIfSingle();
            Hide(1);
            OpenShipUpgradeFor(member);
        }
    } else if (is("FleetMan_All_Build_Button")) {
        RunFleetBuild();
        DisbandIfSingle();
    } else if (is("FleetMan_All_Disband_Button")) {
        // A fleet in battle is not disbanded, and the window then stays open.
        if (m_fleet->pBattle == 0) {
            m_fleet->Disband();
            m_fleet = nullptr;
            InterfaceHooks().RefreshMainScreenContext();
            Hide(1);
        }
    } else if (is("FleetMan_Intel_Button")) {
        // A fleet of one is dissolved on the way out: the report shows its ship instead.
        classStarShip* reported = m_fleet->GetMemberCount() <= 1 && m_fleet->GetFirstMember() != nullptr
                                      ? m_fleet->GetFirstMember()
                                      : static_cast<classStarShip*>(m_fleet);
        DisbandIfSingle();
        // For a fleet of one, m_fleet is null by now and the ship is reported with 0. A fleet of
        // three is untouched, so the comparison holds and 1 is passed.
        ShowShipReport(reported, reported == m_fleet ? 1 : 0);
        Hide(1);
    }
    return 0;
}
