// The rally point dialog: the list of types or points, the name, the minimap and the buttons.
#include "Screens/Ships/RallyPointWnd.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "MapView/GameScreen.h"
#include "MapView/MiniMap.h"
#include "Planets/Colony.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/PlanetScreensLink.h"
#include "Ships/StarShip.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {
// Runs one dialog in two modes: mode 0 edits a rally point's type and name or disbands it, and the
// other mode assigns a point, Home or None to a planet's colony or a ship. SetContext stores the
// objects as ids that are looked up again at each use. SetMode then fills the list, reading the
// ship to decide on Home, and Refresh selects the current entry and passes it to OnItemSelected.
// Picks wait in m_chosenType, m_pointId and m_homeChosen until Set, while name edits and Disband
// take effect at once.
const char* const kRallyTexts = "RallyPointWnd";
// The longest name the name field takes.
constexpr int32_t kRallyNameLimit = 64;
// The map view's event for an object whose looks changed.
constexpr int32_t kRallyObjectChanged = 1039;

// Ignores case, so "alpha" sorts before "Beta", where a plain comparison would put the capital
// first. The cast to unsigned char is required because tolower is undefined for negative values
// other than EOF.
bool RallyTextLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}
} // namespace

CRallyPointWnd::CRallyPointWnd(MWin* parent) : classEditFieldWin(parent) {
    // Must happen before CreateLayout loads the package, which contains the minimap control.
    RegisterMiniMapType(*GetControlSet());
    Hide(1);
    SetName("RallyPointWnd");
}

CRallyPointWnd::~CRallyPointWnd() = default;

void CRallyPointWnd::CreateLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Has to be set before the end of this method: SetMode calls CreateLayout again, and without
    // the flag the two would call each other forever.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\RallyPointWnd.dxpack", "Rally_Window_Back", {.fit = BackFit::AtBack});
    SetFieldText(GetObjId("Rally_Button_1"), GameString(kRallyTexts, "CancelBtn"));
    SetFieldText(GetObjId("Rally_Button_2"), GameString(kRallyTexts, "DisbandBtn"));
    SetFieldText(GetObjId("Rally_Button_3"), GameString(kRallyTexts, "SetBtn"));
    SetFieldFormattedText(GetObjId("Rally_Details_Text_Back"), "");
    m_list = dynamic_cast<ListBoxWin*>(GetField(GetObjId("Rally_Details_List_Back")));
    m_miniMap = dynamic_cast<CMiniMap*>(GetField(GetObjId("Rally_MiniMap_Window")));
    if (m_miniMap != nullptr) {
        m_miniMap->Show();
        MiniMapSwitches& layers = m_miniMap->Switches();
        // Of the five switches set here only the rally points and the tracked object are on.
        layers.ownership = 0;
        layers.ranges = 0;
        layers.ships = 0;
        layers.rallyPoints = 1;
        layers.trackedObject = 1;
        m_miniMap->SetDirty(1, 0);
    }
    // Fills the list and captions for mode 0, so the dialog has content even before a caller picks
    // a mode.
    SetMode(0);
}

int32_t CRallyPointWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    CreateLayout();
    return classEditFieldWin::Create();
}

void CRallyPointWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    SetTint(GetInterfaceColor());
    if (m_miniMap != nullptr) {
        m_miniMap->Reset();
        m_miniMap->SetName("RallyPointMiniMap");
    }
    SetTintPending(0);
}

// Looks the id up at each call, so no pointer to a removed point is kept. A point that the galaxy
// still finds but that is marked destroyed counts as none.
classRallyPoint* CRallyPointWnd::GetRallyPoint() const {
    classGalaxy* galaxy = GetGalaxy();
    auto* point = galaxy != nullptr && m_pointId >= 0
                      ? dynamic_cast<classRallyPoint*>(galaxy->FindRallyPoint(m_pointId))
                      : nullptr;
    return point != nullptr && point->IsDestroyed() == 0 ? point : nullptr;
}

