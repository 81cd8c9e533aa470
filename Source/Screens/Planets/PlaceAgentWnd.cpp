// The agent placement dialog.
#include "Screens/Planets/PlaceAgentWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/Planet3DWindow.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Screens/Planets/PlanetImprovementStatEntryWnd.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Screens/Planets/SurfaceGridFit.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/PlayerTint.h"
#include "Shell/ScreenCreation.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PictureFrameWin.h"
#include "Window/WindowEvents.h"

namespace {
const char* const kAgentTexts = "PlaceAgentWnd";
constexpr uint32_t kAgentMapType = 10000;
constexpr uint32_t kAgentTileClicked = 1061;
constexpr uint32_t kAgentTileActivated = 1062;
// Terrain numbers from here up take no agents. Terrain 6 still passes the test in QueryTile, while
// 7, the one with the Water picture, fails it.
constexpr int32_t kFirstTerrainWithoutAgents = 7;
constexpr uint32_t kAgentMarkColour = 0xFFFF0000u;

// Indexed by the terrain number, so the order matters. Foothills and Jungle each stand twice
// because two terrain numbers share one picture.
const char* const kAgentTerrainPictures[] = {"Prairie", "Tundra", "Swamp",    "Foothills", "Jungle", "Foothills",
                                             "Jungle",  "Water",  "Mountain", "Wasteland", "Desert"};

MWin* MakeAgentMapWindow(MWin* parent, MemManager* memory, uint32_t id, EditFieldDesc* desc, uint32_t* flags,
                         gfx::Device* device) {
    return CreatePlanet3DControl(parent, memory, id, desc, flags, device);
}

// A missing record and a missing key both read as 0, the value for which the stat rows are left
// out.
int32_t AgentRecordInt(CPlanetImpDBRecord* record, const char* key) {
    int32_t value = 0;
    return record != nullptr && record->TryGetInt(key, value) ? value : 0;
}

// Read afresh from the current player's civilization at each call, so the count shown and the
// tests that enable the button follow a placement at once. Without a player it is 0, which blocks
// placing and nullifying.
int32_t AvailableAgents() {
    const classCivilization* player = GameView::Civ(g_currentPlayer);
    return player != nullptr ? player->agentsAvailable : 0;
}
} // namespace

// Null while the dialog has not been created, since the cast of a null screen is null too.
CPlaceAgentWnd* GetPlaceAgentDialog() {
    return dynamic_cast<CPlaceAgentWnd*>(FindCreatedScreen("CPlaceAgentWnd"));
}

// Only registers the map control and hides the window. Afterwards a tile event goes from OnEvent
// through SelectTile to QueryTile, which settles m_mode and m_dimmedBecause. Refresh turns these
// two into the texts, and DoAction carries out the mode.
CPlaceAgentWnd::CPlaceAgentWnd(MWin* parent) : CLayoutPopup(parent) {
    if (MWinEditFields* controls = GetControlSet()) {
        // The layout package can only build its map window if the type is known by then, so this
        // has to come before BuildLayout.
        controls->RegisterCustomType(kAgentMapType, &MakeAgentMapWindow, nullptr, nullptr, "MapWindow");
    }
    SetName("PlaceAgentWnd");
    Hide(1);
}

CPlaceAgentWnd::~CPlaceAgentWnd() {
    // Takes the dialog out of the created screens, so that GetPlaceAgentDialog does not find it
    // once it is gone.
    ForgetCreatedScreen(this);
}

