// The trade page: its list of route slots, the selected route's figures and the mini map.
#include "Screens/Empire/DomesticTradeWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "Screens/Empire/PageMiniMap.h"
#include "Screens/Empire/TradeMiniMap.h"
#include "Screens/Empire/TradeRouteListEntry.h"
#include "Shell/LayoutTexts.h"
#include "Ships/TradeRoute.h"

#include "Rendra/SceneNode.h"
#include "Window/CustomListBox.h"
#include "Window/FormattedTextWin.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <algorithm>

namespace {
// Runs the player's trade page: the controls and route entries are made once from the layout
// package, and Refresh then fills them from the civilization. The selected slot is the state they
// share. Refresh picks one while it is negative, an activated row changes it, and the route in it
// feeds the figure columns, the planet model and the kill button. The controls exist only after
// Create, so ApplyTint calls it before touching them. Button clicks go through a table bound while
// the layout loads, and both handlers refresh the page after their change.
constexpr const char* kTradeTexts = "DomesticTradeWnd";
constexpr uint32_t kTradeModelViewType = 12348;
// The galaxy map's message that a civilization's route line is gone.
constexpr int32_t kRemoveRouteLineEvent = 1036;
constexpr float kTradePlanetSpin = 0.00005f;
} // namespace

CDomesticTradeWnd::CDomesticTradeWnd(MWin* parent) : classEditFieldWin(parent) {
    // Both custom control types are registered before any layout is loaded, because the package's
    // mini map and planet view are made through these factories. Without them the casts in
    // LoadPageLayout would give null.
    if (MWinEditFields* controls = GetControlSet()) {
        RegisterPageMiniMap<CTradeMiniMap>(*controls);
        controls->RegisterCustomType(kTradeModelViewType, &CreateModelViewControl, nullptr, nullptr, "ModelViewWindow");
    }
    SetName("DomesticTradeWnd");
    Hide(0);
}

int32_t CDomesticTradeWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // The layout comes before the base Create, so the controls and entries are already in place
    // when the base class creates the window.
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CDomesticTradeWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the work starts, so that a second call can neither load the package again nor
    // append another twelve entries.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\DomesticTradeWnd.dxpack", "DTrade_BG",
                {.cache = &m_layoutCache, .fit = BackFit::AtBack});
    m_clicks.Resolve(*this, {{"DTrade_Kill_Route_Button", [this] { KillSelectedRoute(); }},
                             {"DTrade_Show_All_Routes_Button", [this] { ToggleShowAll(); }}});
    SetLayoutTexts(*this, kTradeTexts,
                   {{"DTrade_Routes_Title", "RoutesTitle"},
                    {"DTrade_Routes_None_Title", "NoRoutes"},
                    {"DTrade_Stats_Title", "StatsTitle"},
                    {"DTrade_Overall_Title", "OverallTitle"},
                    {"DTrade_TradeMiniMap_Title", "MinimapTitle"},
                    {"DTrade_Kill_Route_Button", "KillRoutesBtn"},
                    {"DTrade_Show_All_Routes_Button", "ShowAllRoutesBtn"}});
    // A control that the layout lacks, or that has another type, leaves its pointer null. Later
    // uses test the pointer, so the page still works without that control.
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("DTrade_Route_ListBox")));
    m_titleText = dynamic_cast<FormattedTextWin*>(GetField(GetObjId("DTrade_Stats_Category_Titles")));
    m_valueText = dynamic_cast<FormattedTextWin*>(GetField(GetObjId("DTrade_Stats_Category_Values")));
    m_miniMap = dynamic_cast<CTradeMiniMap*>(GetField(GetObjId("DTrade_MiniMap")));
    if (m_miniMap != nullptr) {
        m_miniMap->Show();
        m_miniMap->SetShowAll(m_showAll);
        m_miniMap->SetDirty(1, 0);
    }
    m_planetView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("DTrade_Planet_Model")));
    if (m_planetView != nullptr) {
        m_planetView->Show();
        m_planetView->SetupCamera();
        m_planetView->SetRotationSpeed(kTradePlanetSpin);
    }
    if (m_list != nullptr) {
        for (int32_t slot = 0; slot < kRouteRows; ++slot) {
            // The entries share one layout cache. Each carries its slot number as entry data,
            // which KillSelectedRoute reads back to find the route.
            auto* entry = new CTradeRouteListEntry(m_list, &m_entryLayout);
            entry->SetEntryData(slot);
            m_list->AppendEntry(entry, 0, 0);
            m_entries[static_cast<size_t>(slot)] = entry;
        }
        m_list->Layout();
    }
}

CTradeRouteListEntry* CDomesticTradeWnd::GetRouteEntry(int32_t slot) const {
    // A slot outside 0 to 11 gives null, as does a slot whose entry was not made because the
    // layout has no list.
    return slot >= 0 && slot < kRouteRows ? m_entries[static_cast<size_t>(slot)] : nullptr;
}

