// The race designer's technologies page.
#include "Screens/FrontEnd/SetupTechnologiesWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/Research/ResearchTechItemEntry.h"
#include "Screens/Research/TechCategoryColours.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenRequests.h"
#include "Window/BinkMovieWin.h"
#include "Window/ComboBoxWin.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>

namespace {
// Lets the player spend a point budget on the technologies a custom race starts with. m_selected,
// the bought IDs, is the page's own record; both lists and the points are rebuilt from it after a
// change. Clicks enter OnEvent and lead to BuyTech or RemoveTech, which edit m_selected and then
// copy it into the race with ApplyToRace. Refresh does the reverse and reads the race's
// technologies back. IDs are resolved through the race's current tree, so the tree must be set
// before anything is listed or priced.
const char* const kTechTexts = "SetupTechnologiesWnd";
const char* const kTechPortrait = "gfx\\Message_RobotNeutral.png";
constexpr double kCustomTechMovieFrameRate = 30.0;

// Upper bound for the loops over technology IDs, which start at 1: a count of 5 scans IDs 1 to 4.
// Without a galaxy it is 0 and the loops do nothing.
int32_t GalaxyTechCount() {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr ? static_cast<int32_t>(galaxy->techs.size()) : 0;
}

// Null stands for no custom race, no tree, or a tree without this ID. Callers treat the three
// alike, as a technology that cannot be used.
CTechTreeEntry* RaceTreeEntry(int32_t id) {
    classCivilization* race = GetCustomRace();
    CTechTree* tree = race != nullptr ? race->GetTechTree() : nullptr;
    return tree != nullptr ? tree->FindEntryByID(id, false) : nullptr;
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Asked by both FillTreeCombo and Refresh, which must agree: a tree accepted by Refresh but left
// out of the combo box could not be selected there.
bool IsHiddenTree(const std::string& name) {
    return name == "DefaultTechTree" || name == "KeshVarins_TechTree";
}
} // namespace

CSetupTechnologiesWnd::CSetupTechnologiesWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("SetupTechnologiesWnd");
    if (MWinEditFields* controls = GetControlSet()) {
        // Registered in the constructor so that the type is known before Create loads the package
        // with the movie window.
        RegisterMovieWindowType(*controls);
    }
}

CSetupTechnologiesWnd::~CSetupTechnologiesWnd() {
    // Torn down with its parent, the page has lost its lists already (which let go of the entries).
    for (CCustomListBox* list : {m_available, m_bought}) {
        // HoldsWindow is asked before the list is touched, because the stored pointer may outlast
        // the list it points to.
        if (list != nullptr && HoldsWindow(*this, list)) {
            // The entries belong to m_entries, which is destroyed right after this body and before
            // the base class. A list that is still a child would otherwise keep pointers to
            // deleted entries.
            list->RemoveAllEntries();
        }
    }
}

