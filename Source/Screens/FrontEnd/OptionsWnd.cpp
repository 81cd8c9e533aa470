// The options screen.
#include "Screens/FrontEnd/OptionsWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/SoundManager.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "Graphics/AsteroidGraphic.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/Grid.h"
#include "Graphics/LitNode.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Graphics/ShipGraphic.h"
#include "MapView/3DWindow.h"
#include "Screens/FrontEnd/FrontEndRequests.h"
#include "Screens/FrontEnd/OptionsEntryWnd.h"
#include "Shell/FrameDriver.h"
#include "Shell/GammaRamp.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PopupManager.h"
#include "Shell/PromptClasses.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellInput.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cstdio>

namespace {
const char* const kOptionsTexts = "OptionsWnd";

// Indexes into m_caches, one slot per kind of entry package. The notch sliders share kSliderCache
// with the plain ones, so building both kinds fills one slot.
enum Cache { kCheckCache, kHeaderCache, kDividerCache, kSliderCache, kSpinnerCache, kTextSpinnerCache };

IniSettings& OptionPrefs() {
    return GameFolders().Preferences();
}

// The live switches of the options that have one in the shell's state; the file is the live
// setting of the others (their readers ask the preferences).
int32_t* LiveSwitch(int32_t id) {
    // The pointer leads straight into the shell's state, so StoreLiveValue's write through it
    // takes effect at once. Null means the option has no such switch; the caller must test for it.
    ShellSwitches& s = Shell().switches;
    switch (id) {
    case 25:
        return &s.enableToolTips;
    case 26:
        return &s.enableMods;
    case 54:
        return &s.backgroundStars;
    case 55:
        return &s.backgroundNebulas;
    case 64:
        return &s.gfxForceTnL;
    case 65:
        return &s.gfxForceNoTexShips;
    case 66:
        return &s.gfxForceNoTexPlanets;
    case 67:
        return &s.gfxForceNoTexAnomalies;
    case 68:
        return &s.gfxForceNoTexResources;
    case 69:
        return &s.gfxForceNoTexStars;
    case 70:
        return &s.gfxForceNoTexDamage;
    case 71:
        return &s.gfxForceNoTexWeaponsDefenses;
    case 72:
        return &s.gfxForceNoTexRallyPoints;
    case 73:
        return &s.gfxForceNoBump;
    case 74:
        return &s.throttleFrameRate;
    case 76:
        return &s.rotateParts;
    case 78:
        return &s.stripComponentsWhenUpgrading;
    case 79:
        return &s.gfxForceNoPointSprites;
    case 80:
        return &s.allowMixedVP;
    case 81:
        return &s.hideNebulasAndStars;
    case 82:
        return &s.scrollToSelectedPlanets;
    case 84:
        return &s.gfxForceNoCityLights;
    case 85:
        return &s.gfxForceNoTexAsteroidFields;
    case 88:
        return &s.showOrbitingShipInPlanetWhenFighting;
    case 90:
        return &s.planetSurfaceVariety;
    case 95:
        return &s.gfxUseEnhancedRendering;
    case 96:
        return &s.screenShotFormat;
    case 97:
        // This one sits in the shell state itself, not among its switches.
        return &Shell().flushResourceManager;
    case 98:
        return &s.enableAnimatedComponents;
    case 100:
        return &s.autoMoveFleetAwayFromTerrorStar;
    // Live flags: 1 only for the value 1.
    case 58:
        return &s.snapBack;
    case 75:
        return &s.showTradeRouteLines;
    case 87:
        return &s.showAsteroidFieldBonusLines;
    case 91:
        return &s.showShipsInOrbit;
    case 94:
        return &s.showPlanetLaunchDir;
    default:
        return nullptr;
    }
}

// For these ids StoreLiveValue turns a value other than 1 into 0 before it writes the live switch.
// The remaining switches take the number as it is, since some hold more than on and off.
bool IsLiveFlag(int32_t id) {
    return id == 24 || id == 58 || id == 75 || id == 77 || id == 87 || id == 91 || id == 94;
}

// The default ApplyOption reads with: 0, but 10000 for the volumes and 4 for the detail level.
int32_t ApplyDefault(int32_t id) {
    // The volumes count in ten thousandths, so 10000 stands for full volume (1.0). ReadSetting
    // uses the row's own fallback instead; this default serves the later reads in ApplyOption.
    if (id == 10 || id == 11 || id == 12) {
        return 10000;
    }
    return id == 86 ? 4 : 0;
}
} // namespace

// Looks the screen up under the name its constructor registered. The result is null while no
// options screen exists, so callers must test it.
COptionsWnd* GetOptionsScreen() {
    return dynamic_cast<COptionsWnd*>(FindCreatedScreen("COptionsWnd"));
}

// Without a screen nothing is applied here, and a value already written to the preferences simply
// stays there.
void ApplyOptionOnOptionsScreen(int16_t id, bool userChange) {
    if (COptionsWnd* screen = GetOptionsScreen()) {
        screen->ApplyOption(id, userChange);
    }
}

void ApplyModsOption() {
    COptionsWnd* screen = GetOptionsScreen();
    COptionsModsWnd* mods = screen != nullptr ? screen->ModsEntry() : nullptr;
    // An entry that is hidden, itself or through a parent, is left alone. When it shows, it is
    // refreshed first and the option then applied as the user's change, which matters to rows that
    // ask for a restart on user changes.
    if (mods != nullptr && mods->IsHiddenInTree() == 0) {
        mods->Refresh();
        screen->ApplyOption(mods->GetOptionId(), true);
    }
}

COptionsWnd::COptionsWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("OptionsWnd");
    // Registers the window under the name GetOptionsScreen searches for. The destructor takes it
    // out again, so the lookup cannot return a destroyed window.
    SetCreatedScreen("COptionsWnd", this);
}

