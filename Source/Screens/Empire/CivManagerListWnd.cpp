// The colony list page: its layout, the table's rebuild, its sorting and the row updates.
#include "Screens/Empire/CivManagerListWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Foundation/IniSettings.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Planet.h"
#include "MapView/GameScreen.h"
#include "Screens/Empire/CivManagerListEntryWnd.h"
#include "Civs/CivilizationLogo.h"
#include "Shell/ScreenRequests.h"

#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>

namespace {
// Builds and maintains a sortable table of the player's planets inside a page loaded from a layout
// package. Create loads the layout and finds the list box; Refresh rebuilds the whole table from
// the galaxy, while UpdatePlanets refills single rows, found by the planet id stored as their
// entry data. Both hand over to SortBy, Refresh unconditionally and UpdatePlanets when a text in
// the sorted column changed. SortBy reads the direction kept for that column. Refresh,
// UpdatePlanets and SortBy touch no rows while the list pointer is null.
constexpr const char* kColonyListTexts = "CivManagerListWnd";
constexpr int32_t kPlanetTableSize = 5000;

// Button names count from 1 while columns count from 0, so column 0 is CivManager_Button_Filter_1.
std::string ColonyHeaderButton(int32_t column) {
    return FormatText("CivManager_Button_Filter_%d", column + 1);
}
// The text key takes the column number unshifted, unlike the button name: column 0 reads the key
// ending in _0 although its button ends in _1.
std::string ColonyHeaderCaption(int32_t column) {
    const std::string key = FormatText("CivManager_Button_Filter_%d", column);
    return GameString(kColonyListTexts, key.c_str());
}
} // namespace

CCivManagerListWnd::CCivManagerListWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CivManagerListWnd");
    Hide(0);
}

int32_t CCivManagerListWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CCivManagerListWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\CivManagerListWnd.dxpack", "CivManager_Details_Sheet",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    for (int32_t column = 0; column < kColumns; ++column) {
        SetFieldText(GetObjId(ColonyHeaderButton(column).c_str()), ColonyHeaderCaption(column).c_str());
    }
    // Looked up after LoadPackage, which supplies the fields. The cast gives null when the field
    // is absent or is not a list box.
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("CivManager_Details_List_Back")));
}

void CCivManagerListWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    const classCivilization* civ = GameView::Player();
    if (civ != nullptr) {
        // The OR fills the top byte and keeps the other three, so 0x003366CC becomes 0xFF3366CC.
        SetTint(civ->raceColor | 0xFF000000u);
        const std::string logo = CivilizationLogoPicture(civ);
        SetPictureFrame(GetObjId("CivManager_Details_Logo"), logo.empty() ? nullptr : logo.c_str());
    }
    SetTintPending(0);
}

CCivManagerListEntryWnd* CCivManagerListWnd::GetRow(int32_t index) const {
    return m_list != nullptr ? dynamic_cast<CCivManagerListEntryWnd*>(m_list->GetEntry(index)) : nullptr;
}

