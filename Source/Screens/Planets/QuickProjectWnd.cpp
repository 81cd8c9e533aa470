// The quick project dialog.
#include "Screens/Planets/QuickProjectWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Graphics/OffscreenScene.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Rules/ShipTypes.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Screens/Planets/PurchaseWnd.h"
#include "Shell/CivManagerLink.h"
#include "Shell/InterfaceHelpers.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"
#include "Shell/ScreenCreation.h"
#include "Window/AppHooks.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/WindowEvents.h"

#include <cmath>
#include <vector>

namespace {
// Lets the player choose what one colony works on from a list, and applies a pick at once instead
// of on closing. The mode and planet have to be set before Show, which notes the design that
// Cancel restores and then has Refresh fill the list. Filling selects a row and shows its details,
// and in ship mode showing details also sets the colony's build, so a refresh is not a read-only
// step. A click takes the same path through OnItemPicked: details first, then ApplyChange. The
// design picture lives in one texture that is reused between designs and dropped when the graphics
// device is lost.
const char* const kQuickTexts = "QuickProjectWnd";
constexpr int32_t kQuickFilters = 3;
// Stands in for a design id in the list's first row and in m_rememberedDesign, so an id of -1
// leads to a null design and to building nothing.
constexpr int32_t kNothingToBuild = -1;
// The chosen design's picture: its side in pixels and its name in the picture frame.
constexpr uint32_t kIconSide = 128;
constexpr const char* kIconName = "QuickProjectWnd_HighResIcon";
// The design's second colour, as the design lists draw it.
const char* const kQuickAttackKinds[] = {"Mass", "Beam", "Missile"};
// The order of both name tables matches the index passed to GetAttack and GetDefense in
// ShowShipDetails, so entries cannot be reordered on their own.
const char* const kQuickDefenseKinds[] = {"Armor", "Shield", "Point"};

// Control names count from 1 while filters count from 0: filter 0 is the control
// QuickProject_Button_Filter_1. The label texts in BuildLayout keep the zero-based number, Filter0
// for that same button.
std::string QuickFilterButton(int32_t filter) {
    std::string name;
    FormatString(name, "QuickProject_Button_Filter_%lu", static_cast<uint64_t>(filter + 1));
    return name;
}

std::string QuickValueControl(const char* kind) {
    std::string name;
    FormatString(name, "QuickProject_Details_%s_Value", kind);
    return name;
}

// A negative number of weeks means the work never finishes and gives the infinite text. Other
// values are padded to two characters, so 5 is written with a leading space and 12 without.
std::string QuickWeeksLine(int32_t weeks) {
    std::string line;
    if (weeks < 0) {
        FormatString(line, "%s %s", GameString("GameScrStrings", "BuildTime"),
                     GameString("PlanetWnd", "InfiniteBuildTime"));
    } else {
        FormatString(line, "%s %2ld %s", GameString("GameScrStrings", "BuildTime"), static_cast<int64_t>(weeks),
                     GameString("Units", "Weeks"));
    }
    return line;
}
} // namespace

// The dialog is looked up by name on each call instead of being kept in a pointer, so callers have
// to check for null each time.
CQuickProjectWnd* GetQuickProjectDialog() {
    return dynamic_cast<CQuickProjectWnd*>(FindCreatedScreen("CQuickProjectWnd"));
}

CQuickProjectWnd::CQuickProjectWnd(MWin* parent) : CLayoutPopup(parent) {
    SetName("QuickProjectWnd");
    Hide(1);
}

// The texture reference is the dialog's own and is given back here. Forgetting the screen keeps
// GetQuickProjectDialog from finding a destroyed window.
CQuickProjectWnd::~CQuickProjectWnd() {
    ReleaseIconTexture();
    ForgetCreatedScreen(this);
}