void CDomesticTradeWnd::ApplyTint() {
    if (GetParent() == nullptr) {
        return;
    }
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        // The top byte is forced to FF so that the tint is opaque: a race colour of 0x00336699
        // becomes 0xFF336699.
        SetTint(civ->raceColor | 0xFF000000u);
    }
    if (m_miniMap != nullptr) {
        m_miniMap->Reset();
        m_miniMap->SetDirty(1, 0);
    }
    classEditFieldWin::ApplyTint();
}

void CDomesticTradeWnd::Refresh() {
    const classCivilization* civ = GameView::Player();
    if (civ == nullptr) {
        return;
    }
    const uint32_t none = GetObjId("DTrade_Routes_None_Title");
    // Membership of the Davudi Vizuzid is what lets a civilization trade at all.
    const bool member = civ->mayTrade != 0;
    // Trading needs both the membership and the technology. Failing either one shows a text in
    // place of the list and leaves the entries and the selected slot untouched.
    if (!member || !GameActions::Player()->HasTechNamed("Trade")) {
        // Without routes of its own the empire may still earn from the routes other empires run to
        // its worlds: the text says so rather than that it has no trade.
        if (member && civ->tradeIncome > 0) {
            SetFieldText(
                none, FormatText(GameString(kTradeTexts, "NoOwnRoutes"), static_cast<unsigned long>(civ->tradeIncome))
                          .c_str());
        } else {
            // A member without the technology and without income reads the "no routes" text, a
            // non-member the "NotInDV" text.
            SetFieldText(none, GameString(kTradeTexts, member ? "NoRoutes" : "NotInDV"));
        }
        SetFieldHidden(none, 0, 0);
        if (m_list != nullptr) {
            m_list->Hide(0);
        }
    } else {
        SetFieldHidden(none, 1, 0);
        if (m_list != nullptr) {
            m_list->Show();
        }
        const int32_t usable = civ->GetMaxTradeRoutes();
        for (int32_t slot = 0; slot < kRouteRows; ++slot) {
            const classTradeRoute* route = civ->GetTradeRoute(slot);
            const bool established = route != nullptr && route->IsEstablished();
            // Only a negative selection is replaced, so the first established route wins: with
            // routes in slots 2 and 5, slot 2 is taken and slot 5 no longer changes it. A slot
            // chosen earlier is kept even after its route is gone.
            if (established && m_selectedSlot < 0) {
                m_selectedSlot = slot;
            }
            if (CTradeRouteListEntry* entry = GetRouteEntry(slot)) {
                // An established route keeps its row enabled even beyond the allowed number. With
                // three usable slots and a route in slot 7, rows 0 to 2 and row 7 are enabled and
                // the others disabled.
                entry->SetDisabled(established || slot < usable ? 0 : 1, 1);
                entry->SetRoute(route);
            }
        }
    }
    if (m_list != nullptr) {
        m_list->Layout();
    }

    const classTradeRoute* selected = civ->GetTradeRoute(m_selectedSlot);
    // A slot without an established route passes null, which empties both columns, removes the
    // planet model and disables the kill button.
    ShowRouteFigures(selected != nullptr && selected->IsEstablished() ? selected : nullptr);

    const std::string logo = CivilizationLogoPicture(civ);
    SetPictureFrame(GetObjId("DTrade_Race_Icon_Image"), logo.empty() ? nullptr : logo.c_str());
    SetFieldText(
        GetObjId("DTrade_Overall_Value"),
        FormatText("%lu %s", static_cast<unsigned long>(std::max(0, civ->tradeIncome)), CreditsUnitText().c_str())
            .c_str());
    // The map repaints at its next draw, inside the frame's scene.
    if (m_miniMap != nullptr) {
        m_miniMap->SetDirty(1, 0);
    }
    // The caption names the view that a click leads to, not the one on display: while all routes
    // are shown it offers the player's own.
    SetFieldText(GetObjId("DTrade_Show_All_Routes_Button"),
                 GameString(kTradeTexts, m_showAll ? "MyRoutesBtn" : "ShowAllRoutesBtn"));
}

// Measures how many lines a text wraps to by writing it into the real control and laying it out,
// so the control's former text is lost. ShowRouteFigures writes the finished columns afterwards. A
// missing control or a failed layout counts as one line.
int32_t CDomesticTradeWnd::LinesOf(FormattedTextWin* control, const std::string& text) {
    if (control == nullptr) {
        return 1;
    }
    control->SetText(text.c_str(), nullptr, nullptr);
    if (control->Layout(nullptr) != gfx::kOk) {
        return 1;
    }
    return std::max<int32_t>(1, control->GetTotalLines());
}

