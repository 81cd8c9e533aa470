// The minor race page of the foreign affairs screen.
#include "Screens/Diplomacy/MinorRaceWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "Graphics/StarGraphic.h"
#include "Graphics/Starbox.h"
#include "MapView/ModelViewWindow.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/BoundBox.h"
#include "Rendra/Camera.h"
#include "Rendra/Scene.h"
#include "Shell/ForeignReport.h"
#include "Shell/InterfaceHelpers.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PictureFrameWin.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"
#include "Screens/Diplomacy/PlayerTint.h"

#include <algorithm>
#include <numbers>

namespace {
// Shows one minor race at a time with its statistics, report, trade and a 3D view of its home
// planet. Create loads the layout and fills m_clicks, the table through which OnEvent turns a
// button click into an action. Those actions change m_selection and call Refresh, which settles on
// a valid race, deals out the race buttons again and rewrites the rest through FillStatistics,
// BuildHomeScene or EmptyRaceTexts. The list rows come from m_pool, which the page owns and reuses
// on each fill. The selection belongs to this page and is not reported to the screen's frame.
constexpr const char* kMinorTexts = "MinorRaceWnd";
constexpr int32_t kMinorAbilities = 38;
// The race codes of the special civilizations that are never offered as minor races.
constexpr int32_t kMinorHiddenRace = 23;
// The buttons leave out race 23 alone, while stepping skips all four, so a race with code 26 can
// be picked with its button but is passed over by Previous and Next.
constexpr int32_t kMinorSkippedRaces[] = {23, 26, 29, 30};
constexpr uint32_t kMinorSceneViewType = 12348;
constexpr int32_t kMinorSkyStars = 2000;
constexpr int32_t kMinorSkyNebulae = 50;
constexpr float kMinorStarSize = 2.0f;
constexpr float kMinorSceneExtent = 10000.0f;
// The home planet's size in the view, and the camera's place: (-40, -3.75, -40) looking at the
// planet, which the view's orbiting camera reaches at this distance from the planet.
constexpr float kMinorHomePlanetSize = 10.0f;
// The length of that offset: sqrt(40 * 40 + 3.75 * 3.75 + 40 * 40) = sqrt(3214.06), about 56.69.
constexpr float kMinorCameraDistance = 56.69f;

std::string MinorControlName(const char* pattern, int32_t number) {
    std::string name;
    // The patterns use %lu, so the number is converted to unsigned long; an int32_t would not
    // match where long has 64 bits.
    FormatString(name, pattern, static_cast<unsigned long>(number));
    return name;
}

const classCivilization* MinorCivilization(int32_t slot) {
    // Gives null for -1, the value of m_selection when no race is chosen, so callers need no range
    // check of their own.
    return slot >= 0 && slot < kMaxCivs ? GameView::Civ(slot) : nullptr;
}

// A race that gets a button: living, neither a major civilization nor the monsters, not the hidden
// race, and one that has met the player.
bool HasMinorButton(int32_t slot) {
    const classCivilization* civ = MinorCivilization(slot);
    // Met is judged here from the race's side, by its relation to the player. Refresh asks the
    // player's side as well before it makes a race the selection.
    return IsLiving(civ) && civ->civType != kCivTypeMajor && civ->civType != kCivTypeMonsters &&
           civ->raceID != kMinorHiddenRace && civ->GetRelation(g_currentPlayer) != 0;
}

// A race the previous and next buttons stop at: any met civilization but the special ones.
bool IsMinorStep(int32_t slot) {
    // Unlike the buttons, stepping does not look at civType, so it can also stop at a met
    // civilization that HasMinorButton leaves out.
    const classCivilization* civ = MinorCivilization(slot);
    if (slot == g_currentPlayer || !IsLiving(civ) || civ->GetRelation(g_currentPlayer) == 0) {
        return false;
    }
    return std::find(std::begin(kMinorSkippedRaces), std::end(kMinorSkippedRaces), civ->raceID) ==
           std::end(kMinorSkippedRaces);
}
} // namespace

CMinorRaceEntryWnd::CMinorRaceEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("MinorRaceEntryWnd");
    LoadPackage(*this, "screens\\MinorRaceEntryWnd.dxpack", "Foreign_Minor_Entry_Back", {.cache = layoutCache});
}