void CCivManagerListWnd::Refresh() {
    if (m_list == nullptr) {
        return;
    }
    // The table is made again from the model, but the row windows of the last table are filled
    // again rather than made anew: making a row's controls costs far more than filling them.
    std::vector<CCivManagerListEntryWnd*> spare;
    // Walking backwards leaves row 0 at the end of spare, and the refill below takes from the end,
    // so old rows are reused in their table order.
    for (int32_t i = m_list->GetEntryCount() - 1; i >= 0; --i) {
        if (auto* row = dynamic_cast<CCivManagerListEntryWnd*>(m_list->GetEntry(i))) {
            spare.push_back(row);
        }
    }
    // Ownership is dropped so that emptying the list does not delete the rows now held in spare,
    // and is given back before new rows are appended.
    m_list->SetOwnsEntries(0);
    m_list->RemoveAllEntries();
    m_list->SetOwnsEntries(1);
    uint32_t rows = 0;
    const classGalaxy* galaxy = GameView::Galaxy();
    const int32_t planets = galaxy != nullptr ? std::min(galaxy->planetCount, kPlanetTableSize) : 0;
    for (int32_t index = 0; index < planets; ++index) {
        const classPlanet* planet = GameView::Planet(index);
        // Only ownership is tested here, so an owned planet without a colony still gets a row; the
        // sort puts it last.
        if (planet == nullptr || planet->GetOwner() != g_currentPlayer) {
            continue;
        }
        CCivManagerListEntryWnd* row = nullptr;
        if (spare.empty()) {
            row = new CCivManagerListEntryWnd(m_list, &m_rowLayoutCache);
        } else {
            row = spare.back();
            spare.pop_back();
        }
        row->Fill(planet, nullptr);
        // The planet id is how UpdatePlanets finds the row again and how SortBy breaks ties, so it
        // must be set whenever a reused row gets another planet.
        row->SetEntryData(planet->GetId());
        m_list->AppendEntry(row, 0, 0);
        ++rows;
    }
    // Rows left over when the player has fewer planets than before belong to no list at this
    // point, so they are deleted here.
    for (CCivManagerListEntryWnd* row : spare) {
        delete row;
    }
    m_list->Layout();
    SetFieldText(GetObjId(ColonyHeaderButton(0).c_str()),
                 (ColonyHeaderCaption(0) + FormatText(" (%lu)", rows)).c_str());
    SortBy(m_sortColumn);
}

// Sorts by the column in its stored direction without changing that direction, so Refresh and
// UpdatePlanets can repeat the current sort. A column out of range changes nothing.
void CCivManagerListWnd::SortBy(int32_t column) {
    if (column < 0 || column >= kColumns) {
        return;
    }
    for (int32_t c = 0; c < kColumns; ++c) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(ColonyHeaderButton(c).c_str())))) {
            button->SetLatched(c == column ? 1 : 0);
            button->SetPushMode(c == column ? 0 : 1);
        }
    }
    m_sortColumn = column;
    if (m_list == nullptr) {
        return;
    }
    const bool ascending = m_ascending[static_cast<size_t>(column)] != 0;
    // What the rows compare is worked out once per row, not again in every comparison.
    const bool numeric = CCivManagerListEntryWnd::IsNumericColumn(column);
    // Must run before SortEntries: the comparison below reads the stored colony flag and key, not
    // the planet. The unchecked cast relies on the list holding only rows of this class, as
    // Refresh appends them.
    for (int32_t i = 0; i < m_list->GetEntryCount(); ++i) {
        static_cast<CCivManagerListEntryWnd*>(m_list->GetEntry(i))->PrepareSortKey(column);
    }
    // A strict order: rows without a colony of the player go last in either direction, and rows
    // that compare equal keep their planet id order, so a sort gives the same table every time.
    m_list->SortEntries(
        [column, ascending, numeric](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) -> int32_t {
            const auto& ra = static_cast<const CCivManagerListEntryWnd&>(a);
            const auto& rb = static_cast<const CCivManagerListEntryWnd&>(b);
            const bool ha = ra.SortHasColony(), hb = rb.SortHasColony();
            // Decided before the direction is applied, so a descending sort does not bring rows
            // without a colony to the top.
            if (ha != hb) {
                return ha ? -1 : 1;
            }
            int32_t c = 0;
            if (ha) {
                c = numeric ? (ra.SortKey() < rb.SortKey()   ? -1
                               : ra.SortKey() > rb.SortKey() ? 1
                                                             : 0)
                            : CCivManagerListEntryWnd::CompareColumn(column, ra, rb);
            }
            if (!ascending) {
                c = -c;
            }
            // The tie-break comes after the negation and so ignores the direction: planets 7 and
            // 12 with equal keys stand as 7, 12 both ascending and descending.
            if (c == 0) {
                c = ra.GetEntryData() < rb.GetEntryData() ? -1 : ra.GetEntryData() > rb.GetEntryData() ? 1 : 0;
            }
            return c;
        },
        1);
    m_list->Layout();
}

