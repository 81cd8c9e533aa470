// The news window and its rows: the row rule, the list, GoTo by message type, Done and the news
// switch.
#include "MapView/MainWindows/GNNWnd.h"

#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Civs/Civilization.h"
#include "MapView/GameScreen.h"
#include "Foundation/Helpers.h"
#include "MapView/MapViewHooks.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/DiplomacyMessages.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/Preferences.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"
#include "Window/LayoutPackage.h"

#include <string>

namespace {
// Collects the turn's messages for the player, shows the ones that earn a row in a list, and lets
// the player jump from a row to its subject. Messages arrive through AddNews and wait in
// m_messages, with m_hasIcon kept in step by index; GetsRow is the filter shared by the counting
// and the row building. Refresh fills the list only while it is empty, so ClearNews has to run
// between two sets of messages for new rows to appear. A row stores the index of its message
// rather than the message itself, and GoTo uses that index to pick the popup, map point or panel
// to open.
const char* const kNewsLayout = "screens\\GNNWnd.dxpack";
const char* const kNewsRowLayout = "screens\\GNNEntryWnd.dxpack";
const char* const kNewsTexts = "GNNWnd";
const char* const kNewsOptions = "GameOptions";
// The window's control ids start at this value, so the button handling compares against it before
// it trusts a match with an id.
constexpr uint32_t kNoNewsControl = 0xFFFF;
constexpr int32_t kNewsPlanetLimit = 5000;
constexpr int32_t kPanelDomesticEspionage = 11;
// The improvement pictures a type 1 row shows, and the message types GoTo knows.
const char* const kNewsImprovementFolder = "Gfx/Improvements/query/";
enum : int32_t {
    kNewsImprovement = 1,
    kNewsShipBuilt = 2,
    kNewsMapPoint = 4,
    // Types 18 to 20 are one group; 19 has no name of its own and is written as kNewsTalksFirst +
    // 1 where GoTo switches on the type.
    kNewsTalksFirst = 18,
    kNewsTalksLast = 20,
    kNewsEspionage = 21,
    kNewsAgent = 22,
    kNewsPlanetAgent = 23,
    kNewsMapPointToo = 32,
};

// Read from the preferences at each call rather than cached, so a change of the switch counts at
// once. The callers pass differing fallbacks: "GNN" is on when unset, "EmptyQueue" is off.
bool NewsOption(const char* key, int32_t fallback) {
    return ShellPreferences().GetInt(kNewsOptions, key, fallback) != 0;
}

// A picture path named by a message: its last plain name under the folder it names, else nothing.
std::string NewsPicture(const char* path) {
    const std::string given = path != nullptr ? path : "";
    // Backslashes become slashes first, because the split and the folder checks below look only
    // for '/'. For example ".\Gfx\News\a.png" turns into "./Gfx/News/a.png", splits into
    // "./Gfx/News/" and "a.png", and comes back as "Gfx/News/a.png".
    std::string normal = given;
    for (char& c : normal) {
        c = c == '\\' ? '/' : c;
    }
    const size_t slash = normal.find_last_of('/');
    const std::string name = slash == std::string::npos ? normal : normal.substr(slash + 1);
    if (!IsPlainFileName(name)) {
        return std::string();
    }
    std::string folder = slash == std::string::npos ? std::string() : normal.substr(0, slash + 1);
    // The leading "./" goes before the folder is tested, so that ".//x/" is seen as "/x/" and
    // refused as a path from the root.
    if (folder.rfind("./", 0) == 0) {
        folder.erase(0, 2);
    }
    // Only the game's own picture folders, never a step out of them.
    if (folder.find("..") != std::string::npos || folder.find(':') != std::string::npos ||
        (!folder.empty() && folder[0] == '/')) {
        return std::string();
    }
    return folder + name;
}
} // namespace

CGNNEntryWnd::CGNNEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache) : CCustomListBoxEntry(list) {
    SetName("GNNEntryWnd");
    // Each row of a window is handed the same cache vector, m_rowLayout, which therefore has to
    // outlive the loading of the rows.
    LoadPackage(*this, kNewsRowLayout, "GNN_Report_Back", {.cache = layoutCache});
}

CGNNEntryWnd::~CGNNEntryWnd() = default;