void CMinorRaceEntryWnd::SetTexts(const std::string& title, const std::string& value) {
    // The texts are kept beside the controls so that FindValue can search the rows by title.
    m_title = title;
    m_value = value;
    SetFieldText(GetObjId("Foreign_Minor_Entry_Title"), title.c_str());
    SetFieldText(GetObjId("Foreign_Minor_Entry_Value"), value.c_str());
}

CMinorRaceWnd::CMinorRaceWnd(MWin* parent) : classEditFieldWin(parent) {
    // -1 marks a button with no race, which the click handlers check for before they select
    // anything.
    m_buttonCivilizations.fill(-1);
    if (MWinEditFields* controls = GetControlSet()) {
        // The scene view type has to be registered before Create loads the package and looks for
        // the planet view in it.
        controls->RegisterCustomType(kMinorSceneViewType, &CreateSceneViewControl, nullptr, nullptr, "SceneViewWindow");
    }
    SetName("MinorRaceWnd");
    Hide(0);
}

CMinorRaceWnd::~CMinorRaceWnd() {
    // Torn down with its parent, the page has lost its list before this runs.
    if (m_list != nullptr && !HoldsWindow(*this, m_list)) {
        m_list = nullptr;
    }
    // The list is emptied before the entries are deleted, so that it is not left with pointers to
    // freed rows. Deleting them falls to the page because Create told the list not to own its
    // entries.
    if (m_list != nullptr) {
        m_list->RemoveAllEntries();
    }
    for (CMinorRaceEntryWnd* entry : m_pool) {
        delete entry;
    }
}

