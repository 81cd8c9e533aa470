// The starbase details screen: statistics, figures, fitted modules, build priorities, stepping.
#include "Screens/Ships/StarbaseDetailsWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/PlayerTint.h"
#include "Screens/Ships/ShipDetailsEntryWnd.h"
#include "Screens/Ships/ShipDetailsWnd.h"
#include "Screens/Ships/ShipModelPreview.h"
#include "Screens/Ships/ShipOverlayPicture.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/StarbaseAbilityText.h"
#include "Screens/Ships/StarbaseDetailsEntryWnd.h"
#include "Shell/MessageCatalogue.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <vector>

namespace {
// Shows one starbase at a time and lets the player step to the same owner's other starbases.
// SetStarbase stores the ship and, when the screen is visible, calls Refresh, which fills the
// figures, lists, pictures and model from the ship and its starbase record. Button events step,
// flip the auto-upgrade flag, or hide the screen and hand the ship to a decommission or report
// request. Statistics and module rows belong to the screen and are reused, while priority rows are
// made anew on each refresh. The layout must be loaded before rows are made, because they are
// built on the lists found in it.
const char* const kStarbaseDetailsTexts = "StarbaseDetailsWnd";
constexpr uint32_t kStarbaseDetailsModelViewType = 12348;

const char* const kStarbaseDetailsCaptions[][2] = {
    {"Starbase_Details_Disband_Button", "DisbandBtn"},  {"Starbase_Details_Done_Button", "DoneBtn"},
    {"Starbase_Details_Report_Button", "IntelBtn"},     {"Starbase_Auto_List_Title", "ModulesListbox"},
    {"Starbase_Details_Manager_Title", "BuildMgr"},     {"Starbase_Details_Auto_Title", "BuildPriority"},
    {"Starbase_Details_Diologue_Title", "DialogTitle"}, {"Starbase_Details_Attack_Title", "AttackTitle"},
    {"Starbase_Details_Defense_Title", "DefenseTitle"}, {"Starbase_Details_Last_Ship", "LastBtn"},
    {"Starbase_Details_Next_Ship", "NextBtn"},          {"Starbase_Auto_List_Up_Button", "UpBtn"},
    {"Starbase_Auto_List_Down_Button", "DownBtn"},
};

// The galaxy's starbases in list order.
std::vector<classStarShip*> GalaxyStarbases() {
    // Without a galaxy the loop does not start and the result is empty. Destroyed ships can still
    // be linked in the list, so they are filtered out here along with ships that have no starbase
    // record.
    std::vector<classStarShip*> bases;
    const classGalaxy* galaxy = GameView::Galaxy();
    for (classStarShip* s = galaxy != nullptr ? galaxy->GetFirstShip() : nullptr; s != nullptr;
         s = static_cast<classStarShip*>(s->GetNext())) {
        if (s->GetStarbase() != nullptr && s->IsDestroyed() == 0) {
            bases.push_back(s);
        }
    }
    return bases;
}

// Returns a text key, or null for a type not listed here, in which case Refresh shows the design's
// display name instead. A mining base has two names: with a resource attached it is
// "ResourceStarbase", without one "MiningStarbase".
const char* StarbaseTypeKey(const classStarbase& record) {
    switch (record.nType) {
    case kStarbaseMilitary:
        return "MilitaryStarbase";
    case kStarbaseEconomic:
        return "EconomyStarbase";
    case kStarbaseCulture:
        return "CultureStarbase";
    case kStarbaseMining:
        return record.pResource != nullptr ? "ResourceStarbase" : "MiningStarbase";
    case kStarbaseTerrorStar:
        return "TerrorStar";
    default:
        return nullptr;
    }
}
} // namespace

