// The invasion screen.
#include "Screens/Planets/InvasionWnd.h"

#include "Battles/Scenes/PresentationRandom.h"
#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/SoundManager.h"
#include "Foundation/TextTemplate.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Graphics/LitNode.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "Foundation/Helpers.h"
#include "MapView/ModelViewWindow.h"
#include "MapView/Planet3DWindow.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Rules/InvasionTactic.h"
#include "Screens/Planets/InvasionOptionsWnd.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/PlayerTint.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Window/BinkMovieWin.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/SliderWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {
// Text group whose entries this screen looks up with GameString, covering captions, the title, the
// summaries and the button's labels.
const char* const kInvasionTexts = "InvasionWnd";
// Control type number under which the constructor registers MakeInvasionMapWindow, so that the
// layout can create the tilted planet map. The registration has to happen before the layout is
// loaded.
constexpr uint32_t kInvasionMapType = 10000;
constexpr uint32_t kInvasionSceneViewType = 13448;
// Index handed to GetAbilityBonus for the two offence figures in ShowSideFigures.
constexpr int32_t kAbilityInvasionOffense = 16;
// Largest unit that SplitTroops cuts when splitting is asked for; only the defenders are split.
constexpr int32_t kTroopsPerUnit = 2500;
// Floor for the size of a unit. A remainder of 3 troops still becomes a unit of 5, so the units of
// a side can add up to slightly more than its troops.
constexpr int32_t kSmallestUnit = 5;
// Tiles whose terrain value is this or higher get no army icon.
constexpr int32_t kFirstBadTerrain = 7;
// Divisor that sets how many troops one shot removes, so a replay takes roughly this many shots
// however large the armies are.
constexpr int32_t kShotsPerStep = 50;
// The three times below are milliseconds of animation: the gap between shots, the wait before the
// first shot, and the allowance after the last one. ScheduleShots copies them into members that
// UpdateAnimation counts.
constexpr int32_t kShotInterval = 200;
constexpr int32_t kStartDelay = 2000;
constexpr int32_t kEndTime = 5000;
// The invasion process is first updated once the clock has run a tenth of a second.
constexpr int32_t kProcessClockMs = 100;
constexpr double kInvasionMovieRate = 30.0;
constexpr int32_t kMovieOpenedOk = 0;
// Far more steps than any replay takes: a guard against a replay that cannot end.
constexpr int32_t kMostFinishSteps = 100000;

// Fallback for each movie slot that no improvement fills. The order matters, because ChooseMovies
// matches these entries to m_movies by index and UpdateMovieStage picks from m_movies by stage.
const char* const kDefaultInvasionMovies[4] = {"NeutralCivCapitol_Normal.bik", "NeutralCivCapitol_Smoking.bik",
                                               "NeutralCivCapitol_Damaged.bik", "NeutralCivCapitol_Ruined.bik"};

// Factory called for controls of type kInvasionMapType. It uses only the parent, the id and the
// device; the id must be set here because BuildLayout later finds the map by its object id.
MWin* MakeInvasionMapWindow(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device* device) {
    auto* window = new CTiltedPlanet3DWindow(parent, device);
    window->SetId(id);
    return window;
}

// Colour for a side's troop figures, bar and icons. A missing civilization, or a race whose base
// colour is 0, falls back to the interface colour.
uint32_t InvasionCivColour(const classCivilization* civ) {
    if (civ == nullptr) {
        return GetInterfaceColor();
    }
    return civ->Race().baseColor != 0 ? civ->Race().baseColor : GetInterfaceColor();
}

std::string InvasionNumber(int32_t value) {
    return FormatText("%ld", static_cast<long>(value));
}

// A null improvement yields an empty string, so the capital and special tests below are simply
// false for it.
std::string ImprovementProperty(IPlanetImprovement* improvement, const char* key) {
    return improvement != nullptr ? improvement->GetStringByName(key, "") : std::string();
}

// Compares without regard to case. Capitals are singled out because CompareMovieImprovements puts
// them last.
bool IsCapitalImprovement(IPlanetImprovement* improvement) {
    const std::string name = ImprovementProperty(improvement, "S_InternalName");
    return strcasecmp(name.c_str(), "InitialColony") == 0 || strcasecmp(name.c_str(), "CapitalCity") == 0;
}

bool IsSpecialImprovement(IPlanetImprovement* improvement) {
    const std::string type = ImprovementProperty(improvement, "S_Type");
    return strcasecmp(type.c_str(), "GalacticAchievement") == 0 || strcasecmp(type.c_str(), "SuperProject") == 0 ||
           strcasecmp(type.c_str(), "TradeGood") == 0;
}

// A key of the map drawn uniformly; -1 for an empty map.
int32_t PickAnyUnit(const std::map<int32_t, int32_t>& units) {
    if (units.empty()) {
        return -1;
    }
    auto it = units.begin();
    // The modulo needs a non-empty map, which the early return guarantees. With 3 units the step
    // is 0, 1 or 2 entries from the first key.
    std::advance(it, PresentationRand() % static_cast<int32_t>(units.size()));
    return it->first;
}

// A key drawn with the weight of its troops; -1 for an empty map.
int32_t PickWeightedUnit(const std::map<int32_t, int32_t>& units, int32_t left) {
    if (units.empty()) {
        return -1;
    }
    // Draws a point from 0 to left - 1 and walks the units until their troops cover it. With two
    // units of 2500 and left at 5000, a draw of 2600 leaves 100 after the first unit and -2400
    // after the second, so the second key is returned. A left of 0 or less always gives the first
    // key.
    int32_t r = left > 0 ? PresentationRand() % left : 0;
    for (const auto& [key, troops] : units) {
        r -= troops;
        if (r <= 0) {
            return key;
        }
    }
    // Reached when left exceeds the troops in the map, so that the draw can outrun all units; the
    // last key is then taken.
    return units.rbegin()->first;
}

void ShowMainGameScreenAfterInvasion() {
    if (classEditFieldWin* main = FindCreatedScreen("CGameScreen")) {
        main->Show();
    }
}
} // namespace

// Null while the screen has not been created, since a dynamic_cast of null stays null.
CInvasionWnd* GetInvasionScreen() {
    return dynamic_cast<CInvasionWnd*>(FindCreatedScreen("CInvasionWnd"));
}