// The package is loaded first because the rest looks up its controls by name. The click table
// resolved here is the one OnEvent dispatches button clicks to.
void CPlaceAgentWnd::BuildLayout() {
    LoadPackage(*this, "screens\\PlaceAgentWnd.dxpack", "PlaceAgnet_Window_Back",
                {.tooltips = 1, .fit = BackFit::AtBack});
    m_clicks.Resolve(*this, {{"PlaceAgnet_Cancel_Button",
                              [this] {
                                  Hide(1);
                                  InterfaceHooks().RefreshAgentButton();
                              }},
                             {"PlaceAgnet_Place_Button", [this] { DoAction(); }},
                             {"Espionage_Planet_Back", [this] { StepPlanet(false); }},
                             {"Espionage_Planet_Next", [this] { StepPlanet(true); }}});
    const char* const labels[][2] = {{"PlaceAgnet_Planet_Tile2", "NumActiveAgentsLabel"},
                                     {"PlaceAgnet_Planet_Tile3", "NumAvailableAgents"},
                                     {"PlaceAgnet_Planet_Tile7", "PlanetaryProductionTitle"},
                                     {"PlaceAgnet_Planet_Tile8", "MilitaryLabel"},
                                     {"PlaceAgnet_Planet_Tile9", "SocialLabel"},
                                     {"PlaceAgnet_Planet_Tile10", "ResearchLabel"},
                                     {"PlaceAgnet_Place_Button", "PlaceAgentBtn"},
                                     {"PlaceAgnet_Cancel_Button", "CancelBtn"}};
    for (const auto& l : labels) {
        SetFieldText(GetObjId(l[0]), GameString(kAgentTexts, l[1]));
    }
    SetFieldText(GetObjId("Espionage_Planet_Back"), PlanetText("PrevPlanetBtn").c_str());
    SetFieldText(GetObjId("Espionage_Planet_Next"), PlanetText("NextPlanetBtn").c_str());
    MWin* outer = FindByName("PlaceAgnet_Outer_Frame");
    MWin* back = FindByName("PlaceAgnet_Map_Back");
    MWin* map = FindByName("PlaceAgnet_Map_Window");
    // All three windows are needed for the fit. If one is missing, m_map is not set here, which is
    // why the other methods test it before use.
    if (outer != nullptr && back != nullptr && map != nullptr) {
        const WindowRect o = outer->GetRect();
        const WindowRect b = back->GetRect();
        const WindowRect m = map->GetRect();
        const SurfaceGridFit fit =
            FitSurfaceGrid(static_cast<int16_t>(o.right - o.left), static_cast<int16_t>(o.bottom - o.top));
        back->SetPosition(fit.x, fit.y);
        back->SetSize(fit.width, fit.height);
        // The map grows or shrinks by as much as its back does, which keeps the margin between
        // them. With a back 320 wide, a map 300 wide and a fitted width of 400, the map becomes
        // 300 + 400 - 320 = 380 wide, again 20 less than the back.
        map->SetSize(static_cast<int16_t>((m.right - m.left) + fit.width - (b.right - b.left)),
                     static_cast<int16_t>((m.bottom - m.top) + fit.height - (b.bottom - b.top)));
        m_map = dynamic_cast<CPlanet3DWindow*>(map);
        map->Show();
    }
    m_stats = dynamic_cast<CCustomListBox*>(GetField(GetObjId("PlaceAgnet_Context_Improvment_List")));
}

// A full refresh happens only when the planet changes. The chosen tile is not reset here, so
// QueryTile has to check it against the size of the new planet's surface.
void CPlaceAgentWnd::SetPlanet(classPlanet* planet) {
    if (planet != m_planet) {
        m_planet = planet;
        Refresh();
    }
    if (m_planet != nullptr) {
        // Stands outside the test above, so the highlight is switched on again even when the same
        // planet is set.
        if (IPlanetSurface* surface = m_planet->GetSurfaceInterface()) {
            surface->SetHighlightAgentTargets(true);
        }
    }
}

// Settles a tint that was marked as pending; Refresh sets the same owner's colour directly. The
// mark is cleared even without a planet, so the work is not repeated until a tint is pending
// again.
void CPlaceAgentWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (m_planet != nullptr) {
        SetTint(InterfaceColourOf(GameView::Civ(m_planet->GetOwner())));
    }
    SetTintPending(0);
}