classPlanet* CRallyPointWnd::ContextPlanet() const {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && m_planetId >= 0 ? galaxy->GetPlanet(m_planetId) : nullptr;
}

classStarShip* CRallyPointWnd::ContextShip() const {
    classGalaxy* galaxy = GetGalaxy();
    classStarShip* ship = galaxy != nullptr && m_shipId >= 0 ? galaxy->FindShip(m_shipId) : nullptr;
    return ship != nullptr && ship->IsDestroyed() == 0 ? ship : nullptr;
}

// Null objects are stored as -1, which the lookups treat as none. The flag marks a point that
// Cancel is to remove again in mode 0. Call this before SetMode, which needs the ship, and
// Refresh, which needs the point.
void CRallyPointWnd::SetContext(XRObject* rallyPoint, classPlanet* planet, classStarShip* ship, int32_t newFlag) {
    m_pointId = rallyPoint != nullptr ? rallyPoint->GetId() : -1;
    m_planetId = planet != nullptr ? planet->GetId() : -1;
    m_shipId = ship != nullptr ? ship->GetId() : -1;
    m_newFlag = newFlag != 0 ? 1 : 0;
}

// Any mode but 0 builds the assignment list. Both branches set the captions, the name field's
// read-only state and the Disband button, because the same window is switched back and forth.
// Nothing is selected here; that is left to Refresh.
void CRallyPointWnd::SetMode(int32_t mode) {
    CreateLayout();
    m_mode = mode;
    m_homeChosen = false;
    if (m_list != nullptr) {
        m_list->Clear();
    }
    const uint32_t name = GetObjId("Rally_Details_Title");
    if (mode == 0) {
        for (uint32_t type = 0; type < 3; ++type) {
            if (m_list != nullptr) {
                // The item's value is the type number itself, which OnSet later hands to the
                // point; type 2 takes its text from the key "RallyPointType2".
                m_list->AddItem(GameString(kRallyTexts, FormatText("RallyPointType%lu", type).c_str()),
                                static_cast<int32_t>(type), listplace::Last, 0, 0);
            }
        }
        SetFieldText(GetObjId("Rally_Details_List_Title"), GameString(kRallyTexts, "ChoosePromptSet"));
        SetFieldText(GetObjId("Rally_Diologue_Title"), GameString(kRallyTexts, "RallyPointWndSet"));
        SetFieldReadOnly(name, 0);
        SetFieldHidden(GetObjId("Rally_Button_2"), 0, 0);
        return;
    }
    // The player's living points sorted by text, case-insensitively; then Home and None in front.
    std::vector<std::pair<std::string, int32_t>> points;
    classGalaxy* galaxy = GetGalaxy();
    for (XRObject* point = galaxy != nullptr ? galaxy->GetFirstRallyPoint() : nullptr; point != nullptr;
         point = dynamic_cast<XRObject*>(point->GetNext())) {
        if (point->IsDestroyed() == 0 && point->GetOwner() == g_currentPlayer) {
            // The position tells points of the same name apart, as in "Gamma (12,7)", and the id
            // becomes the item's value.
            points.emplace_back(
                FormatText("%s (%ld,%ld)", point->GetName().c_str(), point->GetTileX(), point->GetTileY()),
                point->GetId());
        }
    }
    // Stable, so points whose texts differ at most in case keep the order in which the galaxy
    // lists them.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return RallyTextLess(a.first, b.first); });
    if (m_list != nullptr) {
        m_list->AddItem(GameString(kRallyTexts, "None"), kNoneValue, listplace::Last, 0, 0);
        classStarShip* ship = ContextShip();
        // Home is offered only to a ship that is not in orbit of a planet; for a planet context
        // ContextShip normally gives null. None stays the first entry either way.
        if (ship != nullptr && ship->pOrbitPlanet == nullptr) {
            m_list->AddItem(GameString(kRallyTexts, "Home"), kHomeValue, listplace::Last, 0, 0);
        }
        for (const auto& [text, id] : points) {
            m_list->AddItem(text.c_str(), id, listplace::Last, 0, 0);
        }
    }
    SetFieldText(GetObjId("Rally_Details_List_Title"), GameString(kRallyTexts, "ChoosePromptAssign"));
    SetFieldText(GetObjId("Rally_Diologue_Title"), GameString(kRallyTexts, "RallyPointWndAssign"));
    SetFieldReadOnly(name, 1);
    SetFieldHidden(GetObjId("Rally_Button_2"), 1, 0);
}