COptionsWnd::~COptionsWnd() {
    ForgetCreatedScreen(this);
}

// Must be called before Create, which fills the resolution spinner from this list. The flag, not
// the list's size, tells that sizes were given: an empty list also keeps Create from asking for
// the display modes.
void COptionsWnd::UseDisplaySizes(std::vector<DisplayModeSize> sizes) {
    m_displaySizes = std::move(sizes);
    m_displaySizesGiven = true;
}

// The order matters. The package gives the controls, the columns and tab ids are then looked up,
// and BuildEntries needs both, because PlaceEntry measures the columns and enables the tabs.
// Laying out, choosing the first tab and applying the picture settings come after the entries
// exist. A second call returns at once.
int32_t COptionsWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    {
        // The render lock covers just the loading of the package and is released at the end of
        // this block, before the entries are built.
        std::lock_guard<std::recursive_mutex> lock(Shell().renderLock);
        LoadPackage(*this, "screens\\OptionsWnd.dxpack", nullptr);
    }
    SizeToBack(*this, "Options_Window", BackFit::AtBack);
    // The handlers run later, from OnEvent through m_clicks.Dispatch. They capture this, so they
    // are valid as long as the window is.
    m_clicks.Resolve(*this, {{"Options_Done_Button", [this] { Leave(); }},
                             {"Options_Button_Quit",
                              [this] {
                                  DebugMessage("OptionsWnd: Quit Btn");
                                  // With a game running the player is asked first, through a
                                  // queued prompt; otherwise the quit is requested directly.
                                  // Either way the screen is left, so the pending changes are
                                  // applied before the prompt is answered.
                                  if (IsGameInProgress()) {
                                      auto* prompt = new CAreYouSureYouWantToQuitPrompt();
                                      prompt->SetText(GameString(kOptionsTexts, "AreYouSureQuit"));
                                      prompt->yesNo = 1;
                                      DeliverMessage(prompt, MessageDelivery::Queue);
                                  } else {
                                      RequestQuit();
                                  }
                                  Leave();
                              }},
                             {"Options_Button_Save",
                              [this] {
                                  StartQuickSave();
                                  Leave();
                              }},
                             {"Options_Button_Load",
                              [this] {
                                  QueueSaveGame();
                                  Leave();
                              }},
                             {"Options_Button_Retire",
                              [this] {
                                  auto* prompt = new CAreYouSureYouWantToRetirePrompt();
                                  prompt->SetText(GameString(kOptionsTexts, "AreYouSureRetire"));
                                  prompt->yesNo = 1;
                                  DeliverMessage(prompt, MessageDelivery::Queue);
                                  Leave();
                              }},
                             {"Options_Button_Menu", [this] {
                                  // This button does not go through Leave, because HideAllScreens
                                  // hides this screen along with the others. The pending changes
                                  // must therefore be applied here, or the map would miss them.
                                  ApplyPendingChanges();
                                  HideAllScreens();
                                  QueueTitleScreen();
                              }}});
    SetFieldText(GetObjId("Options_Window_Title"), GameString(kOptionsTexts, "ScreenTitle"));
    const std::pair<const char*, const char*> buttons[] = {
        {"Options_Done_Button", "ContinueGame"}, {"Options_Button_Quit", "Quit"},
        {"Options_Button_Save", "SaveBtn"},      {"Options_Button_Load", "LoadBtn"},
        {"Options_Button_Retire", "RetireBtn"},  {"Options_Button_Menu", "MainMenuBtn"}};
    for (const auto& [name, key] : buttons) {
        SetFieldText(GetObjId(name), GameString(kOptionsTexts, key));
    }
    // Starts disabled; Refresh enables it when a game is in progress.
    SetFieldDisabled(GetObjId("Options_Done_Button"), 1, 1);
    const char* columns[] = {"Options_ListBox_Back", "Options_ListBox_Back_2", "Options_ListBox_Back_3"};
    for (size_t c = 0; c < 3; ++c) {
        // A column the layout lacks, or one of another type, stays null. The code that uses
        // m_columns tests for that.
        m_columns[c] = dynamic_cast<CCustomListBox*>(GetField(GetObjId(columns[c])));
    }
    // Tabs count from 0 in the code and from 1 in the layout and the texts: t = 0 is
    // "Options_Tab_1" with the text "Tab1".
    for (size_t t = 0; t < 4; ++t) {
        const std::string name = FormatText("Options_Tab_%d", static_cast<int>(t + 1));
        m_tabIds[t] = GetObjId(name.c_str());
        SetFieldText(m_tabIds[t], GameString(kOptionsTexts, FormatText("Tab%d", static_cast<int>(t + 1)).c_str()));
        if (auto* tab = dynamic_cast<PushButtonWin*>(GetField(m_tabIds[t]))) {
            tab->SetPushMode(0);
        }
    }
    if (!m_displaySizesGiven) {
        m_displaySizes = GetDisplayModeList();
    }
    BuildEntries();
    for (CCustomListBox* column : m_columns) {
        if (column != nullptr) {
            column->Layout();
        }
    }
    SelectTab(0);
    // Puts the stored picture settings into effect: gamma (6), ambient light (8) and specular
    // intensity (9). Option 7 is not listed because 6 and 7 both run ApplyGammaFromPrefs, which
    // reads brightness and contrast together.
    for (int16_t id : {int16_t{6}, int16_t{8}, int16_t{9}}) {
        ApplyOption(id, false);
    }
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

void COptionsWnd::Show() {
    if (!m_created) {
        Create();
    }
    classEditFieldWin::Show();
    Refresh();
    // Creation can itself apply options, for instance when a text spinner reports its first
    // selection. Clearing the marks last means that leaving the screen sends the map just what
    // changed while it was open.
    m_pending.fill(false);
}