// Registers the custom control types before any layout is loaded. BuildLayout finds the map and
// the movie by casting the controls made from these types, so a type registered too late would
// leave those pointers null.
CInvasionWnd::CInvasionWnd(MWin* parent) : CLayoutPopup(parent) {
    if (MWinEditFields* controls = GetControlSet()) {
        controls->RegisterCustomType(kInvasionMapType, &MakeInvasionMapWindow, nullptr, nullptr, "MapWindow");
        controls->RegisterCustomType(kInvasionSceneViewType, &CreateSceneViewControl, nullptr, nullptr,
                                     "SceneViewWindow");
        RegisterMovieWindowType(*controls);
    }
    SetName("InvasionWnd");
    Hide(1);
}

// Takes the window out of the created-screens registry, so that a later FindCreatedScreen does not
// hand out a destroyed window.
CInvasionWnd::~CInvasionWnd() {
    ClearGroundUnits();
    m_process.reset();
    ForgetCreatedScreen(this);
}

// Loads the layout first, since all the lookups by object id after it depend on the controls it
// creates. Each control is fetched with a dynamic_cast and may be null when the layout lacks it or
// has another type there, which is why the other methods test m_map, m_movie and the two bars
// before using them.
void CInvasionWnd::BuildLayout() {
    m_clockMs = 0;
    m_process.reset();
    LoadPackage(*this, "screens\\InvasionWnd.dxpack", "Invasion_Window_Back", {.tooltips = 1, .fit = BackFit::AtBack});
    // The one Attack button serves the whole battle; PressAttack decides from m_started and
    // m_finished what a click means.
    m_clicks.Resolve(*this, {{"Invasion_Attack_Button", [this] { PressAttack(); }}});
    SetTint(GetInterfaceColor());
    const char* const captions[][2] = {
        {"Invasion_Attack_Button", "AttackBtn"}, {"Invasion_Advantage_Title", "Advantage"},
        {"Invasion_Left_Off_Title", "Offense"},  {"Invasion_Left_Def_Title", "Defense"},
        {"Invasion_Left_Tech_Title", "Tech"},    {"Invasion_Left_Troops_Title", "AttackingTroops"},
        {"Invasion_Right_Off_Title", "Offense"}, {"Invasion_Right_Def_Title", "Defense"},
        {"Invasion_Right_Tech_Title", "Tech"},   {"Invasion_Right_Troops_Title", "DefendingTroops"},
        {"Invasion_Left_Bonus_Title", "Bonus"},  {"Invasion_Right_Bonus_Title", "Bonus"}};
    for (const auto& c : captions) {
        SetFieldText(GetObjId(c[0]), GameString(kInvasionTexts, c[1]));
    }
    m_attackingBar = dynamic_cast<SliderWin*>(GetField(GetObjId("Invasion_Attacking_Status")));
    m_defendingBar = dynamic_cast<SliderWin*>(GetField(GetObjId("Invasion_Defending_Status")));
    for (SliderWin* bar : {m_attackingBar, m_defendingBar}) {
        if (bar != nullptr) {
            bar->SetRange(100, 0);
            bar->SetValue(0);
        }
    }
    m_movie = dynamic_cast<BinkMovieWin*>(GetField(GetObjId("InvasionBattle_Screen_Back")));
    if (m_movie != nullptr) {
        m_movie->Show();
        // The sound is tied to the movie's sections instead of being started once.
        // PlayInvasionSound reads m_invasionSound at the time of the call, so a new invasion needs
        // no new callback.
        m_movie->SetSectionCallback([this] { PlayInvasionSound(); });
    }
    // Holds the effect processes of the shown battle. OnTick advances them, and UpdateAnimation
    // takes an empty manager as the sign that the replay may end.
    m_effects = std::make_unique<CProcessManager>();
    m_map = dynamic_cast<CTiltedPlanet3DWindow*>(GetField(GetObjId("Invasion_Map_Window")));
    if (m_map != nullptr) {
        m_map->Show();
    }
    SetPictureFrame(GetObjId("Invasion_Planet_Overlay"), "./gfx/screens/Invasion_Planet_Overlay.png");
    EnableTickEvents();
}

void CInvasionWnd::ApplyTint() {
    // The screen takes the interface colour when it shows; a pending tint is only dropped.
    classEditFieldWin::ApplyTint();
}

// Counterpart of Hide: music silenced, global ambient light off and main game screen hidden here
// are put back there. Any new state changed here needs its reversal in Hide.
void CInvasionWnd::Show() {
    if (!m_created) {
        Create();
    }
    // Picks one of the three sounds PreInvasion1 to PreInvasion3.
    InterfaceHooks().PlaySound(FormatText("PreInvasion%ld", static_cast<long>(PresentationRand() % 3 + 1)));
    if (SoundManager* sound = Shell().sound.get()) {
        sound->SilenceMusic(true);
    }
    // The planet map and the movie are lit by their own lights, not by the galaxy's ambient.
    m_savedLightOverride = CLitNode::IsGlobalAmbientOn();
    CLitNode::SetGlobalAmbientOn(false);
    classEditFieldWin::Show();
    SetFocus();
    SetTint(GetInterfaceColor());
    if (classEditFieldWin* main = FindCreatedScreen("CGameScreen")) {
        main->Hide(1);
    }
}

// The music is restored before the hidden test, so it comes back even if the window is already
// hidden. The light and the main screen are restored only on a real change from shown to hidden; a
// repeated call returns 0 first.
int32_t CInvasionWnd::Hide(int32_t alsoParent) {
    if (SoundManager* sound = Shell().sound.get()) {
        sound->SilenceMusic(false);
        sound->SetEventMusicMode(true);
    }
    if (IsHiddenInTree() != 0) {
        return 0;
    }
    const int32_t result = classEditFieldWin::Hide(alsoParent);
    if (m_savedLightOverride) {
        CLitNode::SetGlobalAmbientOn(true);
    }
    ShowMainGameScreenAfterInvasion();
    return result;
}