void CRallyPointWnd::Refresh() {
    CreateLayout();
    classRallyPoint* point = GetRallyPoint();
    if (m_miniMap != nullptr) {
        m_miniMap->SetDirty(1, 0);
        if (point != nullptr) {
            m_miniMap->SetTrackedObject(point);
        }
        m_miniMap->Repaint();
    }
    if (m_list != nullptr) {
        int32_t value = 0;
        if (m_mode == 1) {
            // A point that is not in the list, such as one of another owner, falls back to None.
            // In mode 0 the value is the point's type instead, or 0 without a point.
            value =
                point != nullptr && m_list->FindItemByValue(point->GetId()) != nullptr ? point->GetId() : kNoneValue;
        } else {
            value = point != nullptr ? point->GetMode() : 0;
        }
        m_list->SelectItemByValue(value, 0);
        // Called directly so that the description, the name and the stored choice match the
        // selected item.
        OnItemSelected(value);
    }
    classEditFieldWin::Refresh();
}

// In mode 0 the value is a type and is only remembered for OnSet. Otherwise it is a point's id or
// one of the two special values, and m_pointId is replaced, so the context's original point is
// forgotten as soon as another entry is picked.
void CRallyPointWnd::OnItemSelected(int32_t value) {
    const uint32_t description = GetObjId("Rally_Details_Text_Back");
    if (m_mode == 0) {
        SetFieldFormattedText(description,
                              GameString(kRallyTexts, FormatText("RallyPointTypeDescription%lu", value).c_str()));
        m_chosenType = value;
    } else {
        classGalaxy* galaxy = GetGalaxy();
        classRallyPoint* point =
            galaxy != nullptr && value >= 0 ? dynamic_cast<classRallyPoint*>(galaxy->FindRallyPoint(value)) : nullptr;
        if (point != nullptr && point->IsDestroyed() != 0) {
            point = nullptr;
        }
        // Home and None both leave -1 here; m_homeChosen is what tells them apart in AssignToShip.
        m_pointId = point != nullptr ? point->GetId() : -1;
        m_homeChosen = false;
        if (point != nullptr) {
            SetFieldFormattedText(
                description,
                GameString(kRallyTexts, FormatText("RallyPointTypeDescription%lu", point->GetMode()).c_str()));
            m_chosenType = point->GetMode();
        } else if (value == kHomeValue && ContextShip() != nullptr && ContextShip()->GetHomePlanet() != nullptr) {
            m_homeChosen = true;
            SetFieldFormattedText(description, ContextShip()->GetHomePlanet()->GetName().c_str());
        } else {
            SetFieldFormattedText(description, GameString(kRallyTexts, "NoRallyPoint"));
        }
    }
    // Looked up after m_pointId may have changed, so the name shown is that of the point just
    // picked.
    classRallyPoint* point = GetRallyPoint();
    SetFieldTextLimited(GetObjId("Rally_Details_Title"),
                        point != nullptr ? point->GetName().c_str() : GameString(kRallyTexts, "None"), kRallyNameLimit);
}

// A point takes precedence, then Home; with neither, the ship's orders are cleared. OnItemSelected
// keeps the first two from being set together.
void CRallyPointWnd::AssignToShip(classStarShip& ship) {
    if (classRallyPoint* point = GetRallyPoint()) {
        bool leftOrbit = false;
        ship.SendToRallyPoint(point, &leftOrbit);
        // A ship that leaves orbit changes what the main screen shows for the planet, so that
        // panel is refreshed.
        if (leftOrbit) {
            InterfaceHooks().RefreshMainScreenContext();
        }
        return;
    }
    if (m_homeChosen) {
        ship.SendHome();
    } else {
        ship.ClearOrders(1);
    }
}