void COptionsWnd::Refresh() {
    // Without a game there is nothing to continue, retire from or save, so these three buttons are
    // disabled.
    const int32_t disabled = IsGameInProgress() ? 0 : 1;
    for (const char* name : {"Options_Done_Button", "Options_Button_Retire", "Options_Button_Save"}) {
        SetFieldDisabled(GetObjId(name), disabled, 1);
    }
    SetTint(GetInterfaceColor());
}

// The columns hold the entries of all four tabs, and the group filter picks which are shown.
// Groups are tab + 1, as AppendEntry assigns them: tab 2 shows group 3. A tab number outside 0 to
// 3 is moved to the nearest one.
void COptionsWnd::SelectTab(int32_t tab) {
    m_currentTab = std::clamp(tab, 0, 3);
    for (CCustomListBox* column : m_columns) {
        if (column != nullptr) {
            column->SetGroupFilter(m_currentTab + 1);
            column->Layout();
        }
    }
    for (int32_t t = 0; t < 4; ++t) {
        SetFieldChecked(m_tabIds[static_cast<size_t>(t)], t == m_currentTab ? 1 : 0);
    }
}

// ----------------------------------------------------------------------------------------------
int32_t COptionsWnd::PlaceEntry(const std::string& section, const std::string& key, int32_t tab, int32_t height) {
    // Picks the first column with room on this tab. With columns 400 high, 380 used in the first
    // and an entry of 30, 410 does not fit, so the first is marked as full (400) and the second is
    // taken. Marking it keeps the table's order: a later, smaller entry cannot slip back into the
    // gap. The last column accepts what is left, whether it fits or not.
    auto& used = m_used[static_cast<size_t>(tab)];
    int32_t c = 0;
    for (; c < 3; ++c) {
        CCustomListBox* column = m_columns[static_cast<size_t>(c)];
        // A missing column counts as height 0, so an entry with a height passes it by unless it is
        // the last.
        const int32_t columnHeight = column != nullptr ? column->GetHeight() : 0;
        if (c == 2 || columnHeight >= used[static_cast<size_t>(c)] + height) {
            break;
        }
        // Full on this tab.
        used[static_cast<size_t>(c)] = static_cast<int16_t>(columnHeight);
    }
    CCustomListBox* column = m_columns[static_cast<size_t>(c)];
    // The row is the number of entries already in the column, that is, the place the next one will
    // get. AppendEntry must follow before anything else is added to that column, or the map points
    // at the wrong entry.
    m_entryMap[{section, key}] = {c, column != nullptr ? column->GetEntryCount() : 0};
    // A tab becomes usable once something is placed on it.
    SetFieldDisabled(m_tabIds[static_cast<size_t>(tab)], 0, 1);
    return c;
}

// Takes over the entry. On false it has been deleted, and the caller must not touch it again. On
// success its height is added to what the tab uses in that column, which is what PlaceEntry
// measures the next entry against.
bool COptionsWnd::AppendEntry(COptionsEntryWnd* entry, int32_t column, int32_t tab, int32_t height) {
    CCustomListBox* list = m_columns[static_cast<size_t>(column)];
    if (list == nullptr) {
        // A layout without the column: the entry goes, and nothing may reach it after.
        if (entry == m_modsEntry) {
            m_modsEntry = nullptr;
        }
        delete entry;
        return false;
    }
    entry->SetTint(GetInterfaceColor());
    list->AppendEntry(entry, tab + 1, 0);
    m_used[static_cast<size_t>(tab)][static_cast<size_t>(column)] =
        static_cast<int16_t>(m_used[static_cast<size_t>(tab)][static_cast<size_t>(column)] + height);
    return true;
}

// Gives the value an entry starts with. A row marked kLiveOptionDefault takes its fallback from
// the running state, so a key absent from the preferences shows what is in effect now.
int32_t COptionsWnd::ReadSetting(const OptionsTableRow& row) {
    int32_t fallback = row.fallback;
    if (fallback == kLiveOptionDefault) {
        const ShellSwitches& s = Shell().switches;
        switch (row.id) {
        case 1:
            fallback = Shell().multisampleType;
            break;
        case 2:
            fallback = Shell().fullScreen;
            break;
        case 10:
            // The 0.5 rounds to the nearest ten thousandth, as the cast alone would cut off the
            // fraction: a volume of 0.75 gives 7500.
            fallback = static_cast<int32_t>(s.musicVolume * 10000.0f + 0.5f);
            break;
        case 11:
            fallback = static_cast<int32_t>(s.eventMusicVolume * 10000.0f + 0.5f);
            break;
        case 12:
            fallback = static_cast<int32_t>(s.sfxVolume * 10000.0f + 0.5f);
            break;
        default:
            fallback = 0;
            break;
        }
    }
    const int32_t read = OptionPrefs().GetInt(row.section, row.key, fallback);
    const int32_t value = ClampOptionValue(row, read);
    if (value != read) {
        // A hand-edited file out of range: the entry shows, and the file keeps, the nearest value.
        DebugMessage("OptionsWnd: %s/%s %ld is outside its range; %ld is used", row.section, row.key,
                     static_cast<long>(read), static_cast<long>(value));
        OptionPrefs().SetInt(row.section, row.key, value);
    }
    return value;
}