// Cuts a troop count into units. With split, 5200 troops give 2500, 2500 and 200; without it they
// form one unit of 5200. Zero or negative troops give no units at all.
std::vector<int32_t> CInvasionWnd::SplitTroops(int32_t troops, bool split) {
    std::vector<int32_t> units;
    while (troops > 0) {
        const int32_t c = split && troops > kTroopsPerUnit ? kTroopsPerUnit : std::max(troops, kSmallestUnit);
        units.push_back(c);
        troops -= c;
    }
    return units;
}

// Builds both armies for the replay and resets its state flags, so callers that want the battle
// shown as already over must set m_started and m_finished afterwards. For 7000 attackers and 6000
// defenders it makes one attacking unit of 7000 and defending units of 2500, 2500 and 1000. A
// unit's position in its list is the number that shots and icons use for it.
void CInvasionWnd::CreateGroundUnits(int32_t attackerTroops, int32_t defenderTroops) {
    ClearGroundUnits();
    m_attackerUnitSide = InvasionSide{};
    m_defenderUnitSide = InvasionSide{};
    for (int32_t troops : SplitTroops(defenderTroops, true)) {
        auto* unit = new CGroundUnit();
        unit->SetSide(&m_defenderUnitSide, troops);
        // The unit keeps a pointer to the opposing list, which is still empty for the defenders at
        // this point and is filled by the second loop.
        unit->SetEnemies(&m_attackerUnits);
        m_defenderUnits.Add(unit);
        m_defenderRow.Add(unit);
    }
    for (int32_t troops : SplitTroops(attackerTroops, false)) {
        auto* unit = new CGroundUnit();
        unit->SetSide(&m_attackerUnitSide, troops);
        unit->SetEnemies(&m_defenderUnits);
        // Each unit goes into two lists in the same order: m_attackerUnits, which ScheduleShots
        // reads for hit points, and m_attackerRow, which ApplyShot and UpdateUnits drive. The
        // indexes must stay in step, because a shot names its units by index.
        m_attackerUnits.Add(unit);
        m_attackerRow.Add(unit);
    }
    m_halted = false;
    m_finished = false;
    m_started = false;
    PlaceArmyIcons();
}

// Empties the rows before the unit lists, so that no row still refers to a unit its list has
// dropped. The loss tallies go back to 0 with the units, since Refresh and UpdateMovieStage
// subtract them from the troops at the start.
void CInvasionWnd::ClearGroundUnits() {
    m_attackerRow = EntryList();
    m_defenderRow = EntryList();
    m_attackerUnits.Clear();
    m_defenderUnits.Clear();
    m_icons.clear();
    m_shots.clear();
    m_attackerLost = 0;
    m_defenderLost = 0;
}

// Lowers the two icon counts in turn until they fit on g tiles, never taking a side from 1 to 0.
// With a 3, d 3 and g 4 it goes to 2 and 3, then to 2 and 2. With a 4, d 1 and g 3 only the
// attackers shrink, to 2 and 1.
void CInvasionWnd::ReduceIconCounts(int32_t& a, int32_t& d, int32_t g) {
    if (a + d <= 2) {
        return;
    }
    while (a + d > g) {
        if (a > 1) {
            --a;
        }
        if (a + d <= g) {
            break;
        }
        if (d > 1) {
            --d;
        }
        // Ends the loop when g is smaller than 2. One icon a side cannot be reduced further, so a
        // + d would stay above g forever.
        if (a + d <= 2) {
            break;
        }
    }
}

// Collects the usable tiles, shuffles them and deals them out from the front, attackers first, so
// no two icons share a tile. It needs a surface and both civilizations; otherwise the old icons
// are cleared and none replace them.
void CInvasionWnd::PlaceArmyIcons() {
    m_icons.clear();
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    if (surface == nullptr || m_attackerCiv == nullptr || m_defenderCiv == nullptr) {
        return;
    }
    int32_t columns = 0, rows = 0;
    surface->GetSize(columns, rows);
    std::vector<std::pair<int32_t, int32_t>> good;
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < columns; ++x) {
            if (surface->GetTerrain(x, y) < kFirstBadTerrain) {
                good.emplace_back(x, y);
            }
        }
    }
    if (good.empty()) {
        DebugMessage("INVASION WARNING: No good tiles were found on the planet, so no army icons will be displayed.");
        return;
    }
    // Fisher-Yates shuffle: each position from the last down swaps with a random one at or below
    // it. The empty case has to return earlier, because size() - 1 would wrap round to a huge
    // unsigned number.
    for (size_t i = good.size() - 1; i > 0; --i) {
        std::swap(good[i], good[static_cast<size_t>(PresentationRand()) % (i + 1)]);
    }
    int32_t a = m_attackerUnits.GetCount();
    int32_t d = m_defenderUnits.GetCount();
    ReduceIconCounts(a, d, static_cast<int32_t>(good.size()));
    size_t next = 0;
    // One good tile and one unit a side: the defenders' icon is left out rather than stacked.
    for (int32_t i = 0; i < a && next < good.size(); ++i, ++next) {
        m_icons.push_back({true, i, good[next].first, good[next].second});
    }
    for (int32_t i = 0; i < d && next < good.size(); ++i, ++next) {
        m_icons.push_back({false, i, good[next].first, good[next].second});
    }
    // The icons stand in the planet map's tile overlays, in their side's colour.
    if (m_map == nullptr) {
        return;
    }
    for (const ArmyIcon& icon : m_icons) {
        const uint32_t colour = InvasionCivColour(icon.attacker ? m_attackerCiv : m_defenderCiv);
        const PlanetTileRef tile{icon.x, icon.y};
        // The colour is split into bytes, with red in bits 16 to 23, green in 8 to 15 and blue in
        // 0 to 7. For 0x3366CC the overlay gets 51, 102 and 204, with the first 255 passed ahead
        // of them.
        m_map->SetTileOverlay(tile, 255, static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                              static_cast<uint8_t>(colour),
                              icon.attacker ? "gfx/Screens/AttackingIcon.png" : "gfx/Screens/DefendingIcon.png");
        m_map->SetTileOverlayVisible(tile, true);
    }
}

// Sort order for picking movies: special improvements first, ordinary ones next, capitals last.
// Two of the same rank compare false both ways, as std::stable_sort requires; the capital tests
// come first so that two capitals also count as equal.
bool CInvasionWnd::CompareMovieImprovements(IPlanetImprovement* p, IPlanetImprovement* q) {
    if (IsCapitalImprovement(p)) {
        return false;
    }
    if (IsCapitalImprovement(q)) {
        return true;
    }
    return IsSpecialImprovement(p) && !IsSpecialImprovement(q);
}