void CCivManagerListWnd::ClickHeader(int32_t column) {
    if (column < 0 || column >= kColumns) {
        return;
    }
    // Each column keeps its own direction and all start ascending, so the first click on a column
    // sorts it descending and the next one ascending.
    m_ascending[static_cast<size_t>(column)] ^= 1;
    SortBy(column);
}

// After a false result the row has left the list and must not be used again. sortedChanged is only
// ever set to true here, so one flag can gather the result of many rows.
bool CCivManagerListWnd::RefillRow(CCivManagerListEntryWnd* row, const classPlanet* planet, bool* sortedChanged) {
    if (planet == nullptr || planet->GetOwner() != g_currentPlayer || planet->GetColony() == nullptr) {
        // The player lost the planet: its row goes, so its buttons cannot act on another's colony.
        m_list->RemoveEntry(row);
        return false;
    }
    CCivManagerListEntryWnd::ChangeFlags changed{};
    row->Fill(planet, &changed);
    if (changed[static_cast<size_t>(m_sortColumn)]) {
        *sortedChanged = true;
    }
    return true;
}

void CCivManagerListWnd::UpdatePlanet(int32_t planetId) {
    UpdatePlanets({planetId});
}

void CCivManagerListWnd::UpdatePlanets(const std::vector<int32_t>& planetIds) {
    if (m_list == nullptr) {
        return;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    bool sortedChanged = false;
    bool removed = false;
    // Each id finds its own row: a vector as long as the table is no licence to refill rows from
    // planets of other ids.
    for (int32_t id : planetIds) {
        // Ids without a row are skipped, so a newly gained planet appears only with the next
        // Refresh.
        auto* row = dynamic_cast<CCivManagerListEntryWnd*>(m_list->FindEntryByData(id));
        if (row == nullptr) {
            continue;
        }
        const classPlanet* planet =
            galaxy != nullptr && id >= 0 && id < kPlanetTableSize ? GameView::Planet(id) : nullptr;
        // The compound assignment runs RefillRow for each row found, even after one was removed; a
        // short-circuiting test would leave the later rows stale.
        removed |= !RefillRow(row, planet, &sortedChanged);
    }
    if (removed) {
        m_list->Layout();
    }
    // Sorting waits until all ids are done, so a batch costs one sort at most.
    if (sortedChanged) {
        SortBy(m_sortColumn);
    }
}

const classPlanet* CCivManagerListWnd::GetSelectedPlanet() const {
    auto* row = m_list != nullptr ? dynamic_cast<CCivManagerListEntryWnd*>(m_list->GetSelectedEntry()) : nullptr;
    // The colony is checked at the time of the call, so a row whose planet was lost since its last
    // fill yields null and the map and popup actions do nothing.
    return row != nullptr && row->OwnColony() != nullptr ? row->GetPlanet() : nullptr;
}

int32_t CCivManagerListWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    // The low 16 bits of the code carry the control's id, compared below with the header buttons'
    // ids.
    const uint32_t id = code & 0xFFFFu;
    switch (kind) {
    case wevent::ButtonClicked:
        for (int32_t column = 0; column < kColumns; ++column) {
            if (id == GetObjId(ColonyHeaderButton(column).c_str())) {
                ClickHeader(column);
                break;
            }
        }
        return 1;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    case wevent::EntryDoubleClicked:
        // The planet screen goes back to the manager when it closes.
        if (const classPlanet* planet = GetSelectedPlanet()) {
            QueuePlanetPopup(GameActions::Planet(planet->GetId()), panelmode::CivManager);
        }
        return 1;
    case wevent::EntryActivated:
        // With the game option on, the map follows the chosen colony, even when it is in view.
        if (GameFolders().Preferences().GetInt("GameOptions", "ScrollToSelectedPlanetsInColonyManager", 0) == 1) {
            if (const classPlanet* planet = GetSelectedPlanet()) {
                const Vec3& at = planet->GetPosition();
                MapViewHooks().ScrollMapToPoint(at.x, at.y, at.z, false);
            }
        }
        return 1;
    default:
        break;
    }
    (void)sender;
    (void)p1;
    (void)p2;
    return 0;
}
