// The events page and its rows.
#include "Screens/Empire/CivManagerEventWnd.h"

#include "Civs/CivMessage.h"
#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Civs/CivilizationLogo.h"
#include "Screens/Empire/EmpireFigures.h"

#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {
// Builds a page of the player's message history and filters it by message type. Creating the page
// loads its layout once and looks up the list; Refresh then turns history entries not yet read
// into rows, sorts every row into a shown or a hidden group and recolours the filter buttons.
// Clicks arrive in OnEvent, change the filter flags and run Refresh again. The count of history
// entries already read links the passes: resetting it to zero, as ApplyTint does, makes the next
// Refresh rebuild the rows.
constexpr const char* kEventTexts = "CivManagerEventWnd";

bool TypeIsOneOf(int32_t type, std::initializer_list<int32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The message types each filter hides when off.
const std::initializer_list<int32_t> kEventFilterTypes[CCivManagerEventWnd::kFilters] = {
    {8, 24, 36, 38}, {7}, {4, 32, 34}, {29}, {3, 18, 19, 20}, {5}, {21, 22, 23}, {25, 26}};

// Layout names count from 1 while filters count from 0, so filter 0 gives
// CivManager_Event_Filter_Image_1.
std::string EventFilterImage(int32_t filter) {
    return FormatText("CivManager_Event_Filter_Image_%lu", static_cast<uint32_t>(filter + 1));
}

// Alpha is fixed at 0xFF; (0, 255, 255) gives 0xFF00FFFF.
uint32_t EventArgb(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}
} // namespace

CCivManagerEventEntryWnd::CCivManagerEventEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("CivManagerEventEntryWnd");
    LoadPackage(*this, "screens\\CivEventEntryWnd.dxpack", "CivManager_Event_Entry_Back", {.cache = layoutCache});
    if (const classCivilization* civ = GameView::Player()) {
        // The OR forces the alpha byte to full whatever raceColor holds there. The colour is read
        // only here, so a row keeps it until it is rebuilt.
        SetTint(civ->raceColor | 0xFF000000u);
    }
    SetDisabled(1, 0);
}

void CCivManagerEventEntryWnd::Fill(const CivMessageRecord& message) {
    m_text = message.text;
    m_type = message.type;
    m_turn = message.turn;
    SetFieldText(GetObjId("CivManager_Event_Date_Title"), FormatTurnDate(m_turn).c_str());
    SetFieldText(GetObjId("CivManager_Event_Discription_Title"), m_text.c_str());
    const uint32_t image = GetObjId("CivManager_Event_Entry_Image");
    SetPictureFrame(image, CCivManagerEventWnd::IconOfType(m_type));
    if (MWin* control = GetField(image)) {
        const uint32_t tint = CCivManagerEventWnd::TintOfType(m_type);
        control->SetHueShift(1);
        // Each cast keeps the low eight bits, which drops the alpha: 0xFFFF0000 passes 255, 0, 0.
        control->SetTintRGB(static_cast<uint8_t>(tint >> 16), static_cast<uint8_t>(tint >> 8),
                            static_cast<uint8_t>(tint));
    }
}

CCivManagerEventWnd::CCivManagerEventWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CivManagerEventWnd");
    Hide(0);
}

// The list, a child window, deletes its own rows.
CCivManagerEventWnd::~CCivManagerEventWnd() = default;

int32_t CCivManagerEventWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CCivManagerEventWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\CivEventWnd.dxpack", "CivManager_Event_Back",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    // Gives null if the field is missing or isn't a list box, and Refresh then does nothing.
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("CivManager_Event_List_Back")));
    for (int32_t k = 0; k < kFilters; ++k) {
        const std::string title = FormatText("CivManager_Event_Filter_Title_%lu", static_cast<uint32_t>(k + 1));
        // Text keys count from 0 though the title fields count from 1: filter 0 puts
        // MainEventFilter0 into CivManager_Event_Filter_Title_1.
        const std::string key = FormatText("MainEventFilter%lu", static_cast<uint32_t>(k));
        SetFieldText(GetObjId(title.c_str()), GameString(kEventTexts, key.c_str()));
        if (MWin* image = GetField(GetObjId(EventFilterImage(k).c_str()))) {
            image->SetHueShift(1);
        }
    }
    const char* const headings[] = {"CivManager_Event_Date_Filter", "CivManager_Event_Type_Filter",
                                    "CivManager_Event_Discription_Filter"};
    for (int32_t i = 0; i < 3; ++i) {
        const std::string key = FormatText("CivManager_Button_Filter_%d", i);
        SetFieldText(GetObjId(headings[i]), GameString(kEventTexts, key.c_str()));
    }
}

// Icons don't follow the filter groups: type 24 shares a filter with 8 but shows the planet, and
// 37 has an icon here but no filter. Unlisted types, such as 3, get the flag.
const char* CCivManagerEventWnd::IconOfType(int32_t type) {
    if (TypeIsOneOf(type, {4, 32, 34})) {
        return "Gfx/InfoIcons/Ship.png";
    }
    if (type == 5) {
        return "Gfx/InfoIcons/Skull_Dropdown_Logo.png";
    }
    if (type == 7) {
        return "Gfx/InfoIcons/Research.png";
    }
    if (TypeIsOneOf(type, {8, 36, 37, 38})) {
        return "Gfx/InfoIcons/Diplomacy.png";
    }
    if (TypeIsOneOf(type, {24, 35})) {
        return "Gfx/InfoIcons/Planet.png";
    }
    if (type == 25) {
        return "Gfx/InfoIcons/Trade_Dropdown_Logo.png";
    }
    if (TypeIsOneOf(type, {29, 30, 31})) {
        return "Gfx/InfoIcons/Dialog_Dropdown_Logo.png";
    }
    return "Gfx/InfoIcons/Flag_Dropdown_Logo.png";
}