void CPlaceAgentWnd::Refresh() {
    // Lets callers refresh a dialog that has not been created yet, as the fields filled below come
    // from its layout.
    if (!m_created) {
        Create();
    }
    if (m_stats != nullptr) {
        m_stats->RemoveAllEntries();
    }
    // Has to run before the texts are written, because it decides the mode and the reason for a
    // dimmed button that the lines below show.
    QueryTile();
    const classCivilization* owner = m_planet != nullptr ? GameView::Civ(m_planet->GetOwner()) : nullptr;
    const bool own = m_planet != nullptr && m_planet->GetOwner() == g_currentPlayer;
    // The dialog takes the colours of the planet's owner, whose world it shows.
    if (m_planet != nullptr && owner != nullptr) {
        SetTint(InterfaceColourOf(owner));
        SetFieldText(GetObjId("PlaceAgnet_Window_Title"),
                     GameString(kAgentTexts, own ? "NullifyTitle" : "PlaceRemoveTitle"));
        // On the player's own planet this replaces whatever mode QueryTile left, so the nullify
        // text shows even before a tile is chosen. The button's disabled state from QueryTile is
        // not touched, and NullifyAgent checks the tile for itself.
        if (own) {
            m_mode = kModeNullify;
        }
    }
    // The placing text stands until the mode names another (a dialog without a tile chosen has
    // none).
    SetFieldFormattedText(GetObjId("PlaceAgnet_Discription_List"), GameString(kAgentTexts, "PlaceDescriptionText"));
    if (m_planet != nullptr) {
        SetFieldText(GetObjId("PlaceAgnet_Planet_Tile"), m_planet->GetName().c_str());
        if (owner != nullptr) {
            const std::string logo = CivilizationLogoPicture(owner);
            SetPictureFrame(GetObjId("PlaceAgnet_RaceLogo"), logo.empty() ? nullptr : logo.c_str());
        }
        SetFieldNumber(GetObjId("PlaceAgnet_Planet_Tile4"), m_planet->GetAgentsOnPlanet(), 1, nullptr);
        SetFieldNumber(GetObjId("PlaceAgnet_Planet_Tile5"), AvailableAgents(), 1, nullptr);
        // A planet without a colony shows 0 for all three production figures.
        classColony* colony = m_planet->GetColony();
        SetFieldNumber(GetObjId("PlaceAgnet_Planet_Tile6"),
                       colony != nullptr ? colony->CalcMilitaryProduction(0, 0) : 0, 1, nullptr);
        SetFieldNumber(GetObjId("PlaceAgnet_Planet_Tile11"), colony != nullptr ? colony->CalcSocialProduction(0, 0) : 0,
                       1, nullptr);
        SetFieldNumber(GetObjId("PlaceAgnet_Planet_Tile12"), colony != nullptr ? colony->CalcResearch(0, 0) : 0, 1,
                       nullptr);
    }
    // The mode is the index into this table, so the rows must keep the order of the mode values
    // from kModePlace to kModeNullify. A new mode in that range needs a row here.
    const char* const texts[][2] = {{"PlaceDescriptionText", "PlaceAgentBtn"},
                                    {"RemoveDescriptionText", "RemoveAgentBtn"},
                                    {"NullifyDescriptionText", "NullifyAgentBtn"}};
    // Outside this range, as with kModeNone, the description key and the button text stay as they
    // were.
    if (m_mode >= kModePlace && m_mode <= kModeNullify) {
        m_descriptionKey = texts[m_mode][0];
        SetFieldText(GetObjId("PlaceAgnet_Place_Button"), GameString(kAgentTexts, texts[m_mode][1]));
    }
    // A dimmed button says why under the description, so the player is not left guessing.
    std::string description = GameString(kAgentTexts, m_descriptionKey);
    if (m_dimmedBecause != nullptr) {
        description += "\n\n";
        description += GameString(kAgentTexts, m_dimmedBecause);
    }
    SetFieldFormattedText(GetObjId("PlaceAgnet_Discription_List"), description.c_str());
    ShowSurface();
}

// Gives the map the planet's surface and then walks the whole grid. Tiles without an improvement
// are set as well, to hidden, so that no overlay stays on from what the map showed before.
void CPlaceAgentWnd::ShowSurface() {
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    if (m_map == nullptr || surface == nullptr) {
        return;
    }
    m_map->SetSurface(surface);
    int32_t w = 0, h = 0;
    surface->GetSize(w, h);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            const bool built = surface->GetImprovement(x, y) != nullptr;
            m_map->SetTileOverlayVisible(PlanetTileRef{x, y}, built);
            if (built) {
                m_map->UpdateTileOverlay(PlanetTileRef{x, y});
            }
        }
    }
}