// Fills the four movie slots from the improvements built on the planet, then fills the remaining
// gaps with the defaults. Slots are filled one by one, so the four movies may come from different
// improvements.
void CInvasionWnd::ChooseMovies() {
    m_movies = {};
    if (m_planet == nullptr) {
        DebugMessage("WARNING: Invasion window could not choose a movie set due to NULL planet");
        return;
    }
    std::vector<IPlanetImprovement*> built;
    if (IPlanetSurface* surface = m_planet->GetSurfaceInterface()) {
        int32_t columns = 0, rows = 0;
        surface->GetSize(columns, rows);
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < columns; ++x) {
                IPlanetImprovement* improvement = surface->GetImprovement(x, y);
                // Improvements in any other state than built do not contribute movies or sound.
                if (improvement != nullptr && improvement->GetState() == kImprovementBuilt) {
                    built.push_back(improvement);
                }
            }
        }
    }
    if (built.empty()) {
        DebugMessage("WARNING: Planet %s has no improvements. Default invasion movies will be displayed.",
                     m_planet->GetName().c_str());
    } else {
        for (size_t i = built.size() - 1; i > 0; --i) {
            std::swap(built[i], built[static_cast<size_t>(PresentationRand()) % (i + 1)]);
        }
        // The sort is stable on purpose: improvements of equal rank keep their shuffled order, so
        // which of them supplies the movies varies from one invasion to the next.
        std::stable_sort(built.begin(), built.end(), &CInvasionWnd::CompareMovieImprovements);
        for (IPlanetImprovement* improvement : built) {
            for (size_t k = 0; k < m_movies.size(); ++k) {
                const std::string name =
                    ImprovementProperty(improvement, ("S_InvasionMovie" + std::to_string(k + 1)).c_str());
                // The first improvement in the sorted order to name a movie for a slot keeps it;
                // later ones only fill slots that are still empty. Slot k is read from the
                // property numbered k + 1, so m_movies[0] comes from S_InvasionMovie1.
                if (!m_movies[k].empty() || name.empty()) {
                    continue;
                }
                // Data names a movie by its plain file name inside the invasion movies' folder.
                if (IsPlainFileName(name)) {
                    m_movies[k] = "movies/Invasion/" + name;
                } else {
                    DebugMessage("InvasionWnd: movie name '%s' is not a plain file name; skipped", name.c_str());
                }
            }
            const std::string sound = ImprovementProperty(improvement, "S_InvasionSound");
            if (sound.empty() || IsPlainFileName(sound)) {
                m_invasionSound = sound;
            } else {
                DebugMessage("InvasionWnd: sound name '%s' is not a plain file name; skipped", sound.c_str());
            }
            if (std::all_of(m_movies.begin(), m_movies.end(), [](const std::string& m) { return !m.empty(); })) {
                break;
            }
        }
    }
    for (size_t k = 0; k < m_movies.size(); ++k) {
        if (m_movies[k].empty()) {
            m_movies[k] = std::string("movies/Invasion/") + kDefaultInvasionMovies[k];
        }
    }
}

// Prepares the screen for one invasion. It clears the last outcome, fills in names and pictures,
// starts the process and copies its records, then builds units and bars from those records. The
// battle itself starts only with PressAttack, unless the process is already over after its first
// update.
void CInvasionWnd::SetInvasion(classPlanet* planet, classStarShip* ship, classInvasionTactic* tactic) {
    m_planet = planet;
    m_ship = ship;
    m_tactic = tactic;
    // No movie belongs to this stage, so the next UpdateMovieStage with defenders present sees a
    // change and opens one.
    m_movieStage = kNoStage;
    m_summary.clear();
    m_invasionSound.clear();
    m_qualityLost = m_improvementsDestroyed = m_influenceLost = 0;
    m_destroyedTiles.clear();
    // The controls and m_map exist only after creation, and everything below writes to them.
    if (!m_created) {
        Create();
    }
    if (m_map != nullptr && planet != nullptr) {
        if (IPlanetSurface* surface = planet->GetSurfaceInterface()) {
            m_map->SetSurface(surface);
            m_map->ShowTileOverlays(true);
        }
    }
    ShowDestroyedImprovements(m_destroyedTiles);
    const std::string planetName = planet != nullptr ? planet->GetName() : std::string();
    const std::string shipName = ship != nullptr ? ship->GetName() : std::string();
    TextTemplate names;
    names.AddText("PLANETNAME", planetName);
    std::string title = GameString(kInvasionTexts, "ScreenTitle");
    names.Expand(title, 0);
    SetFieldText(GetObjId("Invasion_Window_Title"), title.c_str());
    SetFieldText(GetObjId("Invasion_Attack_Button"), GameString(kInvasionTexts, "AttackBtn"));

    m_defenderCiv = planet != nullptr ? GameView::Civ(planet->GetOwner()) : nullptr;
    m_attackerCiv = ship != nullptr ? GameView::Civ(ship->GetOwner()) : nullptr;
    SetFieldText(GetObjId("Invasion_Name_Left_Title"),
                 m_attackerCiv != nullptr ? m_attackerCiv->displayName.c_str() : "");
    SetFieldText(GetObjId("Invasion_Name_Right_Title"),
                 m_defenderCiv != nullptr ? m_defenderCiv->displayName.c_str() : "");
    SetPictureFrame(GetObjId("Invasion_Logo_Left_Picture"),
                    m_attackerCiv != nullptr ? m_attackerCiv->Race().logo.c_str() : "");
    SetPictureFrame(GetObjId("Invasion_Logo_Right_Picture"),
                    m_defenderCiv != nullptr ? m_defenderCiv->Race().logo.c_str() : "");

    // The planet's texture, under the frame's overlay.
    const std::string texture =
        CInvasionOptionsWnd::PlanetTexturePath(planet != nullptr ? PlanetSceneTextureName(*planet) : std::string());
    SetPictureFrame(GetObjId("Invasion_Planet_Texture_Frame"), texture.empty() ? nullptr : texture.c_str());
    SetPictureFrame(GetObjId("Invasion_Planet_Overlay"), "./gfx/screens/Invasion_Planet_Overlay.png");

    // The template still holds PLANETNAME from the title, so the heading can use both names.
    names.AddText("SHIPNAME", shipName);
    std::string heading = GameString(kInvasionTexts, "InvasionTitle");
    names.Expand(heading, 0);
    SetFieldText(GetObjId("Invasion_Left_FText"), heading.c_str());

    const classGalaxy* galaxy = GameView::Galaxy();
    // Only the current player's ship gets this default. For other owners the tactic stays null,
    // goes to the process like that, and is read back after its first update.
    if (m_tactic == nullptr && ship != nullptr && ship->GetOwner() == g_currentPlayer && galaxy != nullptr) {
        m_tactic = galaxy->FindInvasionTactic("TraditionalWarfare");
    }
    m_process = std::make_unique<CInvasionProcess>(planet, ship, m_tactic);
    m_process->OnInitialize();
    m_process->OnUpdate(0);
    if (m_tactic == nullptr) {
        m_tactic = m_process->GetTactic();
    }
    // The records must be copied before the units are made and the bars are scaled, because both
    // take their numbers from the copies.
    CopyRecords();
    CreateGroundUnits(m_attackerRecord.troopsAtStart, m_defenderRecord.troopsAtStart);
    const int32_t most = std::max(m_attackerRecord.troopsAtStart, m_defenderRecord.troopsAtStart);
    if (m_attackingBar != nullptr) {
        // Both bars share the larger army as their scale, and the attackers' bar is filled in
        // reverse. With 3000 attackers and 8000 defenders the range is 0 to 8000, the attacking
        // bar stands at 5000 and the defending bar at 8000.
        m_attackingBar->SetRange(most, 0);
        m_attackingBar->SetValue(most - m_attackerRecord.troopsAtStart);
    }
    if (m_defendingBar != nullptr) {
        m_defendingBar->SetRange(most, 0);
        m_defendingBar->SetValue(m_defenderRecord.troopsAtStart);
    }
    ShowSideFigures(m_attackerRecord.troopsAtStart, m_defenderRecord.troopsAtStart);
    // The process can end in its first update. There is then no battle to start, so both flags are
    // set, Refresh takes the outcome and the button reads as done. This has to follow
    // CreateGroundUnits, which clears the flags.
    if (m_process->IsDead()) {
        m_started = true;
        m_finished = true;
        SetFieldText(GetObjId("Invasion_Attack_Button"), GameString(kInvasionTexts, "DoneBtn"));
        Refresh();
        FinishAnimation();
    }
    ChooseMovies();
    UpdateMovieStage();
}