// Carries a value from the preferences to the running program: the live switch, then the galaxy's
// copy of the player's options, then the subsystem concerned. It writes no preference. AddRow
// calls it with atCreate true, ApplyOption with false.
void COptionsWnd::StoreLiveValue(const OptionsTableRow& row, int32_t value, bool atCreate) {
    ShellState& shell = Shell();
    ShellSwitches& s = shell.switches;
    if (int32_t* live = LiveSwitch(row.id)) {
        *live = IsLiveFlag(row.id) ? (value == 1 ? 1 : 0) : value;
    }
    // Without a galaxy there is no copy to update.
    if (classGalaxy* galaxy = GameActions::Galaxy()) {
        galaxy->SetPlayerOption(row.id, value);
    }
    SoundManager* sound = shell.sound.get();
    switch (row.id) {
    case 5:
        // The option and the call have opposite senses: value 0 turns the software cursor on.
        SetSoftwareCursor(value == 0 ? 1 : 0);
        break;
    case 38:
        // The switch the ship damage effects read as they are made.
        CShipDamageIndicator::ShowShipDamage() = value != 0;
        break;
    case 63:
        // The map view hides its star field from this zoom fraction up, read at every frame.
        MapViewDisplaySettings().starFieldZoomThreshold = StarFieldZoomThreshold(value);
        break;
    case 8: {
        // The lit scene nodes' ambient colour.
        const float a = static_cast<float>(value) * 0.01f;
        // The value is a percentage: 50 gives a grey of 0.5 in each colour channel, with alpha
        // kept at 1.
        const gfx::Color ambient{a, a, a, 1.0f};
        CLitNode::SetGlobalAmbient(&ambient);
        break;
    }
    case 9:
        s.specularIntensity = static_cast<float>(value) * 0.01f;
        // Ships and asteroids each keep their own copy of the intensity, so both must be set along
        // with the switch.
        CShipGraphic::Switches().specularIntensity = s.specularIntensity;
        CAsteroidGraphic::SetSpecularIntensity(s.specularIntensity);
        break;
    case 84:
        // The planet graphics' switch follows a change; the value read at start-up set it before.
        if (!atCreate) {
            CPlanetoidGraphic::Switches().forceNoCityLights = value == 1;
        }
        break;
    case 98:
        if (!atCreate) {
            CShipGraphic::Switches().animatedComponents = value == 1;
        }
        break;
    case 10:
        // Undoes the scaling in ReadSetting: 7500 becomes 0.75. The volume is kept in the switches
        // even when there is no sound manager.
        s.musicVolume = static_cast<float>(value) / 10000.0f;
        if (sound != nullptr) {
            sound->SetMusicVolume(s.musicVolume);
        }
        break;
    case 11:
        s.eventMusicVolume = static_cast<float>(value) / 10000.0f;
        if (sound != nullptr) {
            sound->SetEventMusicVolume(s.eventMusicVolume);
        }
        break;
    case 12:
        s.sfxVolume = static_cast<float>(value) / 10000.0f;
        if (sound != nullptr) {
            sound->SetSfxVolume(s.sfxVolume);
        }
        break;
    case 14:
        s.sfxOn = value != 0 ? 1 : 0;
        if (sound != nullptr) {
            // The sound manager is told what is disabled, not what is on, hence the reversed test
            // here and in the two cases below.
            sound->SetSfxDisabled(value == 0);
        }
        break;
    case 15:
        s.musicOn = value != 0 ? 1 : 0;
        if (sound != nullptr) {
            sound->SetMusicDisabled(value == 0);
        }
        break;
    case 16:
        s.eventMusicOn = value != 0 ? 1 : 0;
        if (sound != nullptr) {
            sound->SetEventMusicDisabled(value == 0);
        }
        break;
    case 24:
        CGrid::SetLineMode(value == 1, true);
        break;
    case 86:
        // Each step adds 248 to a base of 200: level 0 gives 200 and level 4 gives 1192. The
        // distance the graphics read must be set together with the switch.
        s.levelOfDetailZoom = static_cast<float>(value) * 248.0f + 200.0f;
        LevelOfDetailDistance() = s.levelOfDetailZoom;
        break;
    default:
        break;
    }
}