int32_t CSetupTechnologiesWnd::Create() {
    if (m_created) {
        return 0;
    }
    LoadPackage(*this, "screens\\CustomTechWnd.dxpack", nullptr, {.tooltips = 1});
    // Both buttons act on the selected entry. With nothing selected the ID is -1, which BuyTech
    // rejects and RemoveTech does not find among the bought ones.
    m_clicks.Resolve(*this, {{"CustomTech_Add_Button", [this] { BuyTech(SelectedTechId()); }},
                             {"CustomTech_Remove_Button", [this] { RemoveTech(SelectedTechId()); }}});
    if (MWin* back = FindByName("CustomTech_Tab_Back")) {
        SetSize(static_cast<int16_t>(back->GetWidth()), static_cast<int16_t>(back->GetHeight()));
    }
    SetTint(GetInterfaceColor());
    const struct {
        const char* control;
        const char* key;
    } texts[] = {{"CustomTech_Tab_Title", "Title"},
                 {"CustomTech_Avalible_Techs_Title", "AvailableTitle"},
                 {"CustomTech_Selected_Techs_Title", "SelectedTitle"},
                 {"CustomTech_Points_Title", "PointDisplayTitle"},
                 {"CustomTech_Points_Title2", "TechTreeSelection"},
                 {"CustomTech_Add_Button", "AddTechnology"},
                 {"CustomTech_Remove_Button", "RemoveTechnology"},
                 {"CustomTech_Details_Button", "Details"}};
    for (const auto& t : texts) {
        SetFieldText(GetObjId(t.control), GameString(kTechTexts, t.key));
    }
    SetFieldDisabled(GetObjId("CustomTech_Details_Button"), 1, 1);
    m_available = dynamic_cast<CCustomListBox*>(GetField(GetObjId("CustomTech_Avalible_List_Back")));
    m_bought = dynamic_cast<CCustomListBox*>(GetField(GetObjId("CustomTech_Selected_List_Back")));
    for (CCustomListBox* list : {m_available, m_bought}) {
        if (list != nullptr) {
            // One entry moves between both lists while m_entries owns it, so neither list may
            // delete it.
            list->SetOwnsEntries(0);
            list->SetTintEntries(0); // the entries keep their categories' colours
        }
    }
    // The category colours are the research screen's, with the player's preferences.
    ReconcileTechCategoryColoursOnce(GameFolders().Preferences());
    m_combo = dynamic_cast<ComboBoxWin*>(GetField(GetObjId("CustomTech_Tree_Combo_Back")));
    m_movie = dynamic_cast<BinkMovieWin*>(FindByName("CustomTech_Current_Bink"));
    FillTreeCombo();
    // One slot for each technology ID, empty until TechEntry needs it.
    m_entries.resize(static_cast<size_t>(std::max(GalaxyTechCount(), 0)));
    RecalcPoints();
    // Raised last: OnEvent ignores combo choices until then, so one sent while FillTreeCombo
    // selects its first row would not reach ChooseTree.
    m_created = true;
    return classEditFieldWin::Create();
}

void CSetupTechnologiesWnd::FillTreeCombo() {
    classGalaxy* galaxy = GetGalaxy();
    if (m_combo == nullptr || galaxy == nullptr) {
        return;
    }
    m_combo->Clear();
    for (size_t i = 0; i < galaxy->techTrees.size(); ++i) {
        CTechTree* tree = galaxy->techTrees[i];
        if (tree != nullptr && !IsHiddenTree(tree->GetInternalName())) {
            // The row's value is the tree's index in the galaxy, not its row number, since skipped
            // trees shift the rows. If the tree at index 0 is hidden, the first row carries the
            // value 1. ChooseTree and Refresh rely on this.
            m_combo->AddItem(tree->GetDisplayName().c_str(), static_cast<int32_t>(i), listplace::Last);
        }
    }
    m_combo->SelectFirst();
}

// A technology missing from the race's tree costs nothing, so it does not disturb the sum in
// RecalcPoints.
int32_t CSetupTechnologiesWnd::TechCost(int32_t id) const {
    CTechTreeEntry* entry = RaceTreeEntry(id);
    return entry != nullptr ? entry->cost : 0;
}

// Sums the bought technologies afresh instead of adjusting m_spent, so the total cannot drift from
// m_selected. With costs of 50 and 30 it stores 80 and shows 120 of the 200 left.
void CSetupTechnologiesWnd::RecalcPoints() {
    m_spent = 0;
    for (int32_t id : m_selected) {
        m_spent += TechCost(id);
    }
    SetFieldText(GetObjId("CustomTech_Points_Value"), FormatText("%d", kTechBudget - m_spent).c_str());
    PublishTechPoints(kTechBudget - m_spent, m_spent);
    RefreshTechTabColour();
}