// Ties the package's controls to their actions and fills in the fixed texts. Picks are applied as
// they are made, so the Build button has nothing left to do but close the dialog.
void CQuickProjectWnd::BuildLayout() {
    LoadPackage(*this, "screens\\QuickProjectWnd.dxpack", "QuickProject_Window_Back",
                {.tooltips = 1, .fit = BackFit::AtBack});
    m_clicks.Resolve(*this, {{"QuickProject_Build_Button", [this] { CloseAndRefresh(); }},
                             {"QuickProject_Buy_Button", [this] { Buy(); }},
                             {"QuickProject_Cancel_Button", [this] {
                                  // ShowShipDetails also sets the colony's build, which is what
                                  // undoes the picks made since Show. A remembered -1 sets the
                                  // colony to build nothing. In improvement mode the queue keeps
                                  // the order the picks gave it.
                                  if (m_mode == kModeShips && m_planet != nullptr) {
                                      ShowShipDetails(m_rememberedDesign);
                                  }
                                  CloseAndRefresh();
                              }}});
    for (int32_t f = 0; f < kQuickFilters; ++f) {
        m_clicks.Add(*this, QuickFilterButton(f).c_str(), [this, f] { SetFilter(f, true); });
    }
    // The cast gives null when the control is absent or of another type, which is why the methods
    // below test m_list before using it.
    m_list = dynamic_cast<ListBoxWin*>(GetField(GetObjId("QuickProject_ListBox_Back")));
    SetFieldText(GetObjId("QuickProject_Build_Button"), GameString(kQuickTexts, "DoneBtn"));
    SetFieldText(GetObjId("QuickProject_Buy_Button"), GameString(kQuickTexts, "Buy"));
    SetFieldText(GetObjId("QuickProject_Cancel_Button"), GameString(kQuickTexts, "Cancel"));
    SetFieldText(GetObjId("QuickProject_Title"), GameString(kQuickTexts, "Title"));
    SetFieldText(GetObjId("QuickProject_Details_Attack_Title"), GameString(kQuickTexts, "AttackTitle"));
    SetFieldText(GetObjId("QuickProject_Details_Defense_Title"), GameString(kQuickTexts, "DefenseTitle"));
    for (int32_t f = 0; f < kQuickFilters; ++f) {
        std::string key;
        FormatString(key, "Filter%lu", static_cast<uint64_t>(f));
        const uint32_t id = GetObjId(QuickFilterButton(f).c_str());
        SetFieldText(id, GameString(kQuickTexts, key.c_str()));
        SetFieldChecked(id, f == m_filter ? 1 : 0);
    }
    // This fourth button is no filter: it has no click action, and Refresh shows it as a heading
    // in improvement mode, where the three real filters are hidden.
    SetFieldText(GetObjId("QuickProject_Button_Filter_4"), GameString(kQuickTexts, "SocialTitle"));
}

void CQuickProjectWnd::Show() {
    // The design is remembered after a pending tint is applied, so that Cancel puts it back.
    if (!m_created) {
        Create();
    }
    ApplyTint();
    // Stays -1 when the colony's design name matches no design, so Cancel then returns the colony
    // to building nothing.
    m_rememberedDesign = -1;
    const classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    const classGalaxy* galaxy = GameView::Galaxy();
    if (m_mode == kModeShips && colony != nullptr && galaxy != nullptr) {
        if (classShipTypes* design = galaxy->FindShipType(colony->shipDesignName, 0, 0)) {
            m_rememberedDesign = design->designId;
        }
    }
    // The window library's Show refreshes a hidden dialog; a shown one is refreshed here.
    const bool shown = IsHiddenInTree() == 0;
    classEditFieldWin::Show();
    if (shown) {
        Refresh();
    }
}

// Without a pending tint nothing is reset, so an ordinary Show keeps the picture already drawn.
void CQuickProjectWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    CLayoutPopup::ApplyTint();
    m_rememberedDesign = -1;
    // A new game's designs: the picture is drawn again for the first one shown.
    m_drawnDesign = nullptr;
}

