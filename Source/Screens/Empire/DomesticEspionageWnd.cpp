// The espionage page: its figures, its spending slider, its two agent lists and their buttons.
#include "Screens/Empire/DomesticEspionageWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "MapView/GameScreen.h"
#include "Planets/Agent.h"
#include "Planets/PlanetSurface.h"
#include "Screens/Empire/EspionageAgentListEntry.h"
#include "Shell/MapSelection.h"
#include "Shell/ShellState.h"

#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/PictoGraph.h"
#include "Window/SliderWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <string>

namespace {
// Shows the human player's espionage figures and turns clicks and slider moves into changes of the
// game state. The layout is loaded once; after that Refresh rewrites the figures and rebuilds both
// agent lists from the civilization's records. A row keeps an index and an agent pointer, and
// SelectedAgent checks one against the other before an agent is recovered or eliminated. Both
// actions end in another Refresh, so rows and agent pointers taken before them must not be used
// afterwards.
constexpr const char* kEspionageTexts = "DomesticEspionageWnd";
constexpr int32_t kEspionageSuperAbility = 11;
constexpr int32_t kEspionageAbilityBonus = 15;

std::string EspionageMoney(long amount) {
    return FormatText("%lu %s", amount, CreditsUnitText().c_str());
}
} // namespace

CDomesticEspionageWnd::CDomesticEspionageWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("DomesticEspionageWnd");
    Hide(0);
}

// Refresh calls this each time, so a page that is already created returns at once. The layout is
// loaded before the base class creates the window.
int32_t CDomesticEspionageWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CDomesticEspionageWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the loading starts, so a second call returns early and the buttons, titles and
    // list pointers are set up once.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\EspionageManagerWnd.dxpack", "Espionage_Page_Back",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    // The package has to be loaded by now, as the buttons are looked up by their layout names.
    // Placing an agent hides the owner window as well, which clears the view for choosing a tile
    // on the map.
    m_clicks.Resolve(*this, {{"Espionage_Place_Button",
                              [this] {
                                  SetAgentPlacementCursor(true);
                                  if (MWin* owner = GetOwner()) {
                                      owner->Hide(0);
                                  }
                              }},
                             {"Espionage_Recover_Button", [this] { RecoverSelectedAgent(); }},
                             {"Espionage_Eliminate_Button", [this] { EliminateSelectedAgent(); }}});
    static constexpr const char* kTitles[][2] = {
        {"Espionage_Agents_Title", "AgentsTitle"},
        {"Espionage_Foreign_Agents_Title", "ForeignAgentsTitle"},
        {"Espionage_Our_Agents_Title", "PlacedAgentsTitle"},
        {"Espionage_Spending_Title", "SpendingTitle"},
        {"Espionage_Spending_Time_Title", "SpendingTimeTitle"},
        {"Espionage_Slider_Title", "SliderTitle"},
        {"Espionage_Recover_Button", "RemoveBtn"},
        {"Espionage_Eliminate_Button", "NullifyBtn"},
    };
    for (const auto& row : kTitles) {
        SetFieldText(GetObjId(row[0]), GameString(kEspionageTexts, row[1]));
    }
    // The cast gives null when the layout has no such field or one of another type, so the lists
    // and the slider are tested for null wherever they are used.
    m_foreignList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Espionage_Foreign_Agents_List")));
    m_ownList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Espionage_Our_Agents_List")));
    if (auto* graph = dynamic_cast<PictoGraph*>(GetField(GetObjId("Espionage_Agents_Pictorgraph")))) {
        graph->SetName("Agent_Pictograph");
        const std::string image = InterfaceHooks().FindResourceFile("Gfx\\AgentIcon.png");
        // When the search finds no file, the plain relative path is passed on instead of an empty
        // name.
        graph->SetImageName(image.empty() ? "Gfx\\AgentIcon.png" : image.c_str());
        graph->SetLevels(1);
        graph->SetValue(0);
    }
    SetFieldValue(GetObjId("Espionage_Race_Agents_Status"), 0, 100);
    m_slider = dynamic_cast<SliderWin*>(GetField(GetObjId("Espionage_Slider_Back")));
    if (m_slider != nullptr) {
        m_slider->SetValue(0);
    }
}