// Stores the tile only when it lies on the surface, and tells the caller whether to go on. Without
// a planet or surface the size stays 0 by 0, so each tile is refused.
bool CPlaceAgentWnd::SelectTile(int32_t x, int32_t y) {
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    int32_t w = 0, h = 0;
    if (surface != nullptr) {
        surface->GetSize(w, h);
    }
    // A tile outside the surface changes nothing, before anything else is done.
    if (x < 0 || y < 0 || x >= w || y >= h) {
        return false;
    }
    m_tile = SurfacePos{x, y};
    return true;
}

// Reads the chosen tile and fills the context panel, the stat list, the map cursor and the action
// button from it. It changes nothing on the planet; it leaves its result in m_mode and
// m_dimmedBecause for Refresh and DoAction.
void CPlaceAgentWnd::QueryTile() {
    const uint32_t button = GetObjId("PlaceAgnet_Place_Button");
    m_dimmedBecause = nullptr;
    if (m_tile.x < 0 || m_tile.y < 0) {
        SetFieldText(GetObjId("PlaceAgnet_Context_Name_Title"), "");
        SetPictureFrame(GetObjId("PlaceAgnet_Context_Overlay"), "");
        SetFieldDisabled(button, 1, 1);
        m_mode = kModeNone;
        return;
    }
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    int32_t w = 0, h = 0;
    if (surface != nullptr) {
        surface->GetSize(w, h);
    }
    // The tile may have been chosen on a larger planet. On a surface 10 wide a tile with x = 12
    // stops here, before the surface is asked about a tile it does not have.
    if (surface == nullptr || m_tile.x >= w || m_tile.y >= h) {
        return;
    }
    const int32_t usability = surface->GetTileLevel(m_tile.x, m_tile.y);
    const bool hasAgent = surface->HasAgent(m_tile.x, m_tile.y);
    const bool ownAgent = hasAgent && surface->GetAgentOwner(m_tile.x, m_tile.y) == g_currentPlayer;
    // A click gets here directly and then again through Refresh. Emptying the list each time keeps
    // the improvement's rows from appearing twice.
    if (m_stats != nullptr) {
        m_stats->RemoveAllEntries();
    }
    // Starts from whether the tile is free of agents; an improvement that takes none, or no
    // improvement at all, turns it off below. Only the branch for foreign planets uses it.
    bool canPlace = !hasAgent;
    const uint32_t overlay = GetObjId("PlaceAgnet_Context_Overlay");
    if (IPlanetImprovement* improvement = surface->GetImprovement(m_tile.x, m_tile.y)) {
        if (!improvement->CanHaveAgents()) {
            canPlace = false;
            m_mode = kModeNone;
        }
        if (CPlanetImpDBRecord* record = improvement->GetRecord()) {
            std::string query;
            if (record->TryGetString("S_QueryGraphicName", query)) {
                SetPictureFrame(overlay, PlanetScreenFileName(kImprovementQueryFolder + query).c_str());
                if (auto* frame = dynamic_cast<PictureFrameWin*>(GetField(overlay))) {
                    // An improvement that is not in the built state is drawn at about half
                    // opacity.
                    frame->SetImageAlpha(improvement->GetState() == kImprovementBuilt ? 255 : 127);
                }
            } else {
                SetPictureFrame(overlay, "");
            }
            ShowImprovementStats(record);
        }
        SetFieldText(GetObjId("PlaceAgnet_Context_Name_Title"), improvement->GetDisplayName().c_str());
    } else {
        SetFieldText(GetObjId("PlaceAgnet_Context_Name_Title"), "");
        SetPictureFrame(overlay, "");
        canPlace = false;
    }
    const int32_t terrain = surface->GetTerrain(m_tile.x, m_tile.y);
    if (terrain >= 0 && terrain < kTerrainClassCount) {
        SetPictureFrame(
            GetObjId("PlaceAgnet_Context_Picture"),
            PlanetScreenFileName(std::string(kTerrainFolder) + kAgentTerrainPictures[terrain] + "_Query.png").c_str());
    }
    if (m_map != nullptr) {
        m_map->MoveCursorToTile(PlanetTileRef{m_tile.x, m_tile.y});
        m_map->SetCursorVisible(true);
    }
    const bool own = m_planet->GetOwner() == g_currentPlayer;
    const bool agentTerrain = terrain < kFirstTerrainWithoutAgents;
    // The player's own agent is tested first, so it can be recalled whatever the terrain and even
    // with no agent left to place.
    if (ownAgent) {
        m_mode = kModeRemove;
        SetFieldText(button, GameString(kAgentTexts, "RemoveAgentBtn"));
        SetFieldDisabled(button, 0, 1);
    } else if (own) {
        SetFieldText(button, GameString(kAgentTexts, "NullifyAgentBtn"));
        const bool enabled = AvailableAgents() >= 1 && agentTerrain && hasAgent;
        SetFieldDisabled(button, enabled ? 0 : 1, 1);
        if (enabled) {
            m_mode = kModeNullify;
        }
        // The first failing condition gives the reason. A tile without an agent reports that even
        // when the player has none available; the last text is reached only when the count of
        // agents is what fails.
        m_dimmedBecause = enabled         ? nullptr
                          : !hasAgent     ? "DimmedNoForeignAgent"
                          : !agentTerrain ? "DimmedTerrain"
                                          : "DimmedNoAgentLeft";
    } else {
        SetFieldText(button, GameString(kAgentTexts, "PlaceAgentBtn"));
        const bool enabled = usability <= 0 && AvailableAgents() >= 1 && agentTerrain && canPlace;
        SetFieldDisabled(button, enabled ? 0 : 1, 1);
        if (enabled) {
            m_mode = kModePlace;
        }
        // The first condition that fails, in the order a player can do something about it.
        IPlanetImprovement* improvement = surface->GetImprovement(m_tile.x, m_tile.y);
        // Once the five tests before it have passed, the tile has an improvement that takes
        // agents, no agent, fitting terrain and a level of 0 or less. Only the count of available
        // agents can then have dimmed the button, so the last text needs no test.
        m_dimmedBecause = enabled                         ? nullptr
                          : improvement == nullptr        ? "DimmedNoImprovement"
                          : !improvement->CanHaveAgents() ? "DimmedImprovementTakesNone"
                          : hasAgent                      ? "DimmedTileHasAgent"
                          : !agentTerrain                 ? "DimmedTerrain"
                          : usability > 0                 ? "DimmedTileNeedsEnhancement"
                                                          : "DimmedNoAgentLeft";
    }
}