// Goes through the IDs of the race's tree and keeps those not yet bought whose prerequisites are
// all in m_selected. The result is in ascending ID order, which becomes the order of the list.
std::vector<int32_t> CSetupTechnologiesWnd::Available() const {
    std::vector<int32_t> ids;
    const int32_t count = GalaxyTechCount();
    for (int32_t id = 1; id < count; ++id) {
        CTechTreeEntry* entry = RaceTreeEntry(id);
        // The cost is held against the whole budget, not against what is left. With 150 spent, a
        // technology of 90 is still listed, and BuyTech refuses it because 240 exceeds 200.
        if (entry == nullptr || Contains(m_selected, id) || entry->cost > kTechBudget) {
            continue;
        }
        bool ready = true;
        for (int32_t prerequisite : entry->prerequisites) {
            // A prerequisite of -1 ends the list early: from 3, 5, -1, 8 only 3 and 5 are checked.
            // If -1 comes first, the technology has no prerequisites and is ready at once.
            if (prerequisite == -1) {
                break;
            }
            if (!Contains(m_selected, prerequisite)) {
                ready = false;
                break;
            }
        }
        if (ready) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Builds an entry on first request and returns the same one afterwards. The pointer is owned by
// m_entries; callers must not delete it.
CResearchTechItemEntry* CSetupTechnologiesWnd::TechEntry(int32_t id) {
    CTechTreeEntry* tech = RaceTreeEntry(id);
    if (tech == nullptr || id < 0) {
        return nullptr;
    }
    if (static_cast<size_t>(id) >= m_entries.size()) {
        m_entries.resize(static_cast<size_t>(id) + 1);
    }
    // The reference is taken after the resize, which may move the slots and would leave an earlier
    // reference dangling.
    std::unique_ptr<CResearchTechItemEntry>& entry = m_entries[static_cast<size_t>(id)];
    if (!entry) {
        entry = std::make_unique<CResearchTechItemEntry>(m_available, &m_entryLayout,
                                                         "screens\\CustomTechItemEntry.dxpack");
        entry->SetInternalName(tech->internalName.c_str());
        entry->SetTechId(id);
        const char* category = tech->GetCategory();
        // The category becomes part of a file path, so one that is no valid file name leaves the
        // entry without a picture.
        if (IsValidFileName(category)) {
            entry->SetPicture(FormatText("gfx/Thumbnails/tech_%s.png", category).c_str());
        }
        // A technology of no known category (colour 0) keeps the interface colour.
        const uint32_t colour = GetTechCategoryColour(category);
        entry->SetTint(colour != 0 ? colour : GetInterfaceColor());
    }
    // A tree switch may give the ID another technology's name.
    entry->SetTitle(tech->displayName.c_str(), nullptr);
    return entry.get();
}

// Does nothing for a null entry or one that is in neither list.
void CSetupTechnologiesWnd::Unlist(CResearchTechItemEntry* entry) {
    for (CCustomListBox* list : {m_available, m_bought}) {
        if (list != nullptr && entry != nullptr && entry->GetList() == list) {
            list->RemoveEntry(entry);
        }
    }
}

void CSetupTechnologiesWnd::RebuildAvailable() {
    if (m_available == nullptr) {
        return;
    }
    // The list is emptied and filled again, as one purchase or removal can open or close several
    // other technologies.
    m_available->RemoveAllEntries();
    for (int32_t id : Available()) {
        if (CResearchTechItemEntry* entry = TechEntry(id)) {
            Unlist(entry);
            m_available->AppendEntry(entry, 0, 0);
        }
    }
    m_available->Layout();
}

void CSetupTechnologiesWnd::ShowSelectedList() {
    if (m_bought == nullptr) {
        return;
    }
    m_bought->RemoveAllEntries();
    for (int32_t id : m_selected) {
        if (CResearchTechItemEntry* entry = TechEntry(id)) {
            // AddTech calls this before RebuildAvailable, so an entry just bought is still in the
            // available list here and has to leave it before joining this one.
            Unlist(entry);
            m_bought->AppendEntry(entry, 0, 0);
        }
    }
    m_bought->Layout();
}

// Adds without looking at the price and without raising m_changed. Refresh uses it for
// technologies the race already has; purchases pass through BuyTech, which tests the budget first.
// An ID already bought is ignored, so m_selected holds no duplicates.
void CSetupTechnologiesWnd::AddTech(int32_t id) {
    if (Contains(m_selected, id)) {
        return;
    }
    for (CCustomListBox* list : {m_available, m_bought}) {
        if (list != nullptr) {
            // The entry is about to change lists; clearing the choice keeps a following button
            // click from acting on it again.
            list->ClearSelection();
        }
    }
    m_selected.push_back(id);
    ShowSelectedList();
    RecalcPoints();
    // Comes after the ID is stored, since the purchase may complete the prerequisites of others.
    RebuildAvailable();
}

// Prerequisites are not tested here; the available list offers only technologies that have theirs.
bool CSetupTechnologiesWnd::BuyTech(int32_t id) {
    m_changed = true;
    if (id < 0 || RaceTreeEntry(id) == nullptr) {
        return false;
    }
    // Spending the budget exactly is allowed: with 150 spent a cost of 50 reaches 200 and passes,
    // while 51 makes 201 and is refused.
    if (kTechBudget < m_spent + TechCost(id)) {
        QueueMessageBoxAt(kTechPortrait, GameString("Dialog", "CannotAffordTechnology"), nullptr, -1, -1);
        return false;
    }
    AddTech(id);
    // Must follow AddTech, because it copies m_selected into the race.
    ApplyToRace();
    return true;
}

// Takes out the technology and whatever was bought on top of it. If 7 needs 4 and 9 needs 7,
// removing 4 drops all three, and their points return when RecalcPoints sums the rest.
void CSetupTechnologiesWnd::RemoveTech(int32_t id) {
    m_changed = true;
    if (!Contains(m_selected, id)) {
        return;
    }
    for (CCustomListBox* list : {m_available, m_bought}) {
        if (list != nullptr) {
            list->ClearSelection();
        }
    }
    m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), id), m_selected.end());
    // Everything bought that needs it goes too; the search visits each technology once, so a
    // loop of prerequisites ends.
    m_selected.erase(std::remove_if(m_selected.begin(), m_selected.end(),
                                    [id](int32_t other) {
                                        CTechTreeEntry* entry = RaceTreeEntry(other);
                                        return entry != nullptr && entry->RequiresTech(id, true);
                                    }),
                     m_selected.end());
    ShowSelectedList();
    RebuildAvailable();
    RecalcPoints();
    ApplyToRace();
}