// Builds what one table row asks for. Headers, dividers and column breaks have no setting and
// return early. The others are created with their value, bound to their key and id, placed,
// appended, and finally brought into effect by StoreLiveValue.
void COptionsWnd::AddRow(const OptionsTableRow& row) {
    switch (row.kind) {
    case OptionKind::Header: {
        const std::string title = GameString(kOptionsTexts, row.key);
        auto* entry = new CHeaderOptionsEntryWnd(&m_caches[kHeaderCache]);
        entry->SetTitle(title.c_str());
        // Headers have no key of their own in the preferences, so the map files them under the
        // translated title.
        const int32_t c = PlaceEntry("Header", title, row.tab, entry->GetHeight());
        AppendEntry(entry, c, row.tab, entry->GetHeight());
        return;
    }
    case OptionKind::Divider: {
        auto* entry = new CDividerOptionsEntryWnd(&m_caches[kDividerCache]);
        const int32_t c =
            PlaceEntry("Divider", FormatText("%d", static_cast<int>(m_dividerCounter++)), row.tab, entry->GetHeight());
        AppendEntry(entry, c, row.tab, entry->GetHeight());
        return;
    }
    case OptionKind::ColumnBreak: {
        // A placement of height 0 finds the column the tab is filling now. Recording that column
        // as used to its full height sends the next entry to the one after: at 120 of 400 used,
        // the mark jumps to 400 and an entry of 30 no longer fits. In the last column the break
        // changes nothing, since that one takes entries regardless.
        const int32_t c = PlaceEntry("Divider", "0", row.tab, 0);
        if (CCustomListBox* column = m_columns[static_cast<size_t>(c)]) {
            m_used[static_cast<size_t>(row.tab)][static_cast<size_t>(c)] = static_cast<int16_t>(column->GetHeight());
        }
        return;
    }
    default:
        break;
    }
    const std::string title = GameString(kOptionsTexts, row.key);
    if (row.id == 62) {
        // Watching enemy ships has no entry of its own; it goes off with the options.
        OptionPrefs().SetInt("GameOptions", "WatchEnemyShips", 0);
    }
    COptionsEntryWnd* entry = nullptr;
    int32_t value = 0;
    // The mods entry has no number to read. The resolution (3) is an index into a list that
    // depends on the display, so AddResolution reads and limits it itself.
    if (row.kind != OptionKind::Mods && row.id != 3) {
        value = ReadSetting(row);
    }
    switch (row.kind) {
    case OptionKind::Checkbox: {
        auto* box = new CCheckboxOptionsEntryWnd(&m_caches[kCheckCache]);
        box->SetTitleAndValue(title.c_str(), value);
        // An option whose effect its title cannot say in full explains itself in a tooltip.
        const std::string tipKey = std::string("Tip_") + row.key;
        // The tooltip's text is looked up under "Tip_" and the row's key. When the table gives
        // none, the box goes without.
        if (const char* tip = GameStrings().GetString(kOptionsTexts, tipKey.c_str(), true)) {
            box->SetToolTipText(tip);
        }
        entry = box;
        break;
    }
    case OptionKind::Slider: {
        auto* slider = new CSliderOptionsEntryWnd(&m_caches[kSliderCache]);
        slider->SetTitleAndValue(title.c_str(), value, row.maximum);
        entry = slider;
        break;
    }
    case OptionKind::NotchSlider: {
        // The notch slider keeps a pointer to this list, not a copy, so the names belong to the
        // screen and must not be moved or freed while the entry exists.
        std::vector<std::string>& names = m_stepNames[row.id];
        for (const std::string& key : OptionChoiceKeys(row)) {
            names.emplace_back(GameString(kOptionsTexts, key.c_str()));
        }
        auto* slider = new CNotchSliderOptionsEntryWnd(&m_caches[kSliderCache]);
        slider->SetTitleAndValue(title.c_str(), value, row.maximum, row.steps, &names);
        entry = slider;
        break;
    }
    case OptionKind::Spinner: {
        auto* spinner = new CSpinnerOptionsEntryWnd(&m_caches[kSpinnerCache]);
        // For multisampling the upper end comes from the device, not the table. Taking the larger
        // of the two below keeps the range from turning upside down when the device offers less
        // than the row's minimum.
        const int32_t maximum = row.id == 1 ? GetMaxMultisampleType() : row.maximum;
        spinner->SetTitleAndRange(title.c_str(), row.minimum, std::max(row.minimum, maximum), row.steps, value);
        entry = spinner;
        break;
    }
    case OptionKind::TextSpinner: {
        if (row.id == 3) {
            // The resolution builds, places and applies its own entry, so nothing below may run
            // for it.
            AddResolution(row);
            return;
        }
        auto* spinner = new CTextSpinnerOptionsEntryWnd(&m_caches[kTextSpinnerCache]);
        spinner->SetTitle(title.c_str());
        entry = spinner;
        break;
    }
    case OptionKind::Mods: {
        auto* mods = new COptionsModsWnd();
        // Set before the entry is appended, so that AppendEntry can clear it again if the column
        // is missing and the entry is deleted.
        m_modsEntry = mods;
        entry = mods;
        break;
    }
    default:
        return;
    }
    // The key and id must be set before the text spinner is filled further down, because its first
    // selection is written to the preferences under them and applied.
    entry->SetSettingKey(row.section, row.key);
    entry->SetOptionId(row.id);
    const int32_t c = PlaceEntry(row.section, row.key, row.tab, entry->GetHeight());
    if (!AppendEntry(entry, c, row.tab, entry->GetHeight())) {
        return;
    }
    // The mods entry carries no integer value, so there is nothing for StoreLiveValue to pass on.
    if (row.kind == OptionKind::Mods) {
        entry->Refresh();
        return;
    }
    if (auto* choices = dynamic_cast<CTextSpinnerOptionsEntryWnd*>(entry)) {
        // The first selection is reported as the program's change: written and applied.
        if (SpinnerWin* spinner = choices->Spinner()) {
            spinner->SetNumericMode(0);
            for (const std::string& key : OptionChoiceKeys(row)) {
                const std::string text = GameString(kOptionsTexts, key.c_str());
                if (!text.empty()) {
                    spinner->AddTextItem(text.c_str(), 0);
                }
            }
            spinner->SetIndex(value);
        }
    }
    StoreLiveValue(row, value, true);
    // Multisampling also goes through ApplyOption, which limits the level to what the device
    // offers and puts it in the title. It finds the entry through the map, so this works only
    // after the entry has been placed and appended.
    if (row.id == 1 || row.id == 3) {
        ApplyOption(row.id, false);
    }
}