// The model view type is registered here, ahead of CreateLayout, so that the layout package can
// create its 3D control as a model view window. CreateLayout then finds that control by cast.
CStarbaseDetailsWnd::CStarbaseDetailsWnd(MWin* parent) : classEditFieldWin(parent) {
    GetControlSet()->RegisterCustomType(kStarbaseDetailsModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    Hide(1);
    SetName("StarbaseDetailsWnd");
}

// The statistics and module rows are deleted here because their lists were told not to own them.
// Each row is taken out of its list first, so the list is not left holding a pointer to a freed
// row.
CStarbaseDetailsWnd::~CStarbaseDetailsWnd() {
    for (CShipDetailsEntryWnd*& row : m_rows) {
        if (m_statsList != nullptr && row != nullptr) {
            m_statsList->RemoveEntry(row);
        }
        delete row;
        row = nullptr;
    }
    for (CStarbaseDetailsEntryWnd* row : m_moduleRows) {
        if (m_modulesList != nullptr) {
            m_modulesList->RemoveEntry(row);
        }
        delete row;
    }
}

// Both Create and Refresh call this, and whichever comes first does the work. The flag is set
// before loading, so a nested call returns at once instead of loading the package twice.
void CStarbaseDetailsWnd::CreateLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\StarbaseDetailsWnd.dxpack", "Starbase_Details_Screen_Back", {.fit = BackFit::AtBack});
    for (const auto& [control, key] : kStarbaseDetailsCaptions) {
        SetFieldText(GetObjId(control), GameString(kStarbaseDetailsTexts, key));
    }
    for (const char* name : {"Starbase_Details_Last_Ship", "Starbase_Details_Next_Ship"}) {
        if (MWin* button = GetField(GetObjId(name))) {
            button->SetOwner(this);
        }
    }
    // Ticked only as a starting state; Refresh sets the box from the starbase record.
    SetFieldChecked(GetObjId("Starbase_Details_Auto_Checkbox"), 1);
    SetPictureFrame(GetObjId("Starbase_Details_Type_Image"), "");
    // Each cast gives null when the control is absent or of another kind, which is why the users
    // of these pointers test them first.
    m_statsList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Starbase_Details_Listbox")));
    m_modulesList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Starbase_Modules_List_Back")));
    m_priorityList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Starbase_Auto_List_Back")));
    // The screen keeps ownership of these rows: module rows leave and rejoin their list on each
    // refresh and must survive removal. The priority list is left out because its rows are not
    // kept by the screen.
    for (CCustomListBox* list : {m_statsList, m_modulesList}) {
        if (list != nullptr) {
            list->SetOwnsEntries(0);
        }
    }
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Starbase_Details_3D_Window")));
    if (m_modelView != nullptr) {
        m_modelView->Show();
        m_modelView->SetupCamera();
        m_modelView->SetRotationSpeed(0.0f);
    }
}

int32_t CStarbaseDetailsWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    CreateLayout();
    // CreateLayout has to run first, since each row is built on m_statsList. The seven rows share
    // one layout cache and are filled later by Refresh.
    for (CShipDetailsEntryWnd*& row : m_rows) {
        row = new CShipDetailsEntryWnd(m_statsList, &m_statsLayout);
        if (m_statsList != nullptr) {
            m_statsList->AppendEntry(row, 0, 0);
        }
    }
    if (m_statsList != nullptr) {
        m_statsList->Layout();
    }
    return classEditFieldWin::Create();
}

void CStarbaseDetailsWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

// Valid indexes are 0 to 6; anything else gives null, as does a valid index before Create has made
// the rows.
CShipDetailsEntryWnd* CStarbaseDetailsWnd::GetRow(int32_t index) const {
    return index >= 0 && index < 7 ? m_rows[static_cast<size_t>(index)] : nullptr;
}

// The foreign flag is worked out before Refresh, which uses it to disable the Disband button.
// While the screen is hidden, or when the ship is null, the pointer and flag are stored without
// redrawing.
void CStarbaseDetailsWnd::SetStarbase(classStarShip* ship) {
    m_starbase = ship;
    m_foreign = ship != nullptr && ship->GetOwner() != g_currentPlayer ? 1 : 0;
    if (ship != nullptr && IsHiddenInTree() == 0) {
        Refresh();
    }
}

// Row i stands for the i-th module in the galaxy's list, fitted or not; Refresh picks the fitted
// ones. With 3 rows and 5 modules, rows 0 to 2 are pointed at their modules again and two rows are
// added.
void CStarbaseDetailsWnd::EnsureModuleRows() {
    const classGalaxy* galaxy = GameView::Galaxy();
    size_t index = 0;
    for (QVLinkedList* node = galaxy != nullptr ? galaxy->starbaseModules : nullptr; node != nullptr;
         node = node->GetNext(), ++index) {
        if (index >= m_moduleRows.size()) {
            m_moduleRows.push_back(new CStarbaseDetailsEntryWnd(m_modulesList, &m_moduleLayout));
        }
        m_moduleRows[index]->SetModule(static_cast<classStarbaseModule*>(node));
        m_moduleRows[index]->SetTint(GetTintColor());
    }
}

void CStarbaseDetailsWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    TintShipScreen(*this);
    // Rows of modules that are not fitted are outside the list, so the tint is also set row by row
    // through the pool.
    EnsureModuleRows();
    SetTintPending(0);
}

// The four common keys come first, followed by those of the starbase type: a military base gets 8
// rows, an economic one 6, a culture or mining one 5, and any other type just the 4. The old rows
// are dropped first, so repeated calls do not pile up duplicates.
void CStarbaseDetailsWnd::RebuildPriorityList() {
    if (m_priorityList == nullptr || m_starbase == nullptr || m_starbase->GetStarbase() == nullptr) {
        return;
    }
    m_priorityList->RemoveAllEntries();
    std::vector<const char*> keys = {"FirstAvailable", "RepairQV", "StarbaseDefense", "StarbaseAttack"};
    switch (m_starbase->GetStarbase()->nType) {
    case kStarbaseMilitary:
        keys.insert(keys.end(), {"AttackAssist", "DefenseAssist", "SlowEnemies", "SpeedAssist"});
        break;
    case kStarbaseCulture:
        keys.push_back("Culture");
        break;
    case kStarbaseMining:
        keys.push_back("Mining");
        break;
    case kStarbaseEconomic:
        keys.insert(keys.end(), {"ProductionAssist", "Trade"});
        break;
    default:
        break;
    }
    for (const char* key : keys) {
        auto* row = new CStarbaseAutoEntry(m_priorityList, &m_priorityLayout);
        row->SetAbility(key);
        m_priorityList->AppendEntry(row, 0, 0);
    }
    m_priorityList->Layout();
    m_priorityList->SelectFirstEntry();
    // The description is filled in directly for the preselected first row; later selections update
    // it through OnEvent.
    if (auto* first = dynamic_cast<CStarbaseAutoEntry*>(m_priorityList->GetSelectedEntry())) {
        SetFieldText(GetObjId("Starbase_Details_Type_Discription_Title"), first->GetDescription().c_str());
    }
}