// Replaces the race's technologies with the bought ones. Without a pending change or a custom race
// nothing is written, and the flag stays as it was.
void CSetupTechnologiesWnd::ApplyToRace() {
    classCivilization* race = GetCustomRace();
    if (!m_changed || race == nullptr) {
        return;
    }
    // Cleared first, since the loop only adds: a technology the player removed would otherwise
    // remain known.
    race->ResetTechProgress();
    for (int32_t id : m_selected) {
        if (RaceTreeEntry(id) != nullptr) {
            race->MarkTechKnown(id);
        }
    }
    m_changed = false;
}

void CSetupTechnologiesWnd::ShowDetails(int32_t id) {
    CTechTreeEntry* entry = RaceTreeEntry(id);
    if (entry == nullptr) {
        return;
    }
    // The "Cost" text serves as the format string, so its wording in each language has to keep a
    // placeholder for the number.
    std::string text = FormatText(GameString(kTechTexts, "Cost"), entry->cost) + "\n\n" + entry->description;
    std::string uncovers;
    entry->BuildRequiredByText(uncovers);
    // The heading is added only when the technology leads to something.
    if (!uncovers.empty()) {
        text += "\n\n" + std::string(GameString(kTechTexts, "Uncovers")) + "\n" + uncovers;
    }
    SetFieldFormattedText(GetObjId("CustomTech_Discription_FText"), text.c_str());
    SetFieldText(GetObjId("CustomTech_Name_Title"), entry->displayName.c_str());
    ShowTechMovie(*entry);
}

void CSetupTechnologiesWnd::ShowTechMovie(const CTechTreeEntry& entry) {
    BinkMovieWin* movie = m_movie;
    if (movie == nullptr) {
        return;
    }
    // Closed before the checks below, so a technology without a usable movie does not leave the
    // previous one playing.
    movie->Close();
    // The movie's name comes from the rule data and becomes a file name: it must stay in its folder.
    if (entry.model.empty()) {
        return;
    }
    if (!IsValidFileName(entry.model.c_str())) {
        DebugMessage("SetupTechnologiesWnd: refused the movie name '%s'", entry.model.c_str());
        return;
    }
    movie->Open(FormatText("Movies\\Techs\\%s.bik", entry.model).c_str(), kCustomTechMovieFrameRate, 1, 1);
}

// The available list is asked first. OnEvent clears the other list when an entry is chosen, so
// normally just one has a selection. The result is -1 if neither has.
int32_t CSetupTechnologiesWnd::SelectedTechId() const {
    for (CCustomListBox* list : {m_available, m_bought}) {
        if (CCustomListBoxEntry* entry = list != nullptr ? list->GetSelectedEntry() : nullptr) {
            return entry->GetEntryData();
        }
    }
    return -1;
}