// Keeps copies of both sides' records. TakeOutcome releases the process, and the replay and the
// final figures go on working from these copies.
void CInvasionWnd::CopyRecords() {
    if (m_process != nullptr) {
        m_attackerRecord = m_process->GetAttacker();
        m_defenderRecord = m_process->GetDefender();
    }
}

// The troop counts are parameters because they differ by phase: starting numbers before the
// battle, starting numbers less the shown losses during it, and the final numbers at the end. The
// other figures come from the records and civilizations.
void CInvasionWnd::ShowSideFigures(int32_t attackerTroops, int32_t defenderTroops) {
    const auto offense = [](const classCivilization* civ) {
        return civ != nullptr ? civ->GetAbilityBonus(kAbilityInvasionOffense) : 0;
    };
    SetFieldText(GetObjId("Invasion_Left_Off_Value"), InvasionNumber(offense(m_attackerCiv)).c_str());
    SetFieldText(GetObjId("Invasion_Right_Off_Value"), InvasionNumber(offense(m_defenderCiv)).c_str());
    SetFieldText(GetObjId("Invasion_Left_Def_Value"), InvasionNumber(m_attackerRecord.spare).c_str());
    SetFieldText(GetObjId("Invasion_Right_Def_Value"), InvasionNumber(m_defenderRecord.spare).c_str());
    SetFieldText(GetObjId("Invasion_Left_Tech_Value"), InvasionNumber(m_attackerRecord.researchTotal).c_str());
    SetFieldText(GetObjId("Invasion_Right_Tech_Value"), InvasionNumber(m_defenderRecord.researchTotal).c_str());
    SetFieldText(GetObjId("Invasion_Left_Troops_Value"), InvasionNumber(attackerTroops).c_str());
    SetFieldText(GetObjId("Invasion_Right_Troops_Value"), InvasionNumber(defenderTroops).c_str());
    SetFieldTextColor(GetObjId("Invasion_Left_Troops_Value"), InvasionCivColour(m_attackerCiv));
    SetFieldTextColor(GetObjId("Invasion_Right_Troops_Value"), InvasionCivColour(m_defenderCiv));
}

void CInvasionWnd::TintFrames() {
    if (m_attackingBar != nullptr) {
        m_attackingBar->SetTint(InvasionCivColour(m_attackerCiv));
    }
    if (m_defendingBar != nullptr) {
        m_defendingBar->SetTint(InvasionCivColour(m_defenderCiv));
    }
    for (const char* name :
         {"Invasion_Defending_Race_Back", "Invasion_Defending_Desplay_Frame", "Invasion_Map_Brackit_Top_Right",
          "Invasion_Map_Brackit_Bottom_Right", "Invasion_Desplay_Area_Back"}) {
        if (MWin* frame = GetField(GetObjId(name))) {
            frame->SetTint(InterfaceColourOf(m_defenderCiv));
        }
    }
    SetPictureFrame(GetObjId("Invasion_Attacking_Map_Icon"),
                    m_attackerCiv != nullptr ? m_attackerCiv->Race().logo.c_str() : "");
    SetPictureFrame(GetObjId("Invasion_Defending_Map_Icon"),
                    m_defenderCiv != nullptr ? m_defenderCiv->Race().logo.c_str() : "");
}