// Lists the sizes of at least 1024 by 768 and ends with the custom item. With 800 x 600, 1024 x
// 768 and 1920 x 1080 on offer and 1920 x 1080 stored, the items are "1024 X 768", "1920 X 1080"
// and the custom text, and index 1 is selected. A stored size that is not in the list selects the
// custom item.
void COptionsWnd::AddResolution(const OptionsTableRow& row) {
    IniSettings& prefs = OptionPrefs();
    const int32_t width = prefs.GetInt("Video", "DisplayWidth", 1024);
    const int32_t height = prefs.GetInt("Video", "DisplayHeight", 768);
    std::vector<DisplayModeSize> sizes = m_displaySizes;
    // An empty size marks the end of the list and becomes the custom item. It is added when the
    // list lacks it, since a given list may already end with one.
    if (sizes.empty() || !(sizes.back() == DisplayModeSize{})) {
        sizes.push_back({});
    }
    m_resolutionItems.clear();
    int32_t selected = -1;
    for (const DisplayModeSize& size : sizes) {
        if (size == DisplayModeSize{}) {
            m_resolutionItems.emplace_back(GameString(kOptionsTexts, "CustomResolution"));
            if (selected < 0) {
                selected = static_cast<int32_t>(m_resolutionItems.size()) - 1;
            }
            break;
        }
        if (size.width < 1024 || size.height < 768) {
            continue;
        }
        // ApplyOption reads the width and height back out of this text with the same pattern, so
        // the two formats must change together.
        m_resolutionItems.push_back(
            FormatText("%ld X %ld", static_cast<long>(size.width), static_cast<long>(size.height)));
        if (size.width == width && size.height == height) {
            selected = static_cast<int32_t>(m_resolutionItems.size()) - 1;
        }
    }
    auto* entry = new CTextSpinnerOptionsEntryWnd(&m_caches[kTextSpinnerCache]);
    entry->SetTitle(GameString(kOptionsTexts, row.key));
    entry->SetSettingKey(row.section, row.key);
    const int32_t c = PlaceEntry(row.section, row.key, row.tab, entry->GetHeight());
    if (!AppendEntry(entry, c, row.tab, entry->GetHeight())) {
        return;
    }
    // The spinner is filled and set before the entry has its option, so the stored index shown
    // on the way writes no display size; the selected size is applied once at the end.
    if (SpinnerWin* spinner = entry->Spinner()) {
        spinner->SetNumericMode(0);
        for (const std::string& item : m_resolutionItems) {
            spinner->AddTextItem(item.c_str(), 0);
        }
        const int32_t last = static_cast<int32_t>(m_resolutionItems.size()) - 1;
        spinner->SetIndex(std::clamp(prefs.GetInt(row.section, row.key, 0), 0, std::max(0, last)));
        if (selected >= 0) {
            // The stored width and height win over the stored index, because an index can mean
            // another size once the list of modes has changed. The index that results is then
            // written back.
            spinner->SelectText(m_resolutionItems[static_cast<size_t>(selected)].c_str());
        }
        OptionPrefs().SetInt(row.section, row.key, spinner->GetIndex());
    }
    entry->SetOptionId(row.id);
    ApplyOption(row.id, false);
}

void COptionsWnd::BuildEntries() {
    // The order of the table is the order on the screen, as PlaceEntry fills each tab's columns
    // from first to last.
    for (const OptionsTableRow& row : OptionTableRows()) {
        AddRow(row);
    }
}

int32_t COptionsWnd::PackageParseCount() const {
    // Each cache holds its package's definitions once it has been parsed; an entry built with a
    // filled cache copies them instead of parsing again.
    int32_t parsed = 0;
    for (const auto& cache : m_caches) {
        parsed += cache.empty() ? 0 : 1;
    }
    return parsed;
}

// ----------------------------------------------------------------------------------------------
std::pair<int32_t, int32_t> COptionsWnd::EntryPlace(const std::string& section, const std::string& key) const {
    // Returns column and row, or -1 for both when nothing was placed under this section and key.
    auto it = m_entryMap.find({section, key});
    return it == m_entryMap.end() ? std::pair{-1, -1} : it->second;
}

// The row was recorded when the entry was added, so the lookup relies on entries staying where
// they were appended. Null means an unplaced key, a missing column or a row that holds no options
// entry.
COptionsEntryWnd* COptionsWnd::FindOptionEntry(const std::string& section, const std::string& key) const {
    const auto [c, row] = EntryPlace(section, key);
    if (c < 0) {
        return nullptr;
    }
    CCustomListBox* column = m_columns[static_cast<size_t>(c)];
    return column != nullptr ? dynamic_cast<COptionsEntryWnd*>(column->GetEntry(row)) : nullptr;
}

// The preference is written first because ApplyOption reads the value from there, not from the
// entry. False means that no checkbox has this key; the preference is changed all the same.
bool COptionsWnd::SetOptionValue(const char* section, const char* key, int32_t value) {
    OptionPrefs().SetInt(section, key, value);
    auto* entry = dynamic_cast<CCheckboxOptionsEntryWnd*>(FindOptionEntry(section, key));
    if (entry == nullptr) {
        return false;
    }
    entry->SetTitleAndValue(GameString(kOptionsTexts, key), value);
    ApplyOption(entry->GetOptionId(), false);
    return true;
}

// Works as SetOptionValue does, for sliders. The maximum given here sets the slider's range, while
// ApplyOption still limits the value by the table row.
void COptionsWnd::SetSliderOptionValue(const char* section, const char* key, int32_t value, int32_t maximum) {
    OptionPrefs().SetInt(section, key, value);
    auto* entry = dynamic_cast<CSliderOptionsEntryWnd*>(FindOptionEntry(section, key));
    if (entry == nullptr) {
        return;
    }
    entry->SetTitleAndValue(GameString(kOptionsTexts, key), value, maximum);
    entry->SetSettingKey(section, key);
    ApplyOption(entry->GetOptionId(), false);
}

// The spinner's counterpart. ApplyPreset uses it to change the range of the multisample spinner
// together with its value.
void COptionsWnd::SetSpinnerOptionValue(const char* section, const char* key, int32_t minimum, int32_t maximum,
                                        int32_t step, int32_t value) {
    OptionPrefs().SetInt(section, key, value);
    auto* entry = dynamic_cast<CSpinnerOptionsEntryWnd*>(FindOptionEntry(section, key));
    if (entry == nullptr) {
        return;
    }
    entry->SetTitleAndRange(GameString(kOptionsTexts, key), minimum, maximum, step, value);
    entry->SetSettingKey(section, key);
    ApplyOption(entry->GetOptionId(), false);
}

void COptionsWnd::UpdateMultisampleTitle(int32_t level) {
    auto* entry = dynamic_cast<CSpinnerOptionsEntryWnd*>(FindOptionEntry("Video", "Multisample"));
    if (entry == nullptr) {
        return;
    }
    std::string title = std::string(GameString(kOptionsTexts, "Multisample")) + " ";
    // A level below 1 shows the text for off; otherwise the number is followed by the suffix text,
    // so level 4 reads as the title, a space, "4" and the suffix.
    title += level < 1 ? std::string(GameString(kOptionsTexts, "MultisampleOff"))
                       : FormatText("%d", static_cast<int>(level)) + GameString(kOptionsTexts, "MultisampleX");
    entry->SetTitle(title.c_str());
}