// Creates the page if needed, then writes the agent counts, the spending block and both lists.
// Without a player the fields keep what they showed before.
void CDomesticEspionageWnd::Refresh() {
    Create();
    const classCivilization* civ = GameView::Player();
    if (civ == nullptr) {
        return;
    }
    // A negative count is taken as zero; otherwise the cast to unsigned long below would show a
    // huge number.
    const int32_t available = std::max(0, civ->agentsAvailable);
    if (m_slider != nullptr) {
        // The slider's limit is 35 for a civilization with the super ability tested here and 25
        // for others. It is set before RefreshSpending puts the current percentage into the
        // slider.
        m_slider->SetRange(civ->GetSuperAbility() == kEspionageSuperAbility ? 35 : 25, 0);
    }
    SetFieldText(GetObjId("Espionage_Agents_Value"), FormatText("%lu", static_cast<unsigned long>(available)).c_str());
    if (auto* graph = dynamic_cast<PictoGraph*>(GetField(GetObjId("Espionage_Agents_Pictorgraph")))) {
        graph->SetValue(available);
    }
    // One button serves two jobs. With 3 agents available it offers placement; with 0 its texts
    // change to removal and the shared agentRemovalMode is switched on. Texts and flag come from
    // the same test, so they have to change together.
    const bool placing = available > 0;
    SetFieldText(GetObjId("Espionage_Place_Button"),
                 GameString(kEspionageTexts, placing ? "PlaceAgentBtn" : "RemoveAgentBtn"));
    SetFieldText(GetObjId("Espionage_Place_Discription_Title"),
                 GameString(kEspionageTexts, placing ? "PlaceAgentBtnTitle" : "RemoveAgentBtnTitle"));
    Shell().agentRemovalMode = !placing;
    SetFieldText(GetObjId("Espionage_Foreign_Agents_Value"),
                 FormatText("%lu", static_cast<unsigned long>(civ->hostileAgents.size())).c_str());
    SetFieldText(GetObjId("Espionage_Our_Agents_Value"),
                 FormatText("%lu", static_cast<unsigned long>(civ->placedAgents.size())).c_str());
    RefreshSpending();
    FillList(m_foreignList, false);
    FillList(m_ownList, true);
}