// Works for any list of (column, row) pairs; SetInvasion passes the freshly emptied list, Refresh
// the real one once the replay has finished.
void CInvasionWnd::ShowDestroyedImprovements(const std::vector<std::pair<int32_t, int32_t>>& tiles) {
    IPlanetSurface* surface = m_planet != nullptr ? m_planet->GetSurfaceInterface() : nullptr;
    if (m_map == nullptr || surface == nullptr) {
        return;
    }
    // Every tile: one whose improvement the invasion destroyed gets the destroyed mark; a tile is
    // enabled (its overlay shown) when it holds an improvement or was so marked. The army icons
    // stand in the tile overlays here, so a tile holding one stays shown.
    int32_t columns = 0, rows = 0;
    surface->GetSize(columns, rows);
    for (int32_t column = 0; column < columns; ++column) {
        for (int32_t row = 0; row < rows; ++row) {
            const PlanetTileRef tile{column, row};
            const bool built = surface->GetImprovement(column, row) != nullptr;
            // A tile that holds an improvement again is not marked, even if it is in the list.
            const bool marked =
                !built && std::find(tiles.begin(), tiles.end(), std::make_pair(column, row)) != tiles.end();
            if (marked) {
                m_map->SetTileOverlay(tile, 255, 255, 255, 255, "gfx/Invasion/DestroyedImp.png");
            }
            const bool icon = std::any_of(m_icons.begin(), m_icons.end(),
                                          [&](const ArmyIcon& shown) { return shown.x == column && shown.y == row; });
            m_map->SetTileOverlayVisible(tile, built || marked || icon);
        }
    }
}