// Brightness and contrast go to the gamma ramp in one call, so a change to either reads both
// again. Brightness is first squeezed into 10 to 90, so its ends reach -0.8 and 0.8, while
// contrast covers -1 to 1. The default of 50 gives 0 for both.
void COptionsWnd::ApplyGammaFromPrefs() {
    const int32_t brightness = std::clamp(OptionPrefs().GetInt("Video", "Brightness", 50), 0, 100);
    const int32_t contrast = std::clamp(OptionPrefs().GetInt("Video", "Contrast", 50), 0, 100);
    const float liveBrightness = static_cast<float>(brightness) * 0.8f + 10.0f;
    ApplyGamma(liveBrightness * 0.02f - 1.0f, static_cast<float>(contrast) * 0.02f - 1.0f, true);
}

void COptionsWnd::ApplyPreset(int32_t preset) {
    const size_t p = static_cast<size_t>(std::clamp(preset, 0, 4));
    const int32_t m = GetMaxMultisampleType();
    // The upper three presets follow the device: with a maximum of 4 the samples are 0, 0, 2, 3
    // and 4. With a maximum of 1 the subtraction would go below zero, so they are 0, 0, 0, 0 and
    // 1.
    const int32_t samples[5] = {0, 0, std::max(0, m - 2), std::max(0, m - 1), m};
    // The two lowest presets also narrow the spinner's range to 0, so no samples can be chosen
    // there until a higher preset widens it.
    const int32_t sampleMaximum = p < 2 ? 0 : m;
    SetSpinnerOptionValue("Video", "Multisample", 0, sampleMaximum, 1, samples[p]);
    for (const OptionPresetRow& row : OptionPresetRows()) {
        // Each call writes the preference and, where a checkbox exists, runs ApplyOption for that
        // option in turn. A preset can therefore put options on the restart list.
        SetOptionValue("Video", row.key, row.values[p]);
    }
    const int32_t variety[5] = {10, 30, 50, 80, 100};
    SetSliderOptionValue("Video", "PlanetSurfaceVariety", variety[p], 100);
    Refresh();
}

// Puts an option into effect from the preferences, so the new value must be written there before
// the call. It corrects the value, runs the option's own step, stores the live value and notes
// whether a restart is needed. Returns 0 for an id without a table row, otherwise 1.
int32_t COptionsWnd::ApplyOption(int16_t id, bool userChange) {
    const OptionsTableRow* row = FindOptionRow(id);
    if (row == nullptr) {
        return 0;
    }
    IniSettings& prefs = OptionPrefs();
    int32_t value = 0;
    if (row->kind != OptionKind::Mods) {
        const int32_t read = prefs.GetInt(row->section, row->key, ApplyDefault(id));
        const int32_t maximum = id == 1 ? std::max(0, GetMaxMultisampleType()) : row->maximum;
        // The resolution is not limited here, as its range is the number of items in the spinner,
        // not something the table row states.
        value = id == 3 ? read : std::clamp(read, row->minimum, std::max(row->minimum, maximum));
        if (value != read) {
            // Out of range (a hand-edited file, or more samples than the device offers): the
            // nearest value is used and written back.
            prefs.SetInt(row->section, row->key, value);
        }
    }
    switch (id) {
    case 1:
        Shell().switches.multisample = value;
        UpdateMultisampleTitle(value);
        break;
    case 3:
        if (auto* entry = dynamic_cast<CTextSpinnerOptionsEntryWnd*>(FindOptionEntry("Video", "Resolution"))) {
            SpinnerWin* spinner = entry->Spinner();
            // The last item is the custom one and has no size in its text. With three items, index
            // 2 fails the test (3 < 3), and the stored width and height stay as they are.
            if (spinner != nullptr && spinner->GetIndex() + 1 < spinner->GetItemCount()) {
                long width = 0;
                long height = 0;
                const char* text = spinner->GetText();
                if (text != nullptr && std::sscanf(text, "%ld X %ld", &width, &height) == 2) {
                    prefs.SetInt("Video", "DisplayWidth", static_cast<int32_t>(width));
                    prefs.SetInt("Video", "DisplayHeight", static_cast<int32_t>(height));
                }
            }
        }
        break;
    case 6:
    case 7:
        ApplyGammaFromPrefs();
        break;
    case 12:
        // The volume is stored first so that the sample sound plays at the new level. It is
        // skipped while an effect is still playing, so dragging the slider does not pile up
        // sounds.
        StoreLiveValue(*row, value, false);
        if (SoundManager* sound = Shell().sound.get(); sound != nullptr && !sound->IsSfxPlaying()) {
            sound->PlaySound("battle_mini_attack");
        }
        break;
    case 15:
        // Stored before the music is handled, so that the sound manager no longer has music
        // disabled when the galaxy chooses a track. Without a galaxy, switching it on starts
        // nothing here.
        StoreLiveValue(*row, value, false);
        if (SoundManager* sound = Shell().sound.get()) {
            if (value == 0) {
                sound->Unload(SoundManager::kMusic);
            } else if (classGalaxy* galaxy = GameActions::Galaxy()) {
                galaxy->ChooseMusic(true, false);
            }
        }
        break;
    case 16:
        StoreLiveValue(*row, value, false);
        if (SoundManager* sound = Shell().sound.get()) {
            if (value == 0) {
                sound->Unload(SoundManager::kEventMusic);
            } else if (!IsGameInProgress()) {
                sound->PlaySound("QJ_MainTheme");
            }
        }
        break;
    case 38:
        // This and the cases below just mark the option. ApplyPendingChanges sends the map its
        // events when the screen is left, so switching something back and forth sends one event
        // with the final state.
        m_pending[kShipDamage] = true;
        break;
    case 63:
        m_pending[kTacticalZoom] = true;
        break;
    case 75:
        m_pending[kTradeLines] = true;
        break;
    case 77:
        m_pending[kAutoPilotLines] = true;
        break;
    case 87:
        m_pending[kBonusLines] = true;
        break;
    case 91:
        m_pending[kShipsInOrbit] = true;
        break;
    case 94:
        m_pending[kLaunchDir] = true;
        break;
    case 92:
        ApplyPreset(value);
        break;
    default:
        break;
    }
    // These three have stored their value above, before touching the sound.
    if (id != 12 && id != 15 && id != 16) {
        StoreLiveValue(*row, value, false);
    }
    // Auto launch for rally points depends on option 48, so switching that off switches it off
    // too, in the preferences and on its checkbox.
    if (id == 48 && value == 0) {
        SetOptionValue("GameOptions", "RallyPointsUseAutoLaunch", 0);
    }
    // A row marked Always asks for a restart whoever made the change. One marked User does so only
    // for the player's own change, so values applied while the screen is built do not count.
    if (row->restart == OptionRestart::Always || (row->restart == OptionRestart::User && userChange)) {
        AddRestartOption(id);
        m_restartFlag = true;
    }
    return 1;
}