void CStarbaseDetailsWnd::Refresh() {
    CreateLayout();
    // Without a starbase record only the model, the two pictures, the name and the type are
    // cleared. The return also protects the code below, which dereferences both the ship and its
    // record.
    if (m_starbase == nullptr || m_starbase->GetStarbase() == nullptr) {
        if (m_modelView != nullptr) {
            m_modelView->RemoveModel();
        }
        SetPictureFrame(GetObjId("Starbase_Details_Type_Picture"), "");
        SetPictureFrame(GetObjId("Starbase_Details_Race_Logo"), "");
        SetFieldText(GetObjId("Starbase_Details_Name_Title"), "");
        SetFieldText(GetObjId("Starbase_Details_Type_Title"), "");
        return;
    }
    classStarShip& base = *m_starbase;
    classStarbase& record = *base.GetStarbase();
    const classCivilization* owner = GameView::Civ(base.GetOwner());
    SetFieldChecked(GetObjId("Starbase_Details_Auto_Checkbox"), record.bAutoUpgrade != 0 ? 1 : 0);
    SetFieldFormattedText(GetObjId("Starbase_Bonus_Text_Back"), DescribeStarbaseAbilities(&base).c_str());
    const char* unit = GameString(kStarbaseDetailsTexts, "SpeedUnit");
    // The order must match the titles array below, as both are read with the same index. Range is
    // divided by 15 to give parsecs, so 40 shows as 2.7.
    const std::string values[7] = {
        FormatText("%ld/%ld", base.UpdateHitPoints(), base.CalcMaxHitPoints()),
        FormatText("%ld %s", base.GetTotalMoves(), unit),
        FormatText("%ld %s", base.GetSensorRange(), unit),
        FormatText("%3.1f %s", static_cast<double>(static_cast<uint32_t>(base.CalcRange())) / 15.0,
                   GameString("ShipStr", "ParsecAbbreviation")),
        FormatText("%ld", base.nExperience),
        FormatText("%ld", base.nLevel),
        // Upkeep in the currency the galaxy named when it was made.
        FormatText("%ld %s", base.GetMaintenance(), CreditsUnitText().c_str()),
    };
    const char* titles[7] = {"HPTitle", "SpeedTitle", "SensorRangeTitle", "RangeTitle",
                             "XPTitle", "LevelTitle", "MaintenanceTitle"};
    for (size_t i = 0; i < 7; ++i) {
        // Rows are null when Refresh runs before Create, since only Create makes them.
        if (m_rows[i] != nullptr) {
            m_rows[i]->SetEntry(GameString(kStarbaseDetailsTexts, titles[i]), values[i].c_str());
        }
    }
    EnsureModuleRows();
    uint32_t fitted = 0;
    if (m_modulesList != nullptr) {
        // Entry 0 is removed until none is left, because each removal shifts the rest down. The
        // rows themselves live on in m_moduleRows and are appended again below if fitted.
        while (m_modulesList->GetEntryCount() > 0) {
            m_modulesList->RemoveEntry(m_modulesList->GetEntry(0));
        }
        for (CStarbaseDetailsEntryWnd* row : m_moduleRows) {
            // Fitting is decided by module ID against this starbase's record, so the same row pool
            // serves whichever starbase is shown.
            if (row->GetModule() != nullptr && record.HasModule(row->GetModule()->nID)) {
                m_modulesList->AppendEntry(row, 0, 0);
                ++fitted;
            }
        }
        m_modulesList->Layout();
    }
    // The index selects the kind and does not follow the display order: 1 is beam against shield,
    // 2 missile against point defence, 0 mass against armour.
    SetFieldNumber(GetObjId("Starbase_Details_Beam_Value"), base.GetAttack(1), 0, nullptr);
    SetFieldNumber(GetObjId("Starbase_Details_Missile_Value"), base.GetAttack(2), 0, nullptr);
    SetFieldNumber(GetObjId("Starbase_Details_Mass_Value"), base.GetAttack(0), 0, nullptr);
    SetFieldNumber(GetObjId("Starbase_Details_Shield_Value"), base.GetDefense(1), 0, nullptr);
    SetFieldNumber(GetObjId("Starbase_Details_Point_Value"), base.GetDefense(2), 0, nullptr);
    SetFieldNumber(GetObjId("Starbase_Details_Armor_Value"), base.GetDefense(0), 0, nullptr);
    ShowShipMapGraphic(m_modelView, base);
    const std::string picture = ShipOverlay48Picture(GetShipRoleOverlayImage(&base, 0, nullptr));
    SetPictureFrame(GetObjId("Starbase_Details_Type_Picture"), picture.c_str());
    SetPictureFrame(GetObjId("Starbase_Details_Race_Logo"), owner != nullptr ? owner->Race().logo.c_str() : "");
    SetFieldText(GetObjId("Starbase_Details_Name_Title"), base.GetName().c_str());
    const char* typeKey = StarbaseTypeKey(record);
    SetFieldText(GetObjId("Starbase_Details_Type_Title"),
                 typeKey != nullptr ? GameString(kStarbaseDetailsTexts, typeKey) : base.GetDesignDisplayName().c_str());
    SetFieldDisabled(GetObjId("Starbase_Details_Disband_Button"), m_foreign, 1);
    // The second number is the fitted count plus the modules still counted as buildable: 4 fitted
    // and 3 buildable read "(4 / 7)".
    SetFieldText(GetObjId("Starbase_Details_Description_Title"),
                 FormatText("%s (%lu / %lu)", GameString(kStarbaseDetailsTexts, "InstalledModulesTitle"), fitted,
                            fitted + static_cast<uint32_t>(record.CountBuildableModules(true)))
                     .c_str());
    // This rebuilds the rows, so after any refresh the priority selection is back on the first
    // entry.
    RebuildPriorityList();
}