int32_t CMinorRaceWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\MinorRaceWnd.dxpack", "Foreign_Minor_Page_Back",
                    {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
        // Shared by Previous and Next. Refresh rebuilds the planet scene and the report, so it
        // runs just when the step found another race. The handlers below copy this lambda, since
        // it is a local of Create and they outlive the call.
        const auto step = [this](int32_t by) {
            const int32_t slot = StepSelection(by);
            if (slot != m_selection) {
                m_selection = slot;
                Refresh();
            }
        };
        m_clicks.Resolve(*this, {{"Foreign_Minor_Speek_Button",
                                  [this] {
                                      classCivilization* human = GameActions::Player();
                                      if (human != nullptr && IsLiving(MinorCivilization(m_selection))) {
                                          human->RequestTalks(m_selection);
                                      }
                                  }},
                                 {"Foreign_Minor_Race_Prev", [step] { step(-1); }},
                                 {"Foreign_Minor_Race_Next", [step] { step(1); }},
                                 // The page shows the embargo only: the box changes its look until the next refresh.
                                 {"Foreign_Minor_Embargo_Checkbox", [this] {
                                      if (auto* box = dynamic_cast<PushButtonWin*>(
                                              GetField(GetObjId("Foreign_Minor_Embargo_Checkbox")))) {
                                          box->SetLatched(box->IsChecked() != 0 ? 0 : 1);
                                      }
                                  }}});
        for (int32_t i = 0; i < kRaceButtons; ++i) {
            // The handler keeps the button's index and not a race, because Refresh deals the races
            // out to the buttons again. i = 0 belongs to Foreign_Minor_Race_Button_1.
            m_clicks.Add(*this, MinorControlName("Foreign_Minor_Race_Button_%lu", i + 1).c_str(), [this, i] {
                if (m_buttonCivilizations[static_cast<size_t>(i)] >= 0) {
                    m_selection = m_buttonCivilizations[static_cast<size_t>(i)];
                    Refresh();
                }
            });
        }
        const char* const texts[][2] = {{"Foreign_Minor_Speek_Button", "SpeakToBtn"},
                                        {"Foreign_Minor_Report_Title", "ReportTitle"},
                                        {"Foreign_Minor_Trade_Title", "TradeTitle"},
                                        {"Foreign_Minor_Page_Title", "PageTitle"},
                                        {"Foreign_Minor_Embargo_Title", "EmbargoTitle"}};
        for (const auto& row : texts) {
            SetFieldText(GetObjId(row[0]), GameString(kMinorTexts, row[1]));
        }
        if (auto* box = dynamic_cast<PushButtonWin*>(GetField(GetObjId("Foreign_Minor_Embargo_Checkbox")))) {
            box->SetPushMode(0);
            box->SetLatched(0);
        }
        SetFieldFormattedText(GetObjId("Foreign_Minor_FText_Back"), "");
        m_planetView = dynamic_cast<CSceneViewWnd*>(GetField(GetObjId("Foreign_Planet_Modle_View")));
        if (m_planetView != nullptr) {
            m_planetView->Show();
            m_planetView->SetupCamera();
            m_planetView->SetLight({-1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
            if (CStarbox* sky = CreateStarbox(m_planetView->GetScene(), kMinorSkyStars, kMinorSkyNebulae, false)) {
                // The view gets the sky before Release gives up the reference held here; the other
                // way round the node could be gone before it is attached.
                m_planetView->SetBackgroundNode(sky);
                sky->Release();
            }
        }
        m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Foreign_Minor_List_Back")));
        if (m_list != nullptr) {
            // The pool keeps its entries for reuse, so the list must not delete them when
            // FillStatistics or EmptyRaceTexts empties it.
            m_list->SetOwnsEntries(0);
            m_pool.reserve(kEntryPool);
            for (int32_t i = 0; i < kEntryPool; ++i) {
                m_pool.push_back(new CMinorRaceEntryWnd(m_list, &m_entryLayoutCache));
            }
        }
        for (int32_t i = 1; i <= kRaceButtons; ++i) {
            if (auto* button = dynamic_cast<PushButtonWin*>(
                    GetField(GetObjId(MinorControlName("Foreign_Minor_Race_Button_%lu", i).c_str())))) {
                button->SetPushMode(0);
                button->SetChecked(0);
            }
        }
    }
    return classEditFieldWin::Create();
}

int32_t CMinorRaceWnd::GetButtonCivilization(int32_t index) const {
    return index >= 0 && index < kRaceButtons ? m_buttonCivilizations[static_cast<size_t>(index)] : -1;
}

// Looks for an exact match of the title among the rows in the list; null means no list or no such
// row. The pointer leads to the text of a pooled entry, which the next FillStatistics may
// overwrite, so copy the string to keep it.
const std::string* CMinorRaceWnd::FindValue(const std::string& title) const {
    if (m_list == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < m_list->GetEntryCount(); ++i) {
        const auto* entry = dynamic_cast<const CMinorRaceEntryWnd*>(m_list->GetEntry(i));
        if (entry != nullptr && entry->GetTitle() == title) {
            return &entry->GetValue();
        }
    }
    return nullptr;
}

void CMinorRaceWnd::EmptyRaceTexts() {
    if (auto* box = dynamic_cast<PushButtonWin*>(GetField(GetObjId("Foreign_Minor_Embargo_Checkbox")))) {
        box->SetLatched(0);
    }
    if (m_list != nullptr) {
        // This takes the rows out of the list, while the entries themselves stay in m_pool for the
        // next race.
        m_list->RemoveAllEntries();
    }
    SetFieldFormattedText(GetObjId("Foreign_Minor_FText_Back"), "");
    SetPictureFrame(GetObjId("Foreign_Minor_Logo"), nullptr);
    SetPictureFrame(GetObjId("Foreign_Minor_Picture"), nullptr);
    SetFieldText(GetObjId("Foreign_Minor_Name_Title"), "");
    SetFieldText(GetObjId("Foreign_Minor_Leader_Title"), "");
    SetFieldText(GetObjId("Foreign_Minor_Trade_Value"), "");
}

void CMinorRaceWnd::Refresh() {
    classEditFieldWin::Refresh();
    const classCivilization* human = GameView::Player();
    // A selection that died or is no longer met gives way to the first race with a button, or none;
    // one the buttons leave out but Previous and Next reach stays.
    if (m_selection != -1 &&
        (human == nullptr || !IsLiving(MinorCivilization(m_selection)) || human->GetRelation(m_selection) == 0)) {
        m_selection = -1;
    }
    int32_t used = 0;
    // Races take the buttons in slot order without gaps. Once the buttons run out, the remaining
    // races get none, though Previous and Next may still reach them.
    for (int32_t slot = 0; slot < kMaxCivs && used < kRaceButtons; ++slot) {
        if (!HasMinorButton(slot)) {
            continue;
        }
        // The new selection is made before the button's check mark is set further down, so that
        // the race picked here shows as checked in the same pass.
        if (m_selection == -1 && human != nullptr && human->GetRelation(slot) != 0) {
            m_selection = slot;
        }
        const int32_t number = used + 1;
        // The array counts from 0 and the control names from 1: the first race goes to index 0 and
        // to button 1.
        m_buttonCivilizations[static_cast<size_t>(used++)] = slot;
        const std::string logo = CivilizationLogoPicture(GameView::Civ(slot));
        SetPictureFrame(GetObjId(MinorControlName("Foreign_Minor_Race_Image_%lu", number).c_str()),
                        logo.empty() ? nullptr : logo.c_str());
        const uint32_t button = GetObjId(MinorControlName("Foreign_Minor_Race_Button_%lu", number).c_str());
        SetFieldHidden(button, 0, 0);
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(button))) {
            push->SetChecked(slot == m_selection ? 1 : 0);
        }
    }
    // The leftover buttons lose their race as well as being hidden, so no handler can select one
    // from an earlier refresh.
    for (int32_t index = used; index < kRaceButtons; ++index) {
        m_buttonCivilizations[static_cast<size_t>(index)] = -1;
        const uint32_t button = GetObjId(MinorControlName("Foreign_Minor_Race_Button_%lu", index + 1).c_str());
        SetFieldHidden(button, 1, 0);
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(button))) {
            push->SetChecked(0);
        }
    }

    const classCivilization* civ = MinorCivilization(m_selection);
    if (m_planetView != nullptr) {
        // The scene is cleared even when no race is selected, or the planet of the last one would
        // stay in view.
        m_planetView->ClearScene();
        m_sceneBuilt = false;
        if (civ != nullptr) {
            BuildHomeScene(civ->capitalPlanet);
        }
    }
    if (!IsLiving(civ) || human == nullptr) {
        EmptyRaceTexts();
        SetFieldDisabled(GetObjId("Foreign_Minor_Speek_Button"), 1, 1);
        SetFieldDisabled(GetObjId("Foreign_Minor_Embargo_Checkbox"), 1, 1);
        return;
    }
    const uint32_t embargo = GetObjId("Foreign_Minor_Embargo_Checkbox");
    if (auto* box = dynamic_cast<PushButtonWin*>(GetField(embargo))) {
        box->SetLatched(human->GetEmbargo(m_selection) != 0 ? 1 : 0);
    }
    SetFieldDisabled(embargo, 0, 1);
    FillStatistics();
    std::string report;
    BuildForeignReport(GameActions::Civ(civ->slotIndex), GameActions::Civ(human->slotIndex), report);
    SetFieldFormattedText(GetObjId("Foreign_Minor_FText_Back"), report.c_str());
    const std::string logo = CivilizationLogoPicture(civ);
    SetPictureFrame(GetObjId("Foreign_Minor_Logo"), logo.empty() ? nullptr : logo.c_str());
    const bool portrait = !civ->portrait.empty() && IsSafeDataPath(civ->portrait);
    SetPictureFrame(GetObjId("Foreign_Minor_Picture"), portrait ? civ->portrait.c_str() : nullptr);
    SetFieldText(GetObjId("Foreign_Minor_Name_Title"), civ->displayName.c_str());
    SetFieldText(GetObjId("Foreign_Minor_Leader_Title"), civ->raceLeader.c_str());
    // Trade that runs the player's way only: a loss reads as none rather than a huge figure.
    const int32_t trade =
        std::max(GameActions::Civ(civ->slotIndex)->CalcTradeIncomeWith(GameActions::Civ(human->slotIndex)), 0);
    SetFieldText(GetObjId("Foreign_Minor_Trade_Value"),
                 FormatText("%lu %s", static_cast<unsigned long>(trade), GameString("Common", "bc")).c_str());
    SetFieldDisabled(GetObjId("Foreign_Minor_Speek_Button"), 0, 1);
}