// Switches the race's tree and starts the bought list afresh. It does not call ApplyToRace,
// because Refresh calls it and afterwards asks the race for its starting technologies.
void CSetupTechnologiesWnd::ChooseTree(int32_t index) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* race = GetCustomRace();
    if (galaxy == nullptr || race == nullptr || index < 0 || index >= static_cast<int32_t>(galaxy->techTrees.size())) {
        return;
    }
    CTechTree* tree = galaxy->techTrees[static_cast<size_t>(index)];
    // Name and object are set together, as Refresh recognises the race's tree by either. Both
    // precede the rebuilding below, which finds entries and costs through the race.
    race->SetTechTreeName(tree->GetInternalName().c_str());
    race->SetTechTreeObject(tree);
    // IDs bought under the former tree may stand for other technologies in the new one.
    m_selected.clear();
    ShowSelectedList();
    RecalcPoints();
    RebuildAvailable();
}

void CSetupTechnologiesWnd::Refresh() {
    classCivilization* race = GetCustomRace();
    classGalaxy* galaxy = GetGalaxy();
    if (!m_created || race == nullptr) {
        return;
    }
    SetTint(GetInterfaceColor());
    m_selected.clear();
    ShowSelectedList();
    int32_t treeIndex = -1;
    for (size_t i = 0; galaxy != nullptr && i < galaxy->techTrees.size(); ++i) {
        CTechTree* tree = galaxy->techTrees[i];
        if (tree != nullptr && (tree == race->GetTechTree() || tree->GetInternalName() == race->techTreeName) &&
            !IsHiddenTree(tree->GetInternalName())) {
            treeIndex = static_cast<int32_t>(i);
            break;
        }
    }
    // A race whose tree is unknown or hidden gets the combo box's first tree. The row's value is
    // already the galaxy index that ChooseTree expects; -1 makes ChooseTree return without a
    // change.
    if (treeIndex < 0 && m_combo != nullptr && m_combo->GetCount() > 0) {
        m_combo->SelectFirst();
        treeIndex = m_combo->GetList() != nullptr ? m_combo->GetList()->GetFirstSelectedValue() : -1;
    } else if (m_combo != nullptr) {
        m_combo->SelectValue(treeIndex, 0);
    }
    ChooseTree(treeIndex);
    const int32_t count = GalaxyTechCount();
    for (int32_t id = 1; id < count; ++id) {
        if (RaceTreeEntry(id) != nullptr && IsStartingTech(*race, id)) {
            // Since AddTech leaves m_changed alone, loading the race's technologies does not count
            // as an edit.
            AddTech(id);
        }
    }
    RebuildAvailable();
    RecalcPoints();
}

int32_t CSetupTechnologiesWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam p2) {
    // The low 16 bits of the code hold the control's ID: a code ending in 0x0012 comes from
    // control 0x12.
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        m_clicks.Dispatch(control);
        return 1;
    case wevent::EntryDoubleClicked:
        // An entry activated: bought from the available list, removed from the selected one.
        if (auto* entry = reinterpret_cast<CCustomListBoxEntry*>(p2)) {
            const int32_t id = entry->GetEntryData();
            m_changed = true;
            ShowDetails(id);
            // The else matters: BuyTech moves the entry to the bought list, so a separate second
            // test would find it there and remove it again at once.
            if (entry->GetList() == m_available) {
                BuyTech(id);
            } else if (entry->GetList() == m_bought) {
                RemoveTech(id);
            }
        }
        return 1;
    case wevent::EntryActivated:
        // An entry chosen: the other list lets go of its choice and the details show.
        if (auto* entry = reinterpret_cast<CCustomListBoxEntry*>(p2)) {
            CCustomListBox* other = entry->GetList() == m_available ? m_bought : m_available;
            if (other != nullptr) {
                other->ClearSelection();
            }
            ShowDetails(entry->GetEntryData());
        }
        return 1;
    case wevent::ComboChosen:
        if (m_created && m_combo != nullptr && m_combo->GetList() != nullptr) {
            ChooseTree(m_combo->GetList()->GetFirstSelectedValue());
        }
        return 1;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case wevent::MovieEnded:
    case wevent::MovieSkipped:
        return 1;
    default:
        return 0;
    }
}