// Steps through the starbases of the shown one's owner, wrapping at both ends. Take the list A1,
// B1, A2, A3 with A2 shown: back gives A1 and forward gives A3. From A1, back wraps to A3; from
// A3, forward wraps to A1. B1 is passed over because its owner differs.
void CStarbaseDetailsWnd::StepStarbase(int32_t direction) {
    const std::vector<classStarShip*> bases = GalaxyStarbases();
    if (bases.empty()) {
        return;
    }
    // With nothing shown, the current player's starbases are stepped through.
    const int32_t owner = m_starbase != nullptr ? m_starbase->GetOwner() : g_currentPlayer;
    const auto shown = std::find(bases.begin(), bases.end(), m_starbase);
    classStarShip* candidate = nullptr;
    if (direction < 0) {
        // There is no break on purpose: each match replaces the one before, so the nearest base
        // ahead of the shown one remains. If the shown base is not in the list, the walk covers
        // the whole list and ends on the owner's last base.
        for (auto it = bases.begin(); it != shown && it != bases.end(); ++it) {
            if ((*it)->GetOwner() == owner) {
                candidate = *it;
            }
        }
        // Wrap-around, reached when nothing precedes the shown base: the first match from the back
        // is the owner's last base.
        for (auto it = bases.rbegin(); candidate == nullptr && it != bases.rend(); ++it) {
            if ((*it)->GetOwner() == owner) {
                candidate = *it;
            }
        }
    } else {
        // The end check is needed because shown + 1 past the end would be invalid. When the shown
        // base is not in the list, this loop is skipped and the next one takes the owner's first
        // base.
        for (auto it = shown == bases.end() ? bases.end() : shown + 1; it != bases.end(); ++it) {
            if ((*it)->GetOwner() == owner) {
                candidate = *it;
                break;
            }
        }
        for (auto it = bases.begin(); candidate == nullptr && it != bases.end(); ++it) {
            if ((*it)->GetOwner() == owner) {
                candidate = *it;
            }
        }
    }
    // An owner's sole starbase wraps round to itself; comparing with m_starbase avoids a pointless
    // redraw.
    if (candidate != nullptr && candidate != m_starbase && candidate->IsStarbase()) {
        SetStarbase(candidate);
    }
}

// Returns 1 when the event is dealt with here and 0 to leave it unhandled. A button click returns
// 1 even if no branch matches its control.
int32_t CStarbaseDetailsWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind == wevent::EntryActivated) {
        // The row is read from the priority list's own selection, not from the event's parameters.
        // With no row selected, the event is reported as unhandled.
        auto* row =
            m_priorityList != nullptr ? dynamic_cast<CStarbaseAutoEntry*>(m_priorityList->GetSelectedEntry()) : nullptr;
        if (row == nullptr) {
            return 0;
        }
        SetFieldText(GetObjId("Starbase_Details_Type_Discription_Title"), row->GetDescription().c_str());
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    // The low 16 bits of the event code carry the control's ID, so the looked-up IDs are masked
    // the same way before comparing.
    const uint32_t control = code & 0xFFFF;
    auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFF); };
    if (is("Starbase_Details_Last_Ship")) {
        StepStarbase(-1);
    } else if (is("Starbase_Details_Next_Ship")) {
        StepStarbase(1);
    } else if (is("Starbase_Details_Disband_Button")) {
        if (m_starbase != nullptr) {
            // The request is passed on before hiding, and this screen does not remove the ship
            // itself.
            AskDecommissionShip(m_starbase);
            Hide(1);
        }
    } else if (is("Starbase_Details_Done_Button")) {
        Hide(1);
    } else if (is("Starbase_Details_Report_Button")) {
        Hide(1);
        ShowShipReport(m_starbase, 0);
    } else if (is("Starbase_Details_Auto_Checkbox")) {
        if (m_starbase != nullptr && m_starbase->GetStarbase() != nullptr) {
            classStarbase& record = *m_starbase->GetStarbase();
            // The flag is flipped in the starbase's record and the box is then set from it, so the
            // two agree. Any nonzero value becomes 0, and 0 becomes 1.
            record.bAutoUpgrade = record.bAutoUpgrade != 0 ? 0 : 1;
            SetFieldChecked(GetObjId("Starbase_Details_Auto_Checkbox"), record.bAutoUpgrade);
        }
    }
    // The priority list is display only: Up and Down store nothing and move no row.
    return 1;
}