void CGNNEntryWnd::SetMessage(int32_t index, const classCivMessage* message) {
    m_index = index;
    const uint32_t title = GetObjId("GNN_Report_Title");
    const uint32_t picture = GetObjId("GNN_Story_Picture");
    const uint32_t background = GetObjId("GNN_Story_BG_Picture");
    // The index is stored even when there is no message; GoTo checks its range before using it.
    if (message == nullptr) {
        SetFieldText(title, "");
        SetPictureFrame(picture, nullptr);
        SetPictureFrame(background, nullptr);
        return;
    }
    SetFieldText(title, message->text);
    if (message->type == kNewsImprovement) {
        // The row's picture is the built improvement's, named by the message's picture field.
        const std::string name = NewsPicture(message->picture);
        // For an improvement only the last part of the name is kept and put under the query
        // folder: "Gfx/Other/lab.png" becomes "Gfx/Improvements/query/lab.png". An empty name must
        // stay empty here, or the bare folder would be passed as a picture.
        const size_t slash = name.find_last_of('/');
        const std::string plain = slash == std::string::npos ? name : name.substr(slash + 1);
        const std::string shown = plain.empty() ? std::string() : kNewsImprovementFolder + plain;
        SetPictureFrame(picture, shown.empty() ? nullptr : shown.c_str());
        const std::string back = NewsPicture(message->subject);
        SetPictureFrame(background, back.empty() ? nullptr : back.c_str());
    } else {
        const std::string shown = NewsPicture(message->picture);
        SetPictureFrame(picture, shown.empty() ? nullptr : shown.c_str());
        // Rows are filled from one layout, but only improvement rows have a background, so the
        // others clear it explicitly.
        SetPictureFrame(background, nullptr);
    }
}

int32_t CGNNEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    if (EventKind(code) == wevent::LeftClick && GetList() != nullptr) {
        // A click toggles the row: a selected one is deselected, which leaves GoTo with nothing to
        // act on until another row is chosen.
        if (IsSelected() != 0) {
            GetList()->DeselectEntry(this);
        } else {
            GetList()->SelectEntry(this, 0);
        }
        // The row knows its list but not its window, so it climbs the parents until one is a
        // CGNNWnd and tells that one alone. The window merely acknowledges the event; GoTo reads
        // the selection from the list, not from here.
        for (MWin* w = GetList()->GetParent(); w != nullptr; w = w->GetParent()) {
            if (auto* owner = dynamic_cast<CGNNWnd*>(w)) {
                owner->OnEvent(this, EventCode(kNewsRowClicked, 0), static_cast<EventParam>(m_index), 0);
                break;
            }
        }
    }
    return 1;
}

CGNNWnd::CGNNWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("GNNWnd");
}

CGNNWnd::~CGNNWnd() = default;

classEditFieldWin* CreateGNNWnd(MWin* parent) {
    return new CGNNWnd(parent);
}

// Static and free of window state, so the count and the rows can apply the same test. With the
// option on, a type 1 message without an icon is dropped; with the option off it gets its row
// either way.
bool CGNNWnd::GetsRow(const classCivMessage& message, bool hasIcon, bool emptyQueueOption) {
    // The important kinds get a row; an empty build queue (kind 1) only without the option or
    // with its icon.
    if (message.type == 1) {
        return !emptyQueueOption || hasIcon;
    }
    return classCivMessage::IsImportantType(message.type);
}

void CGNNWnd::ClearNews() {
    // The rows go together with the messages, since a row left behind would hold an index into a
    // vector that has been emptied. An empty list is also what makes the next Refresh build rows.
    if (m_list != nullptr) {
        m_list->RemoveAllEntries();
    }
    m_messages.clear();
    m_hasIcon.clear();
}

void CGNNWnd::AddNews(const classCivMessage& message, bool hasIcon) {
    // Both vectors must grow together: CountShownNews and Refresh read m_hasIcon at the index of
    // the message.
    m_messages.push_back(message);
    m_hasIcon.push_back(hasIcon);
}

// Works from the messages and not from the rows, so it is right before the window has ever been
// created or refreshed. HasPopupContent and RequeueNews depend on that.
int32_t CGNNWnd::CountShownNews() const {
    const bool emptyQueue = NewsOption("EmptyQueue", 0);
    int32_t count = 0;
    for (size_t i = 0; i < m_messages.size(); ++i) {
        count += GetsRow(m_messages[i], m_hasIcon[i], emptyQueue) ? 1 : 0;
    }
    return count;
}

int32_t CGNNWnd::Create() {
    // The layout is loaded and the ids looked up once, however often Create is called.
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, kNewsLayout, nullptr, {.tooltips = 1});
        m_goToId = GetObjId("GNN_GoTo_Button");
        m_doneId = GetObjId("GNN_Done_Button");
        m_showId = GetObjId("GNN_Show_Checkbox");
        if (MWin* button = GetField(m_goToId)) {
            button->SetText(GameString(kNewsTexts, "GotoBtn"));
        }
        if (MWin* button = GetField(m_doneId)) {
            button->SetText(GameString(kNewsTexts, "DoneBtn"));
        }
        SetFieldText(GetObjId("GNN_Show_Title"), GameString(kNewsTexts, "OptionLabel"));
        SetFieldText(GetObjId("GNN_Stories_Title"), GameString(kNewsTexts, "StoriesTitle"));
        // Stays null when the field is absent or is not a list box, which is why each use of
        // m_list tests it first.
        m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("GNN_News_Item_Back")));
    }
    return classEditFieldWin::Create();
}