// A marked row belongs to a tile with an agent on it: its value is put in brackets and coloured,
// so 25% reads (25%).
void CPlaceAgentWnd::AddStatRow(const std::string& label, const std::string& value, const std::string& icon,
                                bool marked) {
    if (m_stats == nullptr) {
        return;
    }
    auto* row = new CPlanetImprovementStatEntryWnd(m_stats, SharedStatRowLayoutCache());
    row->SetLabel(label);
    if (marked) {
        row->SetValue("(" + value + ")");
        row->SetValueColor(kAgentMarkColour);
    } else {
        row->SetValue(value);
    }
    row->SetIcon(icon);
    m_stats->AppendEntry(row, 0, 0);
    m_stats->Layout();
}

// A value of 0 adds no row, which lets the caller run through its whole table and show only what
// the improvement gives. Without a format key the plain number is shown.
void CPlaceAgentWnd::AddValueStatRow(const char* labelKey, int32_t value, const char* formatKey, const char* icon,
                                     bool marked) {
    if (value == 0) {
        return;
    }
    std::string text;
    if (formatKey == nullptr) {
        FormatString(text, "%ld", static_cast<int64_t>(value));
    } else {
        text = FormatPlanetText(kAgentTexts, formatKey, value);
    }
    AddStatRow(GameString(kAgentTexts, labelKey), text, std::string("Gfx/Improvements/") + icon, marked);
}