// Rebuilds the list and shows the controls that belong to the mode. The filter is taken from the
// galaxy before the list is filled because FillShipList reads m_filter, and it is set without a
// refill because the fill follows here anyway.
void CQuickProjectWnd::Refresh() {
    if (m_list != nullptr) {
        m_list->Clear();
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    SetFilter(galaxy != nullptr ? galaxy->buildListTab : 0, false);
    const bool ships = m_mode == kModeShips;
    if (ships) {
        FillShipList();
    } else {
        FillImprovementList();
    }
    SetFieldHidden(GetObjId("QuickProject_Details_Status_Frame"), ships ? 0 : 1, 0);
    SetFieldHidden(GetObjId("QuickProject_Button_Filter_4"), ships ? 1 : 0, 0);
    for (int32_t f = 0; f < kQuickFilters; ++f) {
        SetFieldHidden(GetObjId(QuickFilterButton(f).c_str()), ships ? 0 : 1, 0);
    }
    SetFieldHidden(GetObjId("QuickProject_Details_Attack_Title"), ships ? 0 : 1, 0);
    SetFieldHidden(GetObjId("QuickProject_Details_Defense_Title"), ships ? 0 : 1, 0);
    if (m_planet != nullptr) {
        const classColony* colony = m_planet->GetColony();
        const classCivilization* owner = GameView::Civ(m_planet->GetOwner());
        // Buying is closed when the colony's ship is already purchased, when the planet has no
        // owner, or when the treasury is zero or below. A treasury of 1 is enough here, as the
        // price is not compared. Without a planet the button keeps its last state.
        const bool noBuy =
            (colony != nullptr && colony->shipPurchased != 0) || owner == nullptr || owner->treasury <= 0;
        SetFieldDisabled(GetObjId("QuickProject_Buy_Button"), noBuy ? 1 : 0, 1);
    }
}

// Ignores the filter already in force and values outside 0 to 2, so clicking the checked button
// neither refills the list nor writes the tab. Refilling goes through FillShipList and can
// therefore change the colony's build.
void CQuickProjectWnd::SetFilter(int32_t filter, bool refill) {
    if (filter == m_filter || filter < 0 || filter >= kQuickFilters) {
        return;
    }
    m_filter = filter;
    for (int32_t f = 0; f < kQuickFilters; ++f) {
        SetFieldChecked(GetObjId(QuickFilterButton(f).c_str()), f == filter ? 1 : 0);
    }
    if (refill && m_list != nullptr) {
        m_list->Clear();
        FillShipList();
    }
    // Stored in the galaxy so that the next Refresh opens on the same filter.
    if (classGalaxy* galaxy = GameActions::Galaxy()) {
        galaxy->SetBuildListTab(filter);
    }
}

// Lists the designs the owner can build, each row carrying its design id as value, and selects the
// colony's present design. If the filter leaves that design out, the row for building nothing is
// picked instead, and the colony's build is cleared with it.
void CQuickProjectWnd::FillShipList() {
    const classGalaxy* galaxy = GameView::Galaxy();
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (m_list == nullptr || colony == nullptr || galaxy == nullptr) {
        return;
    }
    // Asking for a technology settles the owner's finished research, so the owner is changeable here.
    classCivilization* owner = GameActions::Civ(m_planet->GetOwner());
    int32_t current = kNothingToBuild;
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr && owner != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        if (design->hidden != 0 || design->deleted != 0 || !owner->CanBuildType(design) ||
            !owner->CanBuildShipType(design)) {
            continue;
        }
        // Filter 0 keeps all designs, filter 1 drops the user-defined ones and filter 2 keeps
        // nothing else.
        if ((m_filter == 1 && design->userDefined != 0) || (m_filter == 2 && design->userDefined == 0)) {
            continue;
        }
        m_list->AddItem(design->GetDisplayName(), design->designId, listplace::Sorted, 0, 0);
        // The colony stores its design as a name, which may be either the display name or the
        // design's own name, so both are compared. Only listed designs get this far, so a match
        // also has a row.
        if (design->displayName == colony->shipDesignName || design->GetName() == colony->shipDesignName) {
            current = design->designId;
        }
    }
    m_list->AddItem(GameString(kQuickTexts, "BuildNothing"), kNothingToBuild, listplace::First, 0, 0);
    if (current != kNothingToBuild && m_list->FindItemByValue(current) != nullptr) {
        m_list->SelectItemByValue(current, 0);
        ShowShipDetails(current);
    } else {
        // Goes through OnItemPicked so that ApplyChange also tells the map and the planet lists,
        // which ShowShipDetails alone does not do.
        m_list->SelectItemByIndex(0, 0);
        OnItemPicked(kNothingToBuild);
    }
}