// Keeps the two columns level, since they are separate text controls. If the title takes one line
// and the value three, the title gets two extra line breaks, and then both get the one that ends
// the row.
void CDomesticTradeWnd::AddFigureRow(const std::string& title, const std::string& value) {
    std::string paddedTitle = title;
    std::string paddedValue = value;
    const int32_t titleLines = LinesOf(m_titleText, title);
    const int32_t valueLines = LinesOf(m_valueText, value);
    for (int32_t i = titleLines; i < valueLines; ++i) {
        paddedTitle += "\n";
    }
    for (int32_t i = valueLines; i < titleLines; ++i) {
        paddedValue += "\n";
    }
    m_titles += paddedTitle + "\n";
    m_values += paddedValue + "\n";
}

void CDomesticTradeWnd::ShowRouteFigures(const classTradeRoute* route) {
    m_titles.clear();
    m_values.clear();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (route != nullptr) {
        // The const is cast away for the two trip measurements below; the route is otherwise only
        // read here.
        auto* path = const_cast<classTradeRoute*>(route);
        // The partner is the owner of the destination world. Without one the row stays, with an
        // empty value.
        const classCivilization* partner = galaxy != nullptr ? GameView::Civ(route->destination->GetOwner()) : nullptr;
        const auto value = static_cast<unsigned long>(std::max(0, route->lastIncome));
        AddFigureRow(GameString(kTradeTexts, "HomePlanet"), route->source->GetName());
        AddFigureRow(GameString(kTradeTexts, "DestPlanet"), route->destination->GetName());
        AddFigureRow(GameString(kTradeTexts, "TradingPartner"), partner != nullptr ? partner->displayName : "");
        // The model measures the trip in tiles (a tile is 100 world units); the length first, as
        // the progress is counted on it.
        const long length = path->GetRouteLength(false);
        const long progress = path->GetTripProgress();
        AddFigureRow(GameString(kTradeTexts, "Turn"), FormatText("%ld / %ld", progress, length));
        AddFigureRow(GameString(kTradeTexts, "Value"), FormatText("%lu", value));
        AddFigureRow(GameString(kTradeTexts, "MaxValue"), FormatText("%lu", value));
    }
    // Replaces the last measured text that LinesOf left in the control. With no route the string
    // is empty, which clears the column.
    if (m_titleText != nullptr) {
        m_titleText->SetText(m_titles.c_str(), nullptr, nullptr);
    }
    if (m_valueText != nullptr) {
        m_valueText->SetText(m_values.c_str(), nullptr, nullptr);
    }
    if (m_planetView != nullptr) {
        // The home planet as the map draws it, on the view's own scene, without its moon or ring.
        PlanetSceneLook look;
        look.moonAndRing = false;
        ISceneNode* graphic = route != nullptr && route->source != nullptr
                                  ? CreatePlanetSceneGraphic(m_planetView->GetScene(), *route->source, look)
                                  : nullptr;
        if (graphic != nullptr) {
            m_planetView->SetModel(graphic);
            // Gives up the reference held from creating the graphic, once the view has been handed
            // the model.
            graphic->Release();
        } else {
            m_planetView->RemoveModel();
        }
    }
    SetFieldDisabled(GetObjId("DTrade_Kill_Route_Button"), route != nullptr ? 0 : 1, 1);
}

void CDomesticTradeWnd::KillSelectedRoute() {
    const classCivilization* civ = GameView::Player();
    // The route comes from the list's own selected entry and not from m_selectedSlot, so with no
    // entry selected nothing is cancelled.
    CCustomListBoxEntry* entry = m_list != nullptr ? m_list->GetSelectedEntry() : nullptr;
    if (civ == nullptr || entry == nullptr) {
        return;
    }
    const int32_t slot = entry->GetEntryData();
    classTradeRoute* route = civ->GetTradeRoute(slot);
    if (route == nullptr || !route->IsEstablished()) {
        return;
    }
    // The route is cancelled first, so that the map event, the page and the main screen's status
    // all follow the changed model. The event names the line by civilization slot and route slot.
    route->Cancel();
    MapViewHooks().SendMapViewEvent(kRemoveRouteLineEvent, civ->slotIndex, slot);
    Refresh();
    InterfaceHooks().RequestMainScreenStatusRefresh();
}

void CDomesticTradeWnd::ToggleShowAll() {
    m_showAll = !m_showAll;
    if (m_miniMap != nullptr) {
        m_miniMap->SetShowAll(m_showAll);
    }
    // Refresh changes the button's caption and marks the mini map for repainting with the new
    // setting.
    Refresh();
}

int32_t CDomesticTradeWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    (void)sender;
    (void)p2;
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind == wevent::EntryActivated) {
        // An activated entry passes its slot number in p1. A number of 12 or more leaves the
        // selection alone, but the page is still refreshed.
        if (p1 < static_cast<EventParam>(kRouteRows)) {
            m_selectedSlot = static_cast<int32_t>(p1);
        }
        Refresh();
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    // A button click is answered as handled whether or not the table has an entry for it.
    m_clicks.Dispatch(code);
    return 1;
}