// Builds the rows in three steps: the special ability, the table of plain bonuses, and the kind of
// project. The marking follows any agent on the tile, whoever owns it.
void CPlaceAgentWnd::ShowImprovementStats(CPlanetImpDBRecord* record) {
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    const bool marked = surface != nullptr && surface->HasAgent(m_tile.x, m_tile.y);
    int32_t type = 0;
    if (record->TryGetInt("AbilityType", type)) {
        std::string key;
        // The ability number forms the key of its name, so type 14 looks up Ability14.
        FormatString(key, "Ability%lu", static_cast<uint64_t>(static_cast<uint32_t>(type)));
        // This ability has a name but no amount, so its row is added without reading one. For the
        // others an amount of 0 leaves the row out.
        if (type == 37) {
            AddStatRow(PlanetText(key.c_str()), "", "Gfx/Improvements/ImpStat_Generic.png", marked);
        } else {
            const char* format = type == 14 ? "SensorFormat" : type == 28 ? "LogisticsFormat" : "PercentFormat";
            const int32_t amount = AgentRecordInt(record, "AbilityAmount");
            if (amount != 0) {
                AddStatRow(PlanetText(key.c_str()), FormatPlanetText(kAgentTexts, format, amount),
                           std::string("Gfx/Improvements/") + ImprovementAbilityIcon(type), marked);
            }
        }
    }
    const struct {
        const char* key;
        const char* label;
        const char* format;
        const char* icon;
    } rows[] = {
        {"Industry", "BuildMenuIndustryLabel", "ManufacturingUnit", "ImpStat_Manufacturing.png"},
        {"Research", "BuildMenuResearchLabel", "ResearchUnit", "ImpStat_Research.png"},
        {"Food", "BuildMenuFoodLabel", "FoodProductionPointsUnit", "ImpStat_FoodProduction.png"},
        {"ManufactureBonus", "BuildMenuManufacturingBonusLabel", "PercentFormat", "ImpStat_Manufacturing.png"},
        {"MoraleBonus", "BuildMenuMoraleBonusLabel", "PercentFormat", "ImpStat_Morale.png"},
        {"EconomicBonus", "BuildMenuEconomicBonusLabel", "PercentFormat", "ImpStat_Economics.png"},
        {"PrestigeBonus", "BuildMenuPrestigeBonusLabel", "PercentFormat", "ImpStat_Influence.png"},
        {"PlanetaryDefenseBonus", "BuildMenuPlanetaryDefenseBonusLabel", "PercentFormat", "ImpStat_Defense.png"},
        {"StarshipQualityBonus", "BuildMenuStarshipQualityBonusLabel", "PercentFormat", "ImpStat_StarshipQuality.png"},
        {"StarshipHPBonus", "BuildMenuStarshipHPBonusLabel", "PercentFormat", "ImpStat_HitPoints.png"},
        {"ResearchBonus", "BuildMenuResearchBonusLabel", "PercentFormat", "ImpStat_Research.png"},
        {"ResistBonus", "BuildMenuResistBonusLabel", "PercentFormat", "ImpStat_Resistance.png"},
        {"ShipSpeedBonus", "BuildMenuShipSpeedBonusLabel", nullptr, "ImpStat_ShipSpeedBonus.png"},
        {"PopulationGrowthBonus", "BuildMenuPopulationBonusLabel", "PercentFormat", "ImpStat_PopulationGrowth.png"},
        {"FoodProductionBonus", "BuildMenuFoodProductionBonusLabel", "PercentFormat", "ImpStat_FoodProduction.png"},
    };
    for (const auto& r : rows) {
        AddValueStatRow(r.label, AgentRecordInt(record, r.key), r.format, r.icon, marked);
    }
    const char* typeRows[][2] = {{"ImpTypeSuperProject", "ImpType_SuperProject.png"},
                                 {"ImpTypeGalacticAchievement", "ImpType_GalacticAchievement.png"},
                                 {"ImpTypeTradeGood", "ImpType_TradeGood.png"}};
    const int32_t kind = record->GetType();
    // Types 1 to 3 match rows 0 to 2 of the table, so type 1 gives the super project row; other
    // types add none. These rows name a kind rather than a yield and are never marked.
    if (kind >= 1 && kind <= 3) {
        AddStatRow(GameString(kAgentTexts, typeRows[kind - 1][0]), "",
                   std::string("Gfx/Improvements/") + typeRows[kind - 1][1], false);
    }
}