// Mode 0 writes the remembered type to the point. The other mode hands the picked point to the
// planet's colony or to the ship; if both are in the context, the planet wins.
void CRallyPointWnd::OnSet() {
    if (m_mode == 0) {
        if (classRallyPoint* point = GetRallyPoint()) {
            point->SetMode(m_chosenType);
        }
        Hide(1);
        return;
    }
    if (classPlanet* planet = ContextPlanet()) {
        if (classColony* colony = planet->GetColony()) {
            // With None picked this passes null, as GetRallyPoint finds nothing.
            colony->SetRallyTarget(GetRallyPoint());
        }
        PlanetScreens().RefreshVisiblePlanetScreens();
    } else if (classStarShip* ship = ContextShip()) {
        AssignToShip(*ship);
    }
    Hide(1);
}

void CRallyPointWnd::OnDisband() {
    classRallyPoint* point = GetRallyPoint();
    classGalaxy* galaxy = GetGalaxy();
    if (point != nullptr) {
        point->SetActive(0);
        // From here on GetRallyPoint returns null for this point, so the rest works with the local
        // pointer. Orders and colony targets that refer to the point are dropped next.
        point->SetDestroyed(1);
        if (galaxy != nullptr) {
            galaxy->CancelOrdersToTarget(point);
            // Colonies that send their ships to the point lose it as their target too.
            if (classCivilization* owner = galaxy->GetCivilization(point->GetOwner())) {
                owner->RetargetColonyRallies(point, nullptr);
            }
        }
    }
    Hide(1);
    if (CGameScreen* screen = GetGameScreen()) {
        // The point may have been what the context area showed, so it is told to show nothing.
        // This runs even if no point was found.
        screen->ShowContextFor(nullptr);
    }
}

// Removes only a point flagged as new in SetContext; an existing one stays. A name typed meanwhile
// is already on the point and is not taken back.
void CRallyPointWnd::OnCancel() {
    if (m_mode == 0 && m_newFlag != 0) {
        if (classRallyPoint* point = GetRallyPoint()) {
            point->SetActive(0);
            point->SetDestroyed(1);
        }
    }
    Hide(1);
}

int32_t CRallyPointWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    // Relies on the numeric order of the event constants: kinds outside MouseMove to ItemPicked
    // are left to others.
    if (kind < wevent::MouseMove || kind > wevent::ItemPicked) {
        return 0;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind == wevent::ItemPicked) {
        // Going through 32 unsigned bits restores negative item values: 0xFFFFFFFF becomes -1.
        OnItemSelected(static_cast<int32_t>(static_cast<uint32_t>(p1)));
        return 1;
    }
    if (kind == wevent::EnterPressed || kind == wevent::TextEdited) {
        // The name is written on each edit, not at Set, and only in mode 0. A text of 70
        // characters is cut to its first 64.
        if (classRallyPoint* point = GetRallyPoint(); point != nullptr && m_mode == 0) {
            std::string text = GetFieldText(GetObjId("Rally_Details_Title"));
            if (text.size() > static_cast<size_t>(kRallyNameLimit)) {
                text.resize(static_cast<size_t>(kRallyNameLimit));
            }
            point->SetName(text);
            MapViewHooks().NotifyMapViewObject(kRallyObjectChanged, point);
        }
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    // The control's id sits in the low 16 bits of the code, so both sides are masked: 0x00050012
    // is compared as 0x0012.
    const uint32_t control = code & 0xFFFFu;
    auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFFu); };
    if (is("Rally_Button_3")) {
        OnSet();
    } else if (is("Rally_Button_2")) {
        if (m_mode == 0) {
            OnDisband();
        }
    } else if (is("Rally_Button_1")) {
        OnCancel();
    } else {
        return 0;
    }
    // Reached after each of the three buttons, since the type, the target or the point itself may
    // have changed.
    InterfaceHooks().RefreshMainScreenContext();
    return 1;
}