// Lists the construction queue in its own order, selects the improvement under construction or
// else the first row, and handles that row as a pick. With an empty queue there is no selection
// and the old details stay.
void CQuickProjectWnd::FillImprovementList() {
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    if (m_list == nullptr || colony == nullptr || surface == nullptr) {
        return;
    }
    std::vector<IPlanetImprovement*> queue;
    surface->GetQueue(queue);
    for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i] != nullptr) {
            // The row's value is the position in the queue, with null entries counted: a queue of
            // A, null, B gives rows with values 0 and 2. ApplyChange indexes a fresh copy of the
            // queue with it.
            m_list->AddItem(queue[i]->GetDisplayName().c_str(), static_cast<int32_t>(i), listplace::Last, 0, 0);
        }
    }
    const std::string current = colony->GetConstructionName();
    if (!current.empty()) {
        m_list->SelectItemByText(current.c_str(), 0);
    }
    if (m_list->GetFirstSelectedItem() == nullptr) {
        m_list->SelectItemByIndex(0, 0);
    }
    if (ListBoxItem* selected = m_list->GetFirstSelectedItem()) {
        OnItemPicked(selected->value);
    }
}

void CQuickProjectWnd::ReleaseIconTexture() {
    if (m_iconTexture != nullptr) {
        m_iconTexture->Release();
        m_iconTexture = nullptr;
    }
    // A new texture starts without a picture, so the drawn design is forgotten too; otherwise the
    // same design would not be drawn into it.
    m_drawnDesign = nullptr;
}

// The picture is a render target in the default pool and does not survive a lost device. It is
// released here and the frame emptied; Refresh in OnResetDevice leads to a new one when a design
// is shown.
void CQuickProjectWnd::OnLostDevice() {
    ReleaseIconTexture();
    if (m_created) {
        SetPictureFrame(GetObjId("QuickProject_Picture"), "");
    }
    classEditFieldWin::OnLostDevice();
}

void CQuickProjectWnd::OnResetDevice() {
    classEditFieldWin::OnResetDevice();
    if (m_created) {
        Refresh();
    }
}

// Creates the texture at first need and reuses it for later designs. After a failed creation the
// pointer is null again, so the next call makes a new attempt.
void CQuickProjectWnd::ShowDesignPicture(const classShipTypes& design) {
    gfx::Device* device = GetAppHooks() != nullptr ? GetAppHooks()->GetDevice() : nullptr;
    if (m_iconTexture == nullptr && device != nullptr &&
        gfx::Failed(device->CreateTexture(kIconSide, kIconSide, 1, gfx::usage::RenderTarget, gfx::Format::A8R8G8B8,
                                          gfx::Pool::Default, &m_iconTexture))) {
        m_iconTexture = nullptr;
    }
    if (m_iconTexture == nullptr) {
        DebugMessage("Failed to create high-res icon texture");
        return;
    }
    // Drawn once per design, for the current player: in its ship style, colours and logo.
    if (&design != m_drawnDesign) {
        RenderShipDesignPicture(device, &design, g_currentPlayer, m_iconTexture);
        m_drawnDesign = &design;
    }
    // Done on each call, even when the drawing was skipped, because the frame may have been
    // emptied in between.
    SetPictureFrameTexture(GetObjId("QuickProject_Picture"), kIconName, m_iconTexture, 1, 0);
}