void CMinorRaceWnd::FillStatistics() {
    const classCivilization* civ = MinorCivilization(m_selection);
    if (m_list == nullptr || !IsLiving(civ)) {
        return;
    }
    m_list->RemoveAllEntries();
    // The index of the next free pool entry. Once the pool is used up, add drops further rows
    // without a word, so the rows added first take precedence over the abilities.
    size_t next = 0;
    const auto add = [&](const std::string& title, const std::string& value) {
        if (next >= m_pool.size()) {
            return;
        }
        CMinorRaceEntryWnd* entry = m_pool[next++];
        entry->SetTexts(title, value);
        m_list->AppendEntry(entry, 0, 0);
    };
    const char* bc = GameString("Common", "bc");
    const char* perTurn = GameString("Common", "BCPerTurn");
    const int32_t population = civ->GetPopulation();
    // A negative count is raised to 0 before the unsigned cast, which would show -1 as more than
    // four billion. The treasury below stays signed, so a debt keeps its minus sign.
    add(GameString("ForeignStatsWnd", "Population"), FormatMillions(static_cast<uint32_t>(std::max(population, 0))));
    add(GameString(kMinorTexts, "Treasury"), FormatText("%ld %s", static_cast<long>(civ->treasury), bc));
    add(GameString(kMinorTexts, "TotalIncome"),
        FormatText("%lu %s",
                   static_cast<unsigned long>(std::max(GameActions::Civ(civ->slotIndex)->CalcGrossIncome(1), 0)),
                   perTurn));
    add(GameString(kMinorTexts, "TotalExpenses"),
        FormatText("%lu %s",
                   static_cast<unsigned long>(std::max(GameActions::Civ(civ->slotIndex)->CalcTotalExpenses(), 0)),
                   perTurn));
    // With no population there is nobody to approve, so the text for not applicable takes the
    // place of a percentage.
    add(GameString("ForeignStatsWnd", "Approval"),
        population > 0 ? FormatText("%lu%%", static_cast<unsigned long>(std::max(civ->GetAverageApproval(), 0)))
                       : std::string(GameString("Common", "NotApplicable")));
    add(GameString("ForeignStatsWnd", "NumOfColonies"),
        FormatText("%lu", static_cast<unsigned long>(std::max(civ->colonyCount, 0))));
    // The loop ends early when the pool runs out, and abilities without a bonus take no row.
    // Ability 5 with a bonus of -10 reads as the text for Ability5 with a colon, and -10%.
    for (int32_t index = 0; index < kMinorAbilities && next < m_pool.size(); ++index) {
        const int32_t bonus = civ->GetAbilityBonus(index);
        if (bonus == 0) {
            continue;
        }
        // A negative ability reads as such (not as a huge unsigned figure); a positive one has no sign.
        add(FormatText("%s:",
                       GameString("Abilities", FormatText("Ability%lu", static_cast<unsigned long>(index)).c_str())),
            FormatText("%ld%%", static_cast<long>(bonus)));
    }
    m_list->Layout();
    ActivateKeyMap();
    m_list->SetTint(GetTintColor());
}