// Rebuilds one list from the player's records: own selects the agents the player has placed,
// otherwise the hostile ones. SelectedAgent must be called with the same flag for the same list,
// because the stored index means something only in that record.
void CDomesticEspionageWnd::FillList(CCustomListBox* list, bool own) {
    const classCivilization* civ = GameView::Player();
    if (list == nullptr || civ == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    const size_t count = own ? civ->placedAgents.size() : civ->hostileAgents.size();
    for (size_t i = 0; i < count; ++i) {
        const auto index = static_cast<int32_t>(i);
        auto* entry = new CEspionageAgentListEntry(list, &m_entryLayout);
        // The index refers to the civilization's record, not to the row's place on screen. The
        // sort below may move the row, yet the index still finds its agent.
        entry->SetEntryData(index);
        entry->SetAgent(own ? civ->GetOwnPlacedAgent(index) : civ->GetPlacedAgent(index));
        list->AppendEntry(entry, 0, 0);
    }
    list->UpdateScrollRange();
    list->SortEntries(&CompareAgentEntries, 1);
}

// Writes the cost, its tooltip, the percentage, the slider position and the progress of the next
// agent. It stands apart from Refresh so that a slider move can update these figures without
// rebuilding the agent lists.
void CDomesticEspionageWnd::RefreshSpending() {
    // The income and agent figures come from the model's passes, which store what they sum.
    classCivilization* civ = GameActions::Player();
    if (civ == nullptr) {
        return;
    }
    const uint32_t spending = GetObjId("Espionage_Spending_Value");
    const long percent = civ->GetEspionageSpending();
    const char* percentText = GameString("Common", "Percent");
    SetFieldText(spending, EspionageMoney(civ->espionageCost).c_str());
    SetFieldToolTip(spending, FormatText(GameString(kEspionageTexts, "Espionage_Spending_Value"), percent, percentText,
                                         static_cast<long>(civ->CalcGrossIncome(0)), CreditsUnitText().c_str(),
                                         static_cast<long>(civ->GetAbilityBonus(kEspionageAbilityBonus)), percentText,
                                         static_cast<long>(civ->espionageCost), CreditsUnitText().c_str())
                                  .c_str());
    SetFieldText(GetObjId("Espionage_Slider_Value"), FormatText("%lu%s", percent, percentText).c_str());
    if (m_slider != nullptr) {
        m_slider->SetValue(static_cast<int32_t>(percent));
    }
    const int32_t turns = civ->GetTurnsToNextAgent();
    std::string next;
    // Zero or fewer turns means that no next agent is due and shows the "Never" text. One turn
    // takes the singular word, two or more the plural.
    if (turns >= 1) {
        next = FormatText("%lu %s", static_cast<long>(turns),
                          GameString(kEspionageTexts, turns == 1 ? "WeekSingular" : "WeekPlural"));
    } else {
        next = GameString(kEspionageTexts, "Never");
    }
    SetFieldText(GetObjId("Espionage_Race_Agents_Value"), next.c_str());
    // The bar is drawn out of 100, so a progress of 130 is shown as 100 and a negative one as 0.
    SetFieldValue(GetObjId("Espionage_Race_Agents_Status"), std::clamp(civ->GetAgentProgressPercent(), 0, 100), 100);
}

const classAgent* CDomesticEspionageWnd::SelectedAgent(CCustomListBox* list, bool own) const {
    const classCivilization* civ = GameView::Player();
    auto* entry = list != nullptr ? dynamic_cast<CEspionageAgentListEntry*>(list->GetSelectedEntry()) : nullptr;
    if (civ == nullptr || entry == nullptr) {
        return nullptr;
    }
    const classAgent* listed =
        own ? civ->GetOwnPlacedAgent(entry->GetEntryData()) : civ->GetPlacedAgent(entry->GetEntryData());
    // The record may have changed since the list was filled. If agent 2 has gone and another moved
    // up to index 2, the pointers differ and the result is null, so the action does not hit the
    // wrong agent.
    return listed != nullptr && listed == entry->GetAgent() ? listed : nullptr;
}

// Calls the selected own agent back from its tile. It stops without any change when no valid row
// is selected or the agent has no planet or surface.
void CDomesticEspionageWnd::RecoverSelectedAgent() {
    const classAgent* agent = SelectedAgent(m_ownList, true);
    classPlanet* planet = agent != nullptr ? agent->GetPlanet() : nullptr;
    CPlanetSurface* surface = planet != nullptr ? planet->GetSurface() : nullptr;
    if (surface == nullptr) {
        return;
    }
    // The surface lets go of the agent record; copy what the call needs first.
    const int32_t x = agent->GetTileX(), y = agent->GetTileY(), owner = agent->GetOwnerIndex();
    surface->RecallAgent(x, y, owner, -1);
    // The planet is told after the recall and before the page is refilled. The agent pointer is
    // not read again from here on, only the planet's.
    planet->NotifyInfoChanged();
    Refresh();
    if (CGameScreen* screen = GetGameScreen()) {
        screen->UpdateAgentButton();
    }
}

// Removes the selected foreign agent. The cost is checked against the civilization that owns the
// agent's planet, so that owner must exist and have at least one agent available.
void CDomesticEspionageWnd::EliminateSelectedAgent() {
    const classAgent* agent = SelectedAgent(m_foreignList, false);
    classPlanet* planet = agent != nullptr ? agent->GetPlanet() : nullptr;
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* owner =
        planet != nullptr && galaxy != nullptr ? GameView::Civ(planet->GetOwner()) : nullptr;
    CPlanetSurface* surface = planet != nullptr ? planet->GetSurface() : nullptr;
    // Removing an agent spends one of the planet owner's own.
    if (owner == nullptr || owner->agentsAvailable < 1 || surface == nullptr) {
        return;
    }
    // The tile is copied out before the call, so nothing has to be read from the agent once
    // ExpelAgent has removed it.
    const int32_t x = agent->GetTileX(), y = agent->GetTileY();
    surface->ExpelAgent(x, y);
    planet->NotifyInfoChanged();
    Refresh();
    if (CGameScreen* screen = GetGameScreen()) {
        screen->UpdateAgentButton();
    }
}

int32_t CDomesticEspionageWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    (void)sender;
    (void)p1;
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    case wevent::ButtonClicked:
        m_clicks.Dispatch(code);
        return 1;
    case wevent::FieldChanged:
    case wevent::ValueChanged: {
        classCivilization* civ = GameActions::Player();
        // The low 16 bits of the code name the field that sent the event. Changes from fields
        // other than the slider are left unhandled with 0.
        if ((code & 0xFFFFu) != (GetObjId("Espionage_Slider_Back") & 0xFFFFu) || civ == nullptr) {
            return 0;
        }
        // The slider's own value is preferred, with the event's parameter as the fallback when the
        // layout gave no slider. A negative value is stored as 0.
        const int32_t value = m_slider != nullptr ? m_slider->GetValue() : static_cast<int32_t>(p2);
        civ->SetEspionageSpending(static_cast<uint32_t>(std::max(0, value)));
        // The cost shown is worked out again for the new percentage, as the economic page does:
        // the figure kept from the last turn would not follow the slider.
        civ->CalcEspionageCost();
        RefreshSpending();
        return 1;
    }
    case wevent::EntryDoubleClicked: {
        // The row's own list decides: a foreign agent is eliminated, an own one recovered.
        for (CCustomListBox* list : {m_foreignList, m_ownList}) {
            for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
                // The event carries the row as a plain number. Comparing it with the rows in both
                // lists finds the owner without dereferencing a pointer that may be out of date.
                if (reinterpret_cast<EventParam>(list->GetEntry(i)) != p2) {
                    continue;
                }
                // The two actions work on the selected row, so the clicked row has to be selected
                // first.
                list->SelectEntry(list->GetEntry(i), 0);
                if (list == m_foreignList) {
                    EliminateSelectedAgent();
                } else {
                    RecoverSelectedAgent();
                }
                // Leaving at once matters: a successful action has rebuilt both lists, and the
                // loop would go on over new rows.
                return 1;
            }
        }
        return 1;
    }
    default:
        return 0;
    }
}