void CGNNWnd::Refresh() {
    // Rows are built only into an empty list, so a repeated Refresh neither doubles them nor loses
    // the player's selection.
    if (m_list != nullptr && m_list->GetEntryCount() == 0) {
        const bool emptyQueue = NewsOption("EmptyQueue", 0);
        for (size_t i = 0; i < m_messages.size(); ++i) {
            if (!GetsRow(m_messages[i], m_hasIcon[i], emptyQueue)) {
                continue;
            }
            auto* row = new CGNNEntryWnd(m_list, &m_rowLayout);
            // The index counts all messages, also the ones skipped above: if message 0 gets no
            // row, the first row carries index 1.
            row->SetMessage(static_cast<int32_t>(i), &m_messages[i]);
            m_list->AppendEntry(row, 0, 1);
        }
        m_list->SelectFirstEntry();
    }
    SetTint(GetInterfaceColor());
    SetFieldChecked(m_showId, NewsOption("GNN", 1) ? 1 : 0);
}

void CGNNWnd::RequeueNews() {
    PopupManager* popups = GetPopupManager();
    // Nothing is queued once the player has switched the news off, even if the window was open at
    // that moment. The request is empty because TakePopupRecord ignores it.
    if (popups != nullptr && CountShownNews() != 0 && NewsOption("GNN", 1)) {
        popups->Add(kPopupNews, PopupRequest{});
    }
}

void CGNNWnd::GoTo() {
    auto* row = m_list != nullptr ? dynamic_cast<CGNNEntryWnd*>(m_list->GetSelectedEntry()) : nullptr;
    if (row == nullptr || row->GetIndex() < 0 || static_cast<size_t>(row->GetIndex()) >= m_messages.size()) {
        return;
    }
    // A copy, so the values used after Hide and the popup calls do not depend on m_messages
    // staying unchanged.
    const classCivMessage message = m_messages[static_cast<size_t>(row->GetIndex())];
    const classGalaxy* galaxy = GameView::Galaxy();
    // The id is tested against 0 to 4999 before the lookup; outside that range, or without a
    // galaxy, the message counts as having no planet.
    classPlanet* planet = galaxy != nullptr && message.objectId >= 0 && message.objectId < kNewsPlanetLimit
                              ? GameActions::Planet(message.objectId)
                              : nullptr;
    PopupManager* popups = GetPopupManager();
    // The player's own planet wins over the message type: a type 4 message about it opens the
    // planet popup, and only one without such a planet scrolls the map. Type 22 is excepted and
    // always reaches the switch.
    if (planet != nullptr && planet->GetOwner() == GetViewingPlayer() && message.type != kNewsAgent) {
        Hide(1);
        PopupRequest request;
        request.Planet = planet;
        if (popups != nullptr) {
            if (message.type == kNewsShipBuilt) {
                popups->Add(kPopupStarport, request);
            } else {
                request.Param = 0;
                popups->Add(kPopupPlanet, request);
            }
        }
        // Queued after the planet or starport request, so the news is added behind the popup the
        // player asked for.
        RequeueNews();
        return;
    }
    switch (message.type) {
    case kNewsMapPoint:
    case kNewsMapPointToo:
        // The window is not hidden here, so the news needs no requeueing.
        MapViewHooks().ScrollMapToPoint(message.positionX, message.positionY, 0.0f, true);
        return;
    case kNewsTalksFirst:
    case kNewsTalksFirst + 1:
    case kNewsTalksLast:
        Hide(1);
        if (classCivilization* player = GameActions::Civ(GetViewingPlayer())) {
            player->RequestTalks(message.link);
        }
        RequeueNews();
        return;
    case kNewsEspionage:
        Hide(1);
        if (CGameScreen* screen = GetGameScreen()) {
            screen->SetPanelMode(kPanelDomesticEspionage, false);
        }
        return;
    case kNewsAgent:
    case kNewsPlanetAgent:
        // Agent placement at the message's planet, when the agent placement window exists.
        Hide(1);
        if (FindCreatedScreen("CPlaceAgentWnd") != nullptr) {
            OpenAgentPlacement(planet);
        }
        return;
    default:
        return;
    }
}

int32_t CGNNWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFF;
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case kNewsRowClicked:
        return 1;
    case wevent::ButtonClicked:
        if (control == m_doneId && m_doneId != kNoNewsControl) {
            Hide(1);
        } else if (control == m_showId && m_showId != kNoNewsControl) {
            // The new state is the reverse of the stored option, not of the checkbox, and the
            // checkbox is then set from it, which keeps the two in agreement.
            const bool on = !NewsOption("GNN", 1);
            ShellPreferences().SetInt(kNewsOptions, "GNN", on ? 1 : 0);
            SetFieldChecked(m_showId, on ? 1 : 0);
        } else if (control == m_goToId && m_goToId != kNoNewsControl) {
            GoTo();
        }
        return 1;
    default:
        return 0;
    }
}