// Shows a design's picture, build time and figures, and also makes it the colony's build, which
// Cancel relies on. The id -1 and an id the galaxy does not know both clear the details and set
// the colony to build nothing.
void CQuickProjectWnd::ShowShipDetails(int32_t designId) {
    const classGalaxy* galaxy = GameView::Galaxy();
    classShipTypes* design =
        galaxy != nullptr && designId != kNothingToBuild ? galaxy->FindShipTypeById(designId, false) : nullptr;
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (design == nullptr) {
        SetFieldFormattedText(GetObjId("QuickProject_FText_Back"), "");
        SetPictureFrame(GetObjId("QuickProject_Picture"), "");
        // Forces a fresh drawing the next time a design is shown, even if it is the same one.
        m_drawnDesign = nullptr;
        SetFieldText(GetObjId("QuickProject_Time_Title"), "");
        for (const char* kind : kQuickAttackKinds) {
            SetFieldText(GetObjId(QuickValueControl(kind).c_str()), "0");
        }
        for (const char* kind : kQuickDefenseKinds) {
            SetFieldText(GetObjId(QuickValueControl(kind).c_str()), "0");
        }
        if (colony != nullptr) {
            colony->BuildShip(nullptr, 0);
        }
        return;
    }
    ShowDesignPicture(*design);
    int32_t weeks = 0;
    if (colony != nullptr) {
        // Read before BuildShip, so the weeks are counted from the progress the colony had before
        // this call.
        const int32_t invested = colony->shipProgress;
        colony->BuildShip(design, 0);
        weeks = colony->GetShipBuildTurns(design, invested);
    }
    SetFieldText(GetObjId("QuickProject_Time_Title"), QuickWeeksLine(weeks).c_str());
    for (int32_t k = 0; k < 3; ++k) {
        std::string value;
        // Fractions are cut off, not rounded: an attack of 3.9 is shown as 3.
        FormatString(value, "%ld", static_cast<int64_t>(std::trunc(design->GetAttack(k))));
        SetFieldText(GetObjId(QuickValueControl(kQuickAttackKinds[k]).c_str()), value.c_str());
        FormatString(value, "%ld", static_cast<int64_t>(std::trunc(design->GetDefense(k))));
        SetFieldText(GetObjId(QuickValueControl(kQuickDefenseKinds[k]).c_str()), value.c_str());
    }
    SetFieldFormattedText(GetObjId("QuickProject_FText_Back"), design->GetDescription());
}

// The position finds the list row, and the row's text then finds the improvement in a fresh copy
// of the queue. Of two improvements with the same display name, the first in the queue gives the
// details. If nothing matches, just the description is emptied.
void CQuickProjectWnd::ShowImprovementDetails(int32_t position) {
    SetFieldFormattedText(GetObjId("QuickProject_FText_Back"), "");
    ListBoxItem* item = m_list != nullptr ? m_list->FindItemByValue(position) : nullptr;
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (item == nullptr || surface == nullptr) {
        return;
    }
    const std::string text = item->Text();
    std::vector<IPlanetImprovement*> queue;
    surface->GetQueue(queue);
    for (IPlanetImprovement* improvement : queue) {
        if (improvement != nullptr && improvement->GetDisplayName() == text) {
            SetPictureFrame(GetObjId("QuickProject_Picture"),
                            PlanetScreenFileName(kImprovementQueryFolder + improvement->GetQueryGraphicName()).c_str());
            SetFieldFormattedText(GetObjId("QuickProject_FText_Back"),
                                  improvement->GetStringByName("S_Description", "").c_str());
            const int32_t weeks = colony != nullptr ? colony->GetImprovementBuildTurns(improvement->GetRecord(),
                                                                                       improvement->GetProgress())
                                                    : 0;
            SetFieldText(GetObjId("QuickProject_Time_Title"), QuickWeeksLine(weeks).c_str());
            return;
        }
    }
}