// Repeats most of the tests behind the button, because activating a tile on the map leads here
// without asking whether the button is enabled.
bool CPlaceAgentWnd::PlaceAgent() {
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    if (m_tile.x < 0 || surface == nullptr || surface->GetTileLevel(m_tile.x, m_tile.y) > 0 ||
        surface->GetImprovement(m_tile.x, m_tile.y) == nullptr || GameView::Civ(g_currentPlayer) == nullptr ||
        GameView::Civ(m_planet->GetOwner()) == nullptr || AvailableAgents() < 1 ||
        m_planet->GetOwner() == g_currentPlayer) {
        return false;
    }
    return AgentMoved(surface->PlaceAgent(m_tile.x, m_tile.y, g_currentPlayer));
}

// Unlike placing and nullifying, this needs no available agent. The surface is given the current
// player and reports whether an agent was recalled.
bool CPlaceAgentWnd::RecallAgent() {
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    return surface != nullptr && m_tile.x >= 0 &&
           AgentMoved(surface->RecallAgent(m_tile.x, m_tile.y, g_currentPlayer, -1));
}

// Requires an available agent, the same condition under which QueryTile enables the button.
bool CPlaceAgentWnd::NullifyAgent() {
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    return surface != nullptr && m_tile.x >= 0 && AvailableAgents() >= 1 &&
           AgentMoved(surface->ExpelAgent(m_tile.x, m_tile.y));
}

// The common end of the three actions. After a success the planet is told first and the dialog
// then reads everything again, so the counts, the button and the mode match the new state; after a
// failure nothing is redrawn.
bool CPlaceAgentWnd::AgentMoved(bool moved) {
    if (!moved) {
        return false;
    }
    m_planet->NotifyInfoChanged();
    Refresh();
    return true;
}

void CPlaceAgentWnd::DoAction() {
    switch (m_mode) {
    case kModePlace:
        PlaceAgent();
        break;
    case kModeRemove:
        RecallAgent();
        break;
    case kModeNullify:
        NullifyAgent();
        break;
    default:
        break;
    }
}

// Steps among the planets of the same owner. Foreign planets with counter-espionage are passed
// over: from A, with B protected and C not, next goes to C. The player's own planets are not
// filtered, so there the first step counts.
void CPlaceAgentWnd::StepPlanet(bool next) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || m_planet == nullptr) {
        return;
    }
    const int32_t owner = m_planet->GetOwner();
    const bool foreign = owner != g_currentPlayer;
    classPlanet* found = m_planet;
    do {
        found = next ? galaxy->GetNextPlanetOfCivilization(found->GetId(), owner, 0)
                     : galaxy->GetPreviousPlanetOfCivilization(found->GetId(), owner, 0);
    } while (found != nullptr && found != m_planet && foreign && found->HasCounterEspionage() != 0);
    if (found == nullptr || (foreign && found->HasCounterEspionage() != 0)) {
        return;
    }
    SetPlanet(found);
    // SetPlanet refreshes only for a different planet; this call also covers a search that ended
    // where it began.
    Refresh();
}

int32_t CPlaceAgentWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    // The coordinates are cut to 16 bits with their sign, so 0xFFFF becomes -1 and SelectTile
    // refuses it.
    const int32_t x = static_cast<int16_t>(p1);
    const int32_t y = static_cast<int16_t>(p2);
    switch (kind) {
    case kAgentTileClicked:
        // A single click only chooses the tile. Refresh follows so that the description matches
        // the mode just found.
        if (SelectTile(x, y)) {
            QueryTile();
            Refresh();
        }
        return 1;
    case kAgentTileActivated:
        // A tile outside the surface changes nothing: no query and no action on the tile before.
        if (SelectTile(x, y)) {
            QueryTile();
            // Acts on the mode QueryTile has just worked out. No refresh is needed here, because
            // AgentMoved does it when the action succeeds.
            DoAction();
        }
        return 1;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        // Reported as handled although nothing is done.
        return 1;
    case wevent::ButtonClicked:
        m_clicks.Dispatch(code);
        return 1;
    default:
        return 0;
    }
}