// Runs once per invasion: Refresh calls it when the process is dead, and the reset at the end
// keeps later refreshes from entering again. The records must already be copied, since the losses
// for the replay are the troops at the start less the troops now.
void CInvasionWnd::TakeOutcome() {
    m_qualityLost = m_process->GetQualityLost();
    m_improvementsDestroyed = m_process->GetImprovementsDestroyed();
    m_destroyedTiles = m_process->GetDestroyedTiles();
    m_influenceLost = m_process->GetInfluenceLost();
    // Equal numbers left count as a win for the defenders, matching the "Thwarted" text that
    // Refresh shows for a tie.
    ScheduleShots(m_attackerRecord.troopsAtStart - m_attackerRecord.troopsNow,
                  m_defenderRecord.troopsAtStart - m_defenderRecord.troopsNow,
                  m_defenderRecord.troopsNow >= m_attackerRecord.troopsNow);
    m_ship = nullptr;
    const std::string tacticName = m_tactic != nullptr ? m_tactic->displayName : std::string();
    const std::string planetName = m_planet != nullptr ? m_planet->GetName() : std::string();
    if (m_attackerCiv != nullptr && m_attackerCiv->slotIndex == g_currentPlayer) {
        // The owner is read after the invasion was decided, so this is true only if the planet now
        // belongs to the player.
        if (m_planet != nullptr && m_planet->GetOwner() == g_currentPlayer) {
            ShowPlanetScreen(m_planet, false);
        }
        m_summary = FormatPlanetText(kInvasionTexts, "OurTacticsSummary", tacticName.c_str(), planetName.c_str());
    } else {
        m_summary = FormatPlanetText(kInvasionTexts, "TheirTacticsSummary", tacticName.c_str());
    }
    if (m_qualityLost != 0) {
        m_summary += FormatPlanetText(kInvasionTexts, "PlanetQualOverview", m_qualityLost) + " ";
    }
    if (m_improvementsDestroyed != 0) {
        m_summary += FormatPlanetText(kInvasionTexts, "ImprovementsOverview", m_improvementsDestroyed) + " ";
    }
    if (m_influenceLost != 0) {
        m_summary += FormatPlanetText(kInvasionTexts, "InfluenceOverview", m_influenceLost) + " ";
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    // The map message appears only when something was lost; otherwise the summary stays in
    // m_summary alone.
    if ((m_qualityLost != 0 || m_improvementsDestroyed != 0 || m_influenceLost != 0) && galaxy != nullptr) {
        galaxy->ShowMapMessage("Gfx\\Msg_Graveyard.png", m_summary, "", Vec3{-1.0f, -1.0f, 0.0f});
    }
    m_process.reset();
}

// Brings the whole screen in line with the current phase, in a fixed order: copy the records, take
// the outcome of a dead process, then show the figures. The model's result is known from the
// moment Attack is pressed, but until m_finished is set the screen shows only the losses replayed
// so far.
void CInvasionWnd::Refresh() {
    if (m_process != nullptr) {
        CopyRecords();
        SetFieldText(GetObjId("Invasion_Advantage_Value"), InvasionNumber(m_attackerRecord.strength).c_str());
        SetFieldText(GetObjId("Invasion_Defender_Value"), InvasionNumber(m_defenderRecord.strength).c_str());
    }
    TintFrames();
    if (m_process != nullptr && m_process->IsDead()) {
        TakeOutcome();
    }
    // Reads back the shared scale that SetInvasion gave the bar, needed for the reversed value of
    // the attackers' side.
    const int32_t most = m_attackingBar != nullptr ? m_attackingBar->GetMaximum() : 0;
    if (m_finished) {
        ShowSideFigures(m_attackerRecord.troopsNow, m_defenderRecord.troopsNow);
        SetFieldText(GetObjId("Invasion_Left_FText"),
                     GameString(kInvasionTexts,
                                m_defenderRecord.troopsNow < m_attackerRecord.troopsNow ? "Successful" : "Thwarted"));
        if (m_attackingBar != nullptr) {
            m_attackingBar->SetValue(most - m_attackerRecord.troopsNow);
        }
        if (m_defendingBar != nullptr) {
            m_defendingBar->SetValue(m_defenderRecord.troopsNow);
        }
        ShowDestroyedImprovements(m_destroyedTiles);
    } else if (m_started) {
        // The losses are the running tallies from ApplyShot. With 7000 attackers at the start and
        // 400 lost in the shots so far, 6600 is shown.
        const int32_t left = m_attackerRecord.troopsAtStart - m_attackerLost;
        const int32_t right = m_defenderRecord.troopsAtStart - m_defenderLost;
        ShowSideFigures(left, right);
        if (m_attackingBar != nullptr) {
            m_attackingBar->SetValue(most - left);
        }
        if (m_defendingBar != nullptr) {
            m_defendingBar->SetValue(right);
        }
    }
    UpdateMovieStage();
    // Computer players testing one another: Attack is pressed for them, once per outer refresh
    // (the presses refresh the screen again).
    if (Shell().switches.aiTest != 0 && !m_autoClicking) {
        // Successive outer refreshes carry the button through its steps: the first press starts
        // the battle, the next skips the replay and the last closes the screen.
        m_autoClicking = true;
        PressAttack();
        m_autoClicking = false;
    }
}

// Maps the share of defenders left to a stage: 0.8 and up is normal, 0.4 up to 0.8 smoking, 0.1 up
// to 0.4 damaged, below 0.1 ruined. If the matching stage is already showing, no test succeeds and
// the same stage is returned, which the caller reads as no change.
uint32_t CInvasionWnd::NextMovieStage(uint32_t stage, float r) {
    if (stage != kNormal && r >= 0.8f) {
        return kNormal;
    }
    if (stage != kSmoking && r >= 0.4f && r < 0.8f) {
        return kSmoking;
    }
    if (stage != kDamaged && r >= 0.1f && r < 0.4f) {
        return kDamaged;
    }
    if (stage != kRuined && r < 0.1f) {
        return kRuined;
    }
    return stage;
}

void CInvasionWnd::UpdateMovieStage() {
    const int32_t before = m_defenderRecord.troopsShown;
    // Guards the division below; without defenders the current movie is left alone.
    if (before <= 0) {
        return;
    }
    // Uses the losses shown so far, not the final result, so the movies worsen along with the
    // replay. With 4000 in both record fields and 1000 lost, r is 0.75 and the stage becomes
    // smoking.
    const float r = static_cast<float>(m_defenderRecord.troopsAtStart - m_defenderLost) / static_cast<float>(before);
    const uint32_t stage = NextMovieStage(m_movieStage, r);
    if (stage == m_movieStage) {
        return;
    }
    // Stored before the movie is opened, so a movie that fails to open is reported once and not
    // tried again at every refresh.
    m_movieStage = stage;
    const std::string& name = m_movies[stage];
    if (!name.empty() && m_movie != nullptr &&
        m_movie->Open(name.c_str(), kInvasionMovieRate, 1, 1) != kMovieOpenedOk) {
        DebugMessage("InvasionWnd failed to play movie %s", name.c_str());
    }
}

void CInvasionWnd::PlayInvasionSound() {
    if (!m_invasionSound.empty()) {
        InterfaceHooks().PlaySound(m_invasionSound);
    }
}

// Plans one shot against the working copies of the unit strengths, not the units themselves. The
// loss is capped at what the target has left: a shot of 20 at a unit with 12 removes 12, and the
// caller takes the rest from later shots. An emptied unit is erased, so it can be neither shooter
// nor target again.
CInvasionWnd::Shot CInvasionWnd::MakeShot(bool defendersShoot, int32_t amount, int32_t left) {
    std::map<int32_t, int32_t>& shooters = defendersShoot ? m_defenderLeft : m_attackerLeft;
    std::map<int32_t, int32_t>& targets = defendersShoot ? m_attackerLeft : m_defenderLeft;
    Shot shot;
    shot.defendersShoot = defendersShoot;
    shot.shooter = PickAnyUnit(shooters);
    shot.target = PickWeightedUnit(targets, left);
    auto it = targets.find(shot.target);
    if (it != targets.end()) {
        shot.lost = std::min(amount, it->second);
        it->second -= shot.lost;
        if (it->second <= 0) {
            targets.erase(it);
        }
    }
    return shot;
}

// Turns the decided losses into a queue of shots for the replay. a and d are the troops the
// attackers and defenders lose in total, and each pass of the loop takes one shot's loss off one
// of them. Nothing is applied to the units here; UpdateAnimation plays the queue later.
void CInvasionWnd::ScheduleShots(int32_t a, int32_t d, bool defenderWins) {
    m_attackerLeft.clear();
    m_defenderLeft.clear();
    for (int32_t i = 0; i < m_attackerUnits.GetCount(); ++i) {
        m_attackerLeft[i] = m_attackerUnits.Get(i)->GetHitPoints();
    }
    for (int32_t i = 0; i < m_defenderUnits.GetCount(); ++i) {
        m_defenderLeft[i] = m_defenderUnits.Get(i)->GetHitPoints();
    }
    m_shots.clear();
    m_shotInterval = kShotInterval;
    m_accumulated = 0;
    m_startDelay = kStartDelay;
    m_endTime = kEndTime;
    const int32_t n = a + d;
    // No losses means no shots, and the ratio below would divide by zero. The times are already
    // set, so the replay still runs to its end.
    if (n <= 0) {
        return;
    }
    // Troops per shot, at least 1: total losses of 1000 give 20, while 99 gives 1.
    const int32_t step = n / kShotsPerStep < 2 ? 1 : n / kShotsPerStep;
    // The defenders' part of the losses in ten-thousandths. The product is formed in 64 bits,
    // because 300000 times 10000 no longer fits in 32.
    const auto ratio = static_cast<uint64_t>(d) * 10000u / static_cast<uint64_t>(n);
    // The loser's last troop falls in the final shot.
    int32_t& loser = defenderWins ? a : d;
    const bool lastTroop = loser > 0;
    if (lastTroop) {
        --loser;
    }
    // With a 3, d 5 and a win for the defenders, a starts at 2. When both counts reach 0, the
    // loser is set to 1 and the flag allows one more round, which makes the last shot; the next
    // time both are 0 the loop ends.
    bool finalPrepared = !lastTroop;
    for (;;) {
        if (a < 1 && d < 1) {
            if (finalPrepared) {
                break;
            }
            finalPrepared = true;
            loser = 1;
            continue;
        }
        // Each side shoots about in proportion to the losses it inflicts. With a 300 and d 700 the
        // ratio is 7000, so the defenders shoot on about three draws in ten. Once one side's
        // losses are used up, the other side's are worked off without a draw.
        const bool defendersShoot = a >= 1 && (d < 1 || static_cast<uint64_t>(PresentationRand() % 10000) > ratio);
        Shot shot = defendersShoot ? MakeShot(true, std::min(step, a), a) : MakeShot(false, std::min(step, d), d);
        if (shot.lost <= 0) {
            // Nothing left to hit on that side: no shot can change the counts any more.
            break;
        }
        (defendersShoot ? a : d) -= shot.lost;
        m_shots.push_back(shot);
    }
}

// Plays one planned shot: the target side gets a plain update, the shooting side the shot's
// numbers. The loss is then added to the target side's tally, which the figures, bars and movie
// stage follow. When finishing, no process manager is passed on.
void CInvasionWnd::ApplyShot(const Shot& shot, bool finishing) {
    CProcessManager* manager = finishing ? nullptr : m_effects.get();
    EntryList& shooters = shot.defendersShoot ? m_defenderRow : m_attackerRow;
    EntryList& targets = shot.defendersShoot ? m_attackerRow : m_defenderRow;
    targets.UpdateAll(manager, -1, -1, 0);
    shooters.UpdateAll(manager, shot.shooter, shot.target, shot.lost);
    (shot.defendersShoot ? m_attackerLost : m_defenderLost) += shot.lost;
}

void CInvasionWnd::UpdateUnits(bool finishing) {
    CProcessManager* manager = finishing ? nullptr : m_effects.get();
    m_attackerRow.UpdateAll(manager, -1, -1, 0);
    m_defenderRow.UpdateAll(manager, -1, -1, 0);
}

// One step of the replay: first the start delay runs down, then shots fall at fixed intervals,
// then the end is awaited. Before Attack is pressed it does nothing.
void CInvasionWnd::UpdateAnimation(float seconds, bool finishing) {
    if (!m_started) {
        return;
    }
    const auto ms = static_cast<int32_t>(std::lround(seconds * 1000.0f));
    if (m_startDelay >= 1) {
        m_startDelay -= ms;
    } else {
        m_accumulated += ms;
        if (m_accumulated >= m_shotInterval) {
            // A long step plays several shots at once: 450 accumulated milliseconds at an interval
            // of 200 give 2 shots. The remaining 50 are dropped, not carried over.
            const int32_t k = m_accumulated / m_shotInterval;
            m_accumulated = 0;
            if (!m_shots.empty()) {
                for (int32_t i = 0; i < k && !m_shots.empty(); ++i) {
                    const Shot shot = m_shots.front();
                    m_shots.pop_front();
                    ApplyShot(shot, finishing);
                }
                Refresh();
                // ApplyShot has already updated both rows, so the UpdateUnits call at the bottom
                // is skipped.
                return;
            }
            Refresh();
            m_endTime -= ms;
            // With the queue empty, the replay ends as soon as no effect process is left, or at
            // the latest when the end time is used up.
            if (m_endTime < 0 || (m_effects != nullptr && m_effects->GetProcessCount() == 0)) {
                m_finished = true;
                SetFieldText(GetObjId("Invasion_Attack_Button"), GameString(kInvasionTexts, "DoneBtn"));
                // m_finished is already set, so this nested call skips its loop and only refreshes
                // to the final figures.
                FinishAnimation();
            }
        }
    }
    UpdateUnits(finishing);
}

// Runs the rest of the replay at once, in steps of exactly one shot interval. At 200 ms a step, a
// full start delay of 2000 takes ten steps, and each later step plays one shot until the queue is
// empty. If the battle is already over it only refreshes.
void CInvasionWnd::FinishAnimation() {
    for (int32_t i = 0; m_started && !m_finished && i < kMostFinishSteps; ++i) {
        UpdateAnimation(static_cast<float>(m_shotInterval) / 1000.0f, true);
    }
    // Reached only when the step limit ran out; the battle is then declared finished so that the
    // button can close the screen.
    if (m_started && !m_finished) {
        m_finished = true;
    }
    Refresh();
}

// One button, three meanings, chosen by the flags: start the battle, skip the rest of the replay,
// or close the screen. The label is set to what the next press will do.
void CInvasionWnd::PressAttack() {
    if (!m_started) {
        SetFieldText(GetObjId("Invasion_Attack_Button"), GameString(kInvasionTexts, "SkipBattleBtn"));
        m_started = true;
        m_halted = false;
        if (m_process != nullptr && !m_process->IsDead()) {
            // Ending the process decides the invasion and changes the model.
            m_process->Kill();
            // Has to follow the end of the process directly: this refresh finds it dead, takes the
            // outcome and fills the shot queue that the animation is about to play.
            Refresh();
        }
        InterfaceHooks().PlaySound(FormatText("Invasion%ld", static_cast<long>(PresentationRand() % 3 + 1)));
    } else if (!m_finished) {
        SetFieldText(GetObjId("Invasion_Attack_Button"), GameString(kInvasionTexts, "DoneBtn"));
        FinishAnimation();
    } else {
        // The units are dropped when the screen closes, not when the battle ends, so the finished
        // state can still be viewed.
        ClearGroundUnits();
        Hide(1);
    }
}

// Advances the effects first, then the invasion process while there is one, then the replay. After
// TakeOutcome has released the process, the screen is refreshed from UpdateAnimation instead.
void CInvasionWnd::OnTick(int32_t elapsedMs) {
    if (m_effects != nullptr) {
        m_effects->UpdateProcesses(elapsedMs);
    }
    if (m_process != nullptr) {
        m_clockMs += elapsedMs;
        // The clock is not set back here, so once the threshold is passed each later tick updates
        // the process. With ticks of 40 ms the third one, at 120, is the first to do so.
        if (m_clockMs >= kProcessClockMs) {
            m_process->OnUpdate(elapsedMs);
            Refresh();
        }
    }
    if (!m_halted) {
        // m_speed scales the replay only: at 2, a tick of 16 ms counts as 32. The process and the
        // effects above get the unscaled time.
        UpdateAnimation(static_cast<float>(elapsedMs) * m_speed * 0.001f, false);
    }
}

// Returns 1 for events it consumes. Clicks, key presses and mouse moves are consumed even when
// nothing handles them; other kinds return 0. For a timer tick, p1 carries the elapsed
// milliseconds.
int32_t CInvasionWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::TimerTick) {
        return 0;
    }
    if (kind == wevent::TimerTick) {
        OnTick(static_cast<int32_t>(p1));
        return 1;
    }
    if (kind == wevent::ButtonClicked && m_clicks.Dispatch(code)) {
        return 1;
    }
    return kind == wevent::ButtonClicked || kind == wevent::MouseMove || kind == wevent::LeftClick ||
                   kind == wevent::KeyDown
               ? 1
               : 0;
}