// ----------------------------------------------------------------------------------------------
void COptionsWnd::AddRestartOption(int16_t id) {
    // An option changed several times is listed once, in the place of its first change.
    if (std::find(m_restartList.begin(), m_restartList.end(), id) == m_restartList.end()) {
        m_restartList.push_back(id);
    }
}

std::string COptionsWnd::RestartMessage() const {
    std::string message = GameString(kOptionsTexts, "NeedsRestart");
    // The heading for the list, set off by a blank line, appears when there are options to name.
    // Each follows on its own line by its translated title.
    if (!m_restartList.empty()) {
        message += "\n\n";
        message += GameString(kOptionsTexts, "OptionsNeedingRestart");
        message += "\n";
    }
    for (int16_t id : m_restartList) {
        if (const OptionsTableRow* row = FindOptionRow(id)) {
            message += "\n";
            message += GameString(kOptionsTexts, row->key);
        }
    }
    return message;
}

void COptionsWnd::ShowRestartMessage() {
    // The text must be built before the list is cleared below. Clearing the list and the flag
    // keeps the same options from being announced again the next time the screen is left.
    const std::string message = RestartMessage();
    const std::string portrait = GetPlayerMessagePortrait();
    QueueTitledMessageBox(portrait.c_str(), message.c_str(), GameString(kOptionsTexts, "NeedsRestartTitle"), nullptr);
    m_restartList.clear();
    m_restartFlag = false;
}

// Sends the map what ApplyOption marked, reading the current values, so intermediate changes do
// not matter. The marks stay set until Show clears them, and a restart message, if due, comes
// last.
void COptionsWnd::ApplyPendingChanges() {
    const ShellSwitches& s = Shell().switches;
    IMapViewHooks& map = MapViewHooks();
    // Ship damage and the tactical map zoom: their changes already reached the switch the damage
    // effects read as they are made and the zoom fraction the map view reads every frame, so
    // leaving has nothing more to put on the ship graphics or the map.
    if (m_pending[kTradeLines]) {
        map.SendMapViewEvent(s.showTradeRouteLines != 0 ? 1041 : 1040, 0, 0);
    }
    if (m_pending[kAutoPilotLines]) {
        // Auto pilot lines have no live switch, so the preference itself is read. An absent key
        // counts as on.
        map.SendMapViewEvent(OptionPrefs().GetInt("Display", "ShowAutoPilotLines", 1) == 1 ? 1043 : 1042, 0, 0);
    }
    if (m_pending[kBonusLines]) {
        map.SendMapViewEvent(s.showAsteroidFieldBonusLines != 0 ? 1045 : 1044, 0, 0);
    }
    if (m_pending[kLaunchDir]) {
        map.SendMapViewEvent(s.showPlanetLaunchDir != 0 ? 1053 : 1052, 0, 0);
    }
    if (m_pending[kShipsInOrbit]) {
        if (const classGalaxy* galaxy = GameView::Galaxy()) {
            // Here the lower code means on, the reverse of the line events above, where the higher
            // one does.
            const int32_t code = s.showShipsInOrbit != 0 ? 1049 : 1050;
            for (classPlanet* planet : galaxy->planets) {
                // Ships in orbit are reported planet by planet, leaving out empty slots and
                // planets hidden from the current player.
                if (planet != nullptr && planet->IsHidden(g_currentPlayer) == 0) {
                    map.NotifyMapViewObject(code, planet);
                }
            }
        }
    }
    if (m_restartFlag) {
        ShowRestartMessage();
    }
}

void COptionsWnd::Leave() {
    // Comes before hiding, so the map is up to date and a restart message is queued by the time
    // the screen goes.
    ApplyPendingChanges();
    Hide(1);
}

int32_t COptionsWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    // The event code holds both the kind of event and, in its low 16 bits, the id of the control
    // that sent it.
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFF;
    if (kind == wevent::ButtonClicked) {
        // The named buttons are tried first; a click none of them takes is compared with the tabs.
        // A button click counts as handled even when nothing matches.
        if (!m_clicks.Dispatch(control)) {
            for (int32_t t = 0; t < 4; ++t) {
                if (control == m_tabIds[static_cast<size_t>(t)]) {
                    if (const classGalaxy* galaxy = GameView::Galaxy()) {
                        // The click sound comes from the galaxy, so without one the tab changes
                        // silently.
                        galaxy->PlayAlignmentClick(2);
                    }
                    SelectTab(t);
                }
            }
        }
        return 1;
    }
    switch (kind) {
    case 0x431:
        Refresh();
        return 1;
    default:
        return StopsAtScreen(kind) ? 1 : 0;
    }
}