// Colours are grouped separately from both icons and filters; unlisted types, such as 7, come out
// blue.
uint32_t CCivManagerEventWnd::TintOfType(int32_t type) {
    if (TypeIsOneOf(type, {3, 19, 34, 35, 36})) {
        return EventArgb(0, 255, 255);
    }
    if (TypeIsOneOf(type, {4, 5, 8, 18, 30, 31})) {
        return EventArgb(255, 0, 0);
    }
    if (type == 6) {
        return EventArgb(0, 0, 0);
    }
    if (TypeIsOneOf(type, {24, 25, 32, 37})) {
        return EventArgb(0, 255, 0);
    }
    if (TypeIsOneOf(type, {29, 38})) {
        return EventArgb(255, 255, 0);
    }
    return EventArgb(0, 0, 255);
}

// A type is rejected only when the filter that lists it is off: with filter 0 off, 24 fails, while
// 6 passes under any setting.
bool CCivManagerEventWnd::PassesFilters(int32_t type) const {
    for (int32_t k = 0; k < kFilters; ++k) {
        if (!m_filterOn[static_cast<size_t>(k)] && TypeIsOneOf(type, kEventFilterTypes[k])) {
            return false;
        }
    }
    return true;
}

void CCivManagerEventWnd::Refresh() {
    if (m_list == nullptr) {
        return;
    }
    const classCivilization* civ = GameView::Player();
    const auto history = civ != nullptr ? static_cast<uint32_t>(civ->GetMessageHistoryCount()) : 0u;
    // A history shorter than the rows made (cleared by a new game or a load) starts the list again.
    if (m_rowsAdded == 0 || history < m_rowsAdded) {
        // A zero count can also come from ApplyTint with old rows still listed, so they are
        // removed before the loop adds them again.
        m_list->RemoveAllEntries();
        m_rowsAdded = 0;
    }
    // With no player the history counts as 0, so the step above has already emptied the list.
    if (civ == nullptr) {
        return;
    }
    // Reads only what is new: with 5 entries read and 7 in the history, it makes rows for 5 and 6.
    // Inserting each at 0 while counting upwards puts the newest first.
    for (uint32_t i = m_rowsAdded; i < history; ++i) {
        const std::optional<CivMessageRecord> message = civ->GetMessageHistoryEntry(static_cast<int32_t>(i));
        if (!message) {
            continue;
        }
        auto* row = new CCivManagerEventEntryWnd(m_list, &m_rowLayoutCache);
        row->Fill(*message);
        m_list->InsertEntry(row, 0, 0);
    }
    // Older rows are regrouped too, since a filter may have changed since they were made. The cast
    // relies on the list holding only rows of this page's entry class.
    for (int32_t i = 0; i < m_list->GetEntryCount(); ++i) {
        auto* row = static_cast<CCivManagerEventEntryWnd*>(m_list->GetEntry(i));
        m_list->SetEntryGroup(PassesFilters(row->GetMessageType()) ? 2 : 1, row);
    }
    // Counts history entries read, not rows made, so entries that returned no message aren't tried
    // again.
    m_rowsAdded = history;
    m_list->SetGroupFilter(2);
    m_list->Layout();
    TintFilterImages();
}

void CCivManagerEventWnd::TintFilterImages() {
    for (int32_t k = 0; k < kFilters; ++k) {
        if (MWin* image = GetField(GetObjId(EventFilterImage(k).c_str()))) {
            const bool on = m_filterOn[static_cast<size_t>(k)];
            // Green marks a filter that is on, red one that is off.
            image->SetTintRGB(on ? 0 : 255, on ? 255 : 0, 0);
        }
    }
}

// An index outside 0 to 7 is ignored. With only set, repeating the call on the same filter leaves
// it on, whereas a plain toggle switches it back.
void CCivManagerEventWnd::ToggleFilter(int32_t filter, bool only) {
    if (filter < 0 || filter >= kFilters) {
        return;
    }
    if (only) {
        m_filterOn.fill(false);
        m_filterOn[static_cast<size_t>(filter)] = true;
    } else {
        m_filterOn[static_cast<size_t>(filter)] = !m_filterOn[static_cast<size_t>(filter)];
    }
    Refresh();
}

void CCivManagerEventWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (const classCivilization* civ = GameView::Player()) {
        SetTint(civ->raceColor | 0xFF000000u);
        const std::string logo = CivilizationLogoPicture(civ);
        // An empty logo path is passed as a null pointer rather than an empty string.
        SetPictureFrame(GetObjId("CivManager_Event_Logo"), logo.empty() ? nullptr : logo.c_str());
    }
    SetTintPending(0);
    // Rows take the player's colour when constructed, so the next Refresh has to make them anew;
    // this method doesn't call it.
    m_rowsAdded = 0;
}

int32_t CCivManagerEventWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    // The low 16 bits carry the control's id, compared below with each filter image's id.
    const uint32_t id = code & 0xFFFFu;
    if (kind == wevent::ButtonClicked || kind == wevent::ButtonRightClicked) {
        for (int32_t k = 0; k < kFilters; ++k) {
            if (id == GetObjId(EventFilterImage(k).c_str())) {
                ToggleFilter(k, kind == wevent::ButtonRightClicked);
                break;
            }
        }
        // Returns 1 for every button click, including one that matched no filter.
        return 1;
    }
    if (StopsAtScreen(kind) || kind == wevent::EntryDoubleClicked || kind == wevent::EntryActivated) {
        return 1;
    }
    (void)sender;
    (void)p1;
    (void)p2;
    return 0;
}