// Carries the selected row over to the colony: in ship mode as its build, in improvement mode by
// moving that entry to the front of the queue. Without a selection nothing changes.
void CQuickProjectWnd::ApplyChange() {
    ListBoxItem* selected = m_list != nullptr ? m_list->GetFirstSelectedItem() : nullptr;
    if (selected == nullptr) {
        return;
    }
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (m_mode == kModeShips) {
        if (colony == nullptr) {
            DebugMessage("QuickProjectWnd - ApplyChange - No colony when selecting ship to build");
        } else {
            const classGalaxy* galaxy = GameView::Galaxy();
            classShipTypes* design = galaxy != nullptr && selected->value != kNothingToBuild
                                         ? galaxy->FindShipTypeById(selected->value, false)
                                         : nullptr;
            colony->BuildShip(design, 0);
            MapViewHooks().NotifyMapViewObject(1039, m_planet);
            CivManagerLink().UpdatePlanetInList(m_planet->GetId());
        }
    } else if (colony != nullptr) {
        IPlanetSurface* surface = m_planet->GetSurfaceInterface();
        std::vector<IPlanetImprovement*> queue;
        if (surface != nullptr) {
            surface->GetQueue(queue);
        }
        // A negative value is raised to 0 before the cast, since as an unsigned index it would
        // become a huge number.
        const size_t at = static_cast<size_t>(std::max(selected->value, 0));
        // Leaving the current construction alone also ends a recursion: FillImprovementList picks
        // a row, which comes back here, and stops once that row is already being built.
        if (at < queue.size() && queue[at] != nullptr && queue[at] != surface->GetCurrentConstruction()) {
            surface->MoveToFrontOfQueue(queue[at]);
            m_list->Clear();
            FillImprovementList();
        }
    }
    if (m_planet != nullptr) {
        InterfaceHooks().UpdatePlanetInPlanetShipList(m_planet, false);
    }
}

// Details have to come before the change. ApplyChange may reorder the queue and refill the list,
// after which the same position can stand for another improvement.
void CQuickProjectWnd::OnItemPicked(int32_t value) {
    if (m_mode == kModeImprovements) {
        ShowImprovementDetails(value);
    } else {
        ShowShipDetails(value);
    }
    ApplyChange();
}

// Ship mode offers the selected design. Improvement mode offers the surface's current construction
// instead of reading the row, as a pick has already moved its improvement to the front.
void CQuickProjectWnd::Buy() {
    ListBoxItem* selected = m_list != nullptr ? m_list->GetFirstSelectedItem() : nullptr;
    CPurchaseWnd* purchase = GetPurchaseDialog();
    const classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (selected == nullptr || purchase == nullptr) {
        return;
    }
    if (m_mode == kModeShips && colony != nullptr) {
        const classGalaxy* galaxy = GameView::Galaxy();
        classShipTypes* design = galaxy != nullptr && selected->value != kNothingToBuild
                                     ? galaxy->FindShipTypeById(selected->value, false)
                                     : nullptr;
        if (design != nullptr) {
            purchase->OpenForShip(design, colony);
        }
    } else if (m_mode == kModeImprovements && colony != nullptr) {
        SetFieldFormattedText(GetObjId("QuickProject_FText_Back"), "");
        IPlanetSurface* surface = m_planet->GetSurfaceInterface();
        if (IPlanetImprovement* current = surface != nullptr ? surface->GetCurrentConstruction() : nullptr) {
            purchase->OpenForImprovement(current, colony, current->GetPosition());
        }
    }
    purchase->SetPopup(1);
}

// Shared ending of Build and Cancel. It hides the dialog first and then refreshes the views that
// may show the planet.
void CQuickProjectWnd::CloseAndRefresh() {
    Hide(1);
    if (m_planet == nullptr) {
        return;
    }
    // The planet screens show the selected map object: only then can they show this colony.
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy != nullptr && galaxy->selectedObjectA == m_planet) {
        InterfaceHooks().RefreshVisiblePlanetScreens();
    }
    CivManagerLink().UpdatePlanetInList(m_planet->GetId());
}

// Plain mouse moves and clicks are answered with 1 and go no further. A list pick brings the row's
// value in p1, and a button click is passed on with its whole code so that the click table can
// tell which button it was.
int32_t CQuickProjectWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::ItemPicked) {
        return 0;
    }
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    case wevent::ItemPicked:
        OnItemPicked(static_cast<int32_t>(p1));
        return 1;
    case wevent::ButtonClicked:
        m_clicks.Dispatch(code);
        return 1;
    default:
        return 0;
    }
}