// Builds the view from nothing on each call, with a random place for the star and a random turn of
// the planet, so the same race can look different after a refresh. m_sceneBuilt becomes true at
// the very end; a missing planet leaves it false.
void CMinorRaceWnd::BuildHomeScene(const classPlanet* planet) {
    if (m_planetView == nullptr || m_planetView->GetScene() == nullptr) {
        return;
    }
    m_planetView->ClearScene();
    m_sceneBuilt = false;
    if (planet == nullptr) {
        if (MinorCivilization(m_selection) != nullptr) {
            DebugMessage("Warning: Minor Race does not have a home planet.");
        } else {
            DebugMessage("Warning: Minor race (ID = %ld) is dead or not found.", static_cast<long>(m_selection));
        }
        return;
    }
    IScene* scene = m_planetView->GetScene();
    // The star stands off to one side, up and behind; the planet's light comes from it.
    std::uniform_real_distribution<float> spread(15.0f, 25.0f);
    std::uniform_real_distribution<float> side(0.0f, 100.0f);
    const float reach = spread(m_sceneRandom);
    // The star goes to one side or the other with even chances: a reach of 20 gives x = -10 or x =
    // 40. Over the whole range x lies between -12.5 and -7.5, or between 30 and 50.
    const float x = side(m_sceneRandom) < 50.0f ? -0.5f * reach : 2.0f * reach;
    gfx::Vec3 light{-1.0f, 0.0f, 0.0f};
    if (const classStar* star = planet->GetStar()) {
        if (CStarGraphic* graphic = CreatePlanetSceneStar(scene, *star, kMinorStarSize, {1.0f, 1.0f, 1.0f, 1.0f})) {
            gfx::Matrix place;
            gfx::MatrixTranslation(&place, x, 7.5f, 15.0f);
            graphic->SetLocalTransform(&place);
            // Under the background node the star moves with the eye as the sky does, so the
            // orbiting camera does not come any nearer to it.
            m_planetView->AddSceneNode(graphic, m_planetView->GetBackgroundNode());
            graphic->Release();
            // The planet sits at the origin, so the direction from the star to it is the star's
            // position negated: (40, 7.5, 15) gives (-40, -7.5, -15). Without a star graphic the
            // light stays along negative x.
            light = {-x, -7.5f, -15.0f};
        }
    }
    // The planet as the map draws it, lit from its star.
    PlanetSceneLook look;
    look.lightDirection = light;
    look.radius = kMinorHomePlanetSize;
    if (ISceneNode* graphic = CreatePlanetSceneGraphic(scene, *planet, look)) {
        graphic->SetName(planet->GetName().c_str());
        std::uniform_real_distribution<float> turn(-std::numbers::pi_v<float>, std::numbers::pi_v<float>);
        gfx::Matrix spin;
        // The angle runs from minus pi to pi, a full circle, so any side of the planet may face
        // the camera.
        gfx::MatrixRotationY(&spin, turn(m_sceneRandom));
        graphic->SetLocalTransform(&spin);
        // Under the root, where the camera looks: what hangs under the star box moves with the eye.
        m_planetView->AddSceneNode(graphic, nullptr);
        graphic->Release();
    }
    m_planetView->SetLight({-1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    if (ICamera* camera = m_planetView->GetCamera()) {
        camera->SetDistance(kMinorCameraDistance, true);
    }
    if (ISceneNode* root = scene->GetRoot()) {
        CBoundBox box;
        box.Set({-kMinorSceneExtent, -kMinorSceneExtent, -kMinorSceneExtent},
                {kMinorSceneExtent, kMinorSceneExtent, kMinorSceneExtent});
        root->SetLocalBounds(&box);
    }
    m_sceneBuilt = true;
}

int32_t CMinorRaceWnd::StepSelection(int32_t step) const {
    // With no selection there is no place to start from; giving back m_selection tells the step
    // handler that nothing changed.
    if (m_selection < 0 || m_selection >= kMaxCivs) {
        return m_selection;
    }
    // Downward a step below the minor race slots wraps to the last slot, upward a step past the
    // last wraps to the first minor race slot; from a selection among the majors the walk goes on
    // from there. A walk that never comes back to a selection below the minor slots ends after one
    // round of the table.
    constexpr int32_t kFirst = kMaxMajorCivs;
    constexpr int32_t kLast = kMaxCivs - 1;
    int32_t slot = m_selection;
    for (int32_t walked = 0; walked < kMaxCivs; ++walked) {
        slot += step;
        // If the major slots were 0 to 9 and the table had 20 slots, a step of -1 from 10 would
        // land on 9 and be sent to 19, and a step of 1 from 19 would be sent to 10.
        if (step < 0 && slot < kFirst) {
            slot = kLast;
        } else if (step > 0 && slot > kLast) {
            slot = kFirst;
        }
        if (slot == m_selection) {
            break;
        }
        if (IsMinorStep(slot)) {
            return slot;
        }
    }
    return m_selection;
}

void CMinorRaceWnd::ApplyTint() {
    if (!TintInPlayerColour(*this)) {
        return;
    }
    if (m_planetView != nullptr) {
        // The view stays empty from here until a later Refresh builds the scene for the selected
        // race.
        m_planetView->ClearScene();
        m_sceneBuilt = false;
    }
    SetTintPending(0);
}

int32_t CMinorRaceWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t id = code & 0xFFFFu;
    if (kind == wevent::LeftClick) {
        // A click on a picture goes on to the picture's parent (a race logo to its button), at the
        // point as the parent sees it.
        if (auto* picture = dynamic_cast<PictureFrameWin*>(GetField(id))) {
            const WindowRect& place = picture->GetRect();
            // The point is moved from the picture's coordinates to its parent's: (5, 5) in a
            // picture placed at (20, 10) is passed on as (25, 15).
            picture->NotifyParent(EventCode(kind, picture->GetId()), p1,
                                  MakePointParam(PointX(p2) + place.left, PointY(p2) + place.top));
        }
        return 1;
    }
    if (kind == wevent::MouseMove || kind == wevent::RightClick) {
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    // Runs the handler that Create bound to this control; the click counts as handled even when
    // there is none.
    m_clicks.Dispatch(id);
    (void)sender;
    return 1;
}
