// The custom race designer: the working race, its six pages and its file.
#include "Screens/FrontEnd/CustomRaceWnd.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Online/GameReport.h"
#include "Platform/Os/Paths.h"
#include "Rules/CivilizationRules.h"
#include "Rules/CustomRaceValidation.h"
#include "Rules/RaceConfig.h"
#include "Rules/RaceDefinition.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Screens/FrontEnd/CustomPersonalityWnd.h"
#include "Screens/FrontEnd/CustomRaceOverviewWnd.h"
#include "Screens/FrontEnd/CustomRacePrompts.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/OpponentWnd.h"
#include "Screens/FrontEnd/RaceWnd.h"
#include "Screens/FrontEnd/SaveRaceWnd.h"
#include "Screens/FrontEnd/SetupAbilitiesWnd.h"
#include "Screens/FrontEnd/SetupAppearanceWnd.h"
#include "Screens/FrontEnd/SetupPoliticalPartyWnd.h"
#include "Screens/FrontEnd/SetupTechnologiesWnd.h"
#include "Screens/FrontEnd/TournamentWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/PropertyPageWnd.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/ImageSelectWnd.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>

namespace {
// Text table for the designer's own strings; messages pass their own table to QueueDesignerMessage
// instead.
const char* const kDesignerTexts = "CustomRaceWnd";
const char* const kDesignerPortrait = "gfx\\Message_RobotNeutral.png";
const char* const kDefaultLogo = "gfx\\race\\RaceLogo_default.png";
const char* const kDefaultPortrait = "gfx\\race\\race_custom.png";
// Index into the race's ability arrays, used to give a new race its starting logistics value.
constexpr int32_t kLogisticsIndex = 28;
// Tab text colours with alpha in the top byte: yellow while points are left to spend, red when too
// many are spent.
constexpr uint32_t kTabYellow = 0xFFFFFF00u;
constexpr uint32_t kTabRed = 0xFFFF0000u;

// The order here is the tab index. It has to match the kTab constants, the "Tab0", "Tab1" text
// keys read in BuildLayout and the order of m_pages, or a tab would open another tab's page.
const char* const kTabControls[kCustomRaceTabCount] = {"CustomRace_Tab_Overview",   "CustomRace_Tab_Abilities",
                                                       "CustomRace_Tab_Tech",       "CustomRace_Tab_Political",
                                                       "CustomRace_Tab_Appearance", "CustomRace_Tab_Personality"};

// The one race being edited, shared by the window, its pages and the free functions below. The
// designer's constructor makes it through EnsureWorkingRace and its destructor frees it, so
// GetCustomRace can return null outside that span.
std::unique_ptr<classCivilization> g_workingRace;
// Technology points left, set through PublishTechPoints. RecolourTabs reads this copy, while it
// asks the abilities page directly for its figures.
int32_t g_techRemaining = kTechBudget;
int32_t g_techSpent = 0;
int32_t g_abilitySpent = 0;

IniSettings& DesignerPrefs() {
    return GameFolders().Preferences();
}

// True only when a setup record exists and names a campaign. Loading and saving use it to leave
// the player's stored race preferences alone during a campaign.
bool DesignerInCampaign() {
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    return setup != nullptr && setup->campaign != nullptr;
}

void QueueDesignerMessage(const char* table, const char* key) {
    QueueMessageBoxAt(kDesignerPortrait, GameString(table, key), nullptr, -1, -1);
}

// The race's short texts keep at most 31 characters (the model's limit).
std::string Limited(const std::string& text) {
    return text.substr(0, CivilizationRace::kShortTextLimit);
}

// The working race as a new one starts: the designer's default texts, logistics 4, the default
// logo and portrait, and a technology progress table as long as the galaxy's list.
void StartWorkingRace(classCivilization& race) {
    race.ResetState();
    race.ClearAbilities();
    // Without a galaxy there is no technology list to measure, so the resize is skipped and only
    // the reset below runs.
    if (const classGalaxy* galaxy = GameView::Galaxy()) {
        race.ResizeTechProgress(static_cast<int32_t>(galaxy->techs.size()));
    }
    race.ResetTechProgress();
    race.SetRaceId(kCustomRaceId);
    const std::string empire = GameString(kDesignerTexts, "CustomCivName");
    race.SetIdentity(empire, empire, GameString(kDesignerTexts, "CustomCivLeaderName"),
                     GameString(kDesignerTexts, "CustomCivHomeworld"));
    race.SetAssignedAbility(kLogisticsIndex, 4);
    race.SetLogo(kDefaultLogo);
    race.SetPortrait(kDefaultPortrait, false);
}

// Does nothing when a race already exists, so calling it again never discards edits in progress.
void EnsureWorkingRace() {
    if (!g_workingRace) {
        g_workingRace = std::make_unique<classCivilization>(kCustomRaceId);
        StartWorkingRace(*g_workingRace);
    }
}

// Cuts the folder first and the extension second, so a dot in a folder name is not taken for an
// extension. "gfx\race\RaceLogo_default.png" gives "RaceLogo_default"; a name without a dot comes
// back whole. Both slash styles count as separators.
std::string StemOfPath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// Reads the image in the picker's first slot. Null means the layout had no such picker or the
// picker gave no image, and callers then keep the race's present picture.
const char* SlotImage(ImageSelectWnd* picker) {
    return picker != nullptr ? picker->GetSlotImage(0) : nullptr;
}

// With 3 points left the tab turns yellow, at -2 it turns red, and at exactly 0 it takes the
// normal colour.
uint32_t TabColourFor(int32_t remaining, uint32_t normal) {
    if (remaining > 0) {
        return kTabYellow;
    }
    return remaining < 0 ? kTabRed : normal;
}
} // namespace

// ----------------------------------------------------------------------------------------------
classCivilization* GetCustomRace() {
    // Lends the pointer without giving up ownership; do not delete it or keep it past the
    // designer's lifetime.
    return g_workingRace.get();
}

// Looks the window up by the name its constructor registered. The result is null before
// construction and after the destructor has withdrawn the registration, which is why the functions
// below test it.
CCustomRaceWnd* GetCustomRaceDesigner() {
    return dynamic_cast<CCustomRaceWnd*>(FindCreatedScreen("CCustomRaceWnd"));
}

// With no designer around, the answer is true: the player's race is the default case.
bool IsEditingPlayerRace() {
    const CCustomRaceWnd* designer = GetCustomRaceDesigner();
    return designer == nullptr || designer->IsPlayerMode();
}

bool ApplyRaceBeforeGame(classCivilization& civ, CPropertyBucket* config) {
    return ApplyRaceDefinition(civ, config, false);
}

// A hidden designer is skipped, since Show ends in Refresh, which recolours the tabs anyway.
void RefreshAbilitiesTabColour() {
    CCustomRaceWnd* designer = GetCustomRaceDesigner();
    if (designer != nullptr && designer->IsHiddenInTree() == 0) {
        designer->RecolourTabs();
    }
}

// One call serves both tabs because RecolourTabs always sets the two colours together.
void RefreshTechTabColour() {
    RefreshAbilitiesTabColour();
}

int32_t GetRemainingTechPoints() {
    return g_techRemaining;
}

// Only stores the figures. The tab keeps its old colour until RefreshTechTabColour or a Refresh of
// the designer runs.
void PublishTechPoints(int32_t remaining, int32_t spent) {
    g_techRemaining = remaining;
    g_techSpent = spent;
}

void PublishAbilityPoints(int32_t remaining, int32_t spent) {
    g_remainingCustomizationPoints = remaining;
    g_abilitySpent = spent;
}

// A progress value of -1 marks a technology the race starts with. The range test comes before the
// lookup because the ID is used directly as the index, and entry 0 is never accepted. The
// technology must also be in the race's own tree, so a mark for one outside it does not count.
bool IsStartingTech(const classCivilization& race, int32_t id) {
    CTechTree* tree = race.GetTechTree();
    return id > 0 && id < static_cast<int32_t>(race.techProgress.size()) &&
           race.techProgress[static_cast<size_t>(id)] == -1 && tree != nullptr &&
           tree->FindEntryByID(id, false) != nullptr;
}

// Turns the marks in the progress table into internal names, the form SaveCustomRace hands to the
// file writer. Without a galaxy the count is 0 and the list is empty, so the loop body can use the
// galaxy pointer untested.
std::vector<std::string> StartingTechNames(const classCivilization& race) {
    std::vector<std::string> names;
    const classGalaxy* galaxy = GameView::Galaxy();
    const int32_t count = galaxy != nullptr ? static_cast<int32_t>(galaxy->techs.size()) : 0;
    for (int32_t id = 1; id < count; ++id) {
        if (IsStartingTech(race, id)) {
            if (classTech* tech = galaxy->GetTech(id, true)) {
                names.push_back(tech->internalName);
            }
        }
    }
    return names;
}

// lineFormat must take a string and then a long, in that order. Inherent and assigned points are
// added before the test, so an ability with 2 inherent and -2 assigned sums to 0 and gets no line.
std::string BuildRaceAbilitySummary(const classCivilization& race, const char* lineFormat) {
    std::string text;
    for (int32_t a = 0; a < kRaceAbilityCount; ++a) {
        const int32_t sum =
            race.inherentAbilities[static_cast<size_t>(a)] + race.assignedAbilities[static_cast<size_t>(a)];
        if (sum != 0) {
            const std::string name = GameString("Abilities", FormatText("Ability%lu", a).c_str());
            text += FormatText(lineFormat, name.c_str(), static_cast<long>(sum));
        }
    }
    return text;
}

// ----------------------------------------------------------------------------------------------
// The designer's steps other screens start.
bool HasRaceDesigner() {
    return GetCustomRaceDesigner() != nullptr;
}

// Creates the window without showing it. Call it before BeginRaceDesignerEdit when an opponent's
// race is to be edited: Create switches to player mode, so creating afterwards would undo the mode
// BeginEdit had set. The result tells only whether a designer exists.
bool PrepareRaceDesigner() {
    CCustomRaceWnd* designer = GetCustomRaceDesigner();
    if (designer == nullptr) {
        return false;
    }
    if (designer->IsCreated() == 0) {
        designer->Create();
    }
    return true;
}

// Loads the race into the designer but leaves the window as hidden or visible as it was;
// OpenRaceDesigner also shows it.
void BeginRaceDesignerEdit(const char* raceName, bool playerRace) {
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->BeginEdit(raceName, playerRace);
    }
}

void OpenRaceDesigner(const char* raceName, bool playerRace) {
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        // The race is loaded before the page is shown, so the refresh that comes with showing
        // fills the controls from the new race.
        designer->BeginEdit(raceName, playerRace);
        ShowRaceDesignerFirstPage();
    }
}

// Works on a first opening too: if the window is not created yet, Show creates it and Create
// selects the overview tab itself.
void ShowRaceDesignerFirstPage() {
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->SelectTab(kTabOverview);
        designer->Show();
    }
}

// Returns 0 both when the race could not be loaded and when there is no designer.
int32_t LoadDesignedRace(const char* name, bool report) {
    CCustomRaceWnd* designer = GetCustomRaceDesigner();
    return designer != nullptr ? designer->LoadCustomRace(name, report) : 0;
}

void ResetDesignedRace(bool reapply) {
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->ResetRace(reapply);
    }
}

void SaveDesignedRace() {
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->SaveCustomRace();
    }
}

void DeleteDesignedRace(const char* name) {
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->DeleteCustomRace(name);
    }
}

// The overview page takes the text when it exists. Before the pages are made, the name and
// description go straight into the working race, so the answer is not lost.
void AcceptRaceDescription(const std::string& name, const std::string& description) {
    CCustomRaceWnd* designer = GetCustomRaceDesigner();
    if (designer == nullptr) {
        return;
    }
    if (CCustomRaceOverviewWnd* overview = designer->Overview()) {
        overview->AcceptDescription(name, description);
    } else if (classCivilization* race = GetCustomRace()) {
        designer->RenameRace(name);
        race->SetDescription(description.c_str());
    }
}

void RenameDesignedRace(const std::string& name) {
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->RenameRace(name);
    }
}

void RefreshRaceDesigner() {
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->Refresh();
    }
}

void HideRaceDesigner() {
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->Hide(1);
    }
}

void ReturnToRaceDesigner() {
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->Show();
        if (designer->Appearance() != nullptr) {
            designer->Appearance()->Refresh();
        }
    }
}

// ----------------------------------------------------------------------------------------------
CCustomRaceWnd::CCustomRaceWnd(MWin* parent) : classEditFieldWin(parent) {
    // Registration under this name is what lets GetCustomRaceDesigner, and with it every free
    // function above, find the window.
    SetCreatedScreen("CCustomRaceWnd", this);
    Hide(1);
    SetName("CustomRaceWnd");
    if (MWinEditFields* controls = GetControlSet()) {
        // The layout holds a property page control, a type the layout loader has to be told about.
        // This must happen before BuildLayout loads the package, or CreatePages would not find its
        // page.
        controls->RegisterCustomType(kPropertyPageTypeId, &CPropertyPageWnd::CreateFromLayout, nullptr, nullptr,
                                     kPropertyPageKeyword);
    }
    // The race exists from construction on, so it can be edited through the free functions before
    // the window's controls are built.
    EnsureWorkingRace();
    m_tabColours.fill(0xFFFFFFFFu);
}

CCustomRaceWnd::~CCustomRaceWnd() {
    // Only the registered designer frees the shared race, so destroying another instance leaves it
    // alone. The test must come before ForgetCreatedScreen, because it relies on the registration
    // still being there.
    if (GetCustomRaceDesigner() == this) {
        g_workingRace.reset();
    }
    ForgetCreatedScreen(this);
}

// Builds the window on first use, then refreshes it on every showing, because the working race can
// change while the designer is hidden.
void CCustomRaceWnd::Show() {
    if (IsCreated() == 0 || !m_created) {
        Create();
    }
    classEditFieldWin::Show();
    Refresh();
}

// Runs its body once; later calls return 0 and rebuild nothing. The flag is set before the layout
// is built, which stops a nested call from building twice and lets the Refresh inside SelectTab
// work, as that returns early while the flag is false.
int32_t CCustomRaceWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    // Creation always starts in player mode. BeginEdit sets the mode actually wanted, so it has to
    // run after this.
    m_playerMode = true;
    BuildLayout();
    SetTint(GetInterfaceColor());
    const int32_t result = classEditFieldWin::Create();
    SelectTab(kTabOverview);
    return result;
}

void CCustomRaceWnd::BuildLayout() {
    // The package must be loaded first: every GetObjId, FindByName and click binding below looks
    // for controls that it brings in.
    LoadPackage(*this, "screens\\CustomRaceWnd.dxpack", nullptr, {.tooltips = 1});
    // Binds button names to actions that OnEvent runs through Dispatch. The tab buttons are not
    // listed here because OnEvent compares them with m_tabs beforehand.
    m_clicks.Resolve(*this, {{"CustomRace_Back_Button", [this] { Back(); }},
                             {"CustomRace_Done_Button", [this] { Finish(); }},
                             {"CustomRace_Save_Button",
                              [this] {
                                  // A bad name stops the save here, with its message already
                                  // queued by ValidateNames.
                                  if (ValidateNames(true)) {
                                      RequestSave();
                                  }
                              }},
                             {"CustomRace_Clear_Button", [this] { ResetRace(true); }},
                             {"CustomRace_Load_Button", [this] {
                                  if (CSaveRaceWnd* list = GetSaveRaceScreen()) {
                                      list->Show();
                                  }
                              }}});
    SetPictureIfFound(*this, GetObjId("CustomRace_Screen_Back"), "./Velmora/gfx/TitleBack.png");
    SetTitle();
    SetFieldTexts(*this, kDesignerTexts,
                  {{"CustomRace_Empire_Title", "RaceName"},
                   {"CustomRace_Leader_Title", "LeaderName"},
                   {"CustomRace_Home_Title", "Homeworld"},
                   {"CustomRace_Back_Button", "BackBtn"},
                   {"CustomRace_Save_Button", "SaveBtn"},
                   {"CustomRace_Clear_Button", "ClearBtn"},
                   {"CustomRace_Load_Button", "LoadBtn"},
                   {"CustomRace_Done_Button", "NextBtn"}});
    for (int32_t tab = 0; tab < kCustomRaceTabCount; ++tab) {
        // Keeps each tab's control ID under its tab index; tab 0, the overview, takes the text
        // "Tab0". OnEvent later turns a clicked ID back into an index by searching this array.
        m_tabs[static_cast<size_t>(tab)] = GetObjId(kTabControls[tab]);
        SetFieldText(m_tabs[static_cast<size_t>(tab)], GameString(kDesignerTexts, FormatText("Tab%lu", tab).c_str()));
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(m_tabs[static_cast<size_t>(tab)]))) {
            button->SetPushMode(0);
        }
    }
    if (!m_normalTabColourTaken) {
        // The Abilities tab's colour as laid out is the colour of a tab with nothing to say.
        m_normalTabColour = 0xFFFFFFFFu;
        m_normalTabColourTaken = true;
    }
    m_tabColours.fill(m_normalTabColour);
    // Either picker is null when the layout lacks it or gives that name to another kind of
    // control, so each use of them is guarded.
    m_portraitPicker = dynamic_cast<ImageSelectWnd*>(FindByName("CustomRace_Picture_Back"));
    m_logoPicker = dynamic_cast<ImageSelectWnd*>(FindByName("CustomRace_Logo_Back"));
    FillPickers();
    CreatePages();
}

namespace {
// One folder to read and the file pattern to read from it. The pattern is not owned: it points to
// string literals, which lets these entries be copied freely.
struct PickerFolder {
    std::string folder;
    const char* pattern;
};

// Brings different spellings of one folder to one form for comparison. weakly_canonical also
// accepts folders that do not exist, and the error code form reports trouble without throwing, in
// which case the resolved path is used as it is.
std::filesystem::path CanonicalFolder(const std::string& folder) {
    const std::string resolved = os::ResolvePath(folder);
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(resolved, error); // plain path: resolved above
    return error ? std::filesystem::path(resolved) : path;
}

bool SameFolder(const std::string& a, const std::string& b) {
    return CanonicalFolder(a) == CanonicalFolder(b);
}

// The folders a picker reads, in order: the base game's and the first expansion's (when installed
// apart from the program), the program's own, then the active mod's and the user's.
std::vector<PickerFolder> PickerFolders(std::initializer_list<PickerFolder> shipped, const std::string& modBelow,
                                        const std::string& userBelow) {
    IGameFolders& folders = GameFolders();
    std::vector<PickerFolder> list;
    for (const std::string& root : {folders.GetBaseGamePath(), folders.GetFirstExpansionPath()}) {
        // An empty root, "." or "./" means the program's own folder, which is added below without
        // a prefix.
        if (!root.empty() && root != "." && root != "./") {
            for (const PickerFolder& f : shipped) {
                // The shipped folder is placed under the root: a root of "Base" with "Gfx\Race"
                // gives "Base\Gfx\Race".
                list.push_back({root + "\\" + f.folder, f.pattern});
            }
        }
    }
    for (const PickerFolder& f : shipped) {
        list.push_back(f);
    }
    // Mod and user folders hold only pictures of the wanted kind, by their place, so they are read
    // with "*" and not with the shipped name patterns.
    if (folders.ModsEnabled() && !folders.GetModFolder().empty()) {
        list.push_back({folders.GetModFolder() + modBelow, "*"});
    }
    if (const std::string user = folders.GetUserGameFolder(); !user.empty()) {
        list.push_back({user + userBelow, "*"});
    }
    // A folder named twice (a base game installed in the program's folder) is read once.
    std::vector<PickerFolder> unique;
    for (const PickerFolder& f : list) {
        // Both the pattern and the folder must match to count as a repeat: "Gfx\Race" is listed
        // for portraits with "RaceImage*" and again with "Race_Custom*", and both must stay.
        // Patterns are compared as text, not as pointers. The first occurrence is kept, so the
        // reading order holds.
        const bool seen = std::any_of(unique.begin(), unique.end(), [&](const PickerFolder& u) {
            return std::string(u.pattern) == f.pattern && SameFolder(u.folder, f.folder);
        });
        if (!seen) {
            unique.push_back(f);
        }
    }
    return unique;
}

// SetFolder has to come before LoadFolder, which is given only the pattern. The flag is 1 for the
// first folder and 0 for the others.
void FillPicker(ImageSelectWnd& picker, const std::vector<PickerFolder>& folders) {
    bool first = true;
    for (const PickerFolder& f : folders) {
        picker.SetFolder(f.folder.c_str());
        picker.LoadFolder(f.pattern, first ? 1 : 0);
        first = false;
    }
}
} // namespace

void CCustomRaceWnd::FillPickers() {
    if (m_portraitPicker != nullptr) {
        // The exclusion is set before any folder is loaded so that it applies to the images as
        // they are read.
        m_portraitPicker->SetExclusion("_Trade");
        FillPicker(*m_portraitPicker, PickerFolders({{"Gfx\\Race", "RaceImage*"},
                                                     {"Gfx\\Race", "Race_Custom*"},
                                                     {"Gfx\\Race\\Custom", "RaceImage*"}},
                                                    "\\Gfx\\Race", "\\Gfx\\Portraits"));
        // Selected after loading, when the image can be found. The name is the stem of
        // kDefaultPortrait, the form Refresh uses as well.
        m_portraitPicker->SelectImage("race_custom");
    }
    if (m_logoPicker != nullptr) {
        FillPicker(*m_logoPicker, PickerFolders({{"Gfx\\Race", "RaceLogo*"}, {"Gfx\\Race\\Custom", "RaceLogo*"}},
                                                "\\Gfx\\Race\\Logos", "\\Gfx\\Logos"));
        m_logoPicker->SelectImage("RaceLogo_default");
    }
}

void CCustomRaceWnd::CreatePages() {
    m_property = dynamic_cast<CPropertyPageWnd*>(FindByName("CustomRace_Property_Page"));
    // Without the property page no pages are made. The window still works with its own fields, and
    // the other methods test the page pointers for that case.
    if (m_property == nullptr) {
        DebugMessage("CustomRaceWnd: the layout has no property page");
        return;
    }
    m_property->Show();
    m_overview = new CCustomRaceOverviewWnd(m_property);
    m_technologies = new CSetupTechnologiesWnd(m_property);
    m_abilities = new CSetupAbilitiesWnd(m_property);
    m_political = new CSetupPoliticalPartyWnd(m_property);
    m_appearance = new CSetupAppearanceWnd(m_property);
    m_personality = new CCustomPersonalityWnd(m_property);
    // Tab order, not creation order: the technologies page is made before the abilities page but
    // stands after it here. SelectTab indexes this array directly with the tab number.
    m_pages = {m_overview, m_abilities, m_technologies, m_political, m_appearance, m_personality};
    for (classEditFieldWin* page :
         {static_cast<classEditFieldWin*>(m_overview), static_cast<classEditFieldWin*>(m_technologies),
          static_cast<classEditFieldWin*>(m_abilities), static_cast<classEditFieldWin*>(m_political),
          static_cast<classEditFieldWin*>(m_appearance), static_cast<classEditFieldWin*>(m_personality)}) {
        // Hidden before it is created, so that no page shows until SelectTab makes it the active
        // one.
        page->Hide(1);
        page->Create();
        m_property->AddPage(page);
    }
}

// The title depends on m_playerMode, so this has to be called again whenever the mode changes, as
// BeginEdit does.
void CCustomRaceWnd::SetTitle() {
    SetFieldText(GetObjId("CustomRace_Title"),
                 GameString(kDesignerTexts, m_playerMode ? "CustomizeRaceTitle" : "CustomizeOpponentTitle"));
}

// An index out of range is ignored and the current tab stays. Otherwise the whole designer is
// refreshed, so the page that comes up shows the race as it is now.
void CCustomRaceWnd::SelectTab(int32_t index) {
    if (index < 0 || index >= kCustomRaceTabCount) {
        return;
    }
    m_activeTab = index;
    // Sets every tab, not just the new one, so exactly one is left checked.
    for (int32_t tab = 0; tab < kCustomRaceTabCount; ++tab) {
        SetFieldChecked(m_tabs[static_cast<size_t>(tab)], tab == index ? 1 : 0);
    }
    if (m_property != nullptr && m_pages[static_cast<size_t>(index)] != nullptr) {
        m_property->SetActivePage(m_pages[static_cast<size_t>(index)]);
    }
    Refresh();
}

// Copies the working race into the controls and pages, the reverse of CollectPages. Text typed in
// a name field but not yet taken into the race is overwritten. Before creation there are no
// controls, so it returns at once.
void CCustomRaceWnd::Refresh() {
    classCivilization* race = GetCustomRace();
    if (race == nullptr || !m_created) {
        return;
    }
    SetTint(GetInterfaceColor());
    // The personality page is for opponents only; the player's own race has that tab disabled.
    SetFieldDisabled(m_tabs[kTabPersonality], m_playerMode ? 1 : 0, 1);
    // Technologies can be chosen only for a race with the custom ID. RecolourTabs applies the same
    // test, so the two should change together.
    SetFieldDisabled(m_tabs[kTabTechnologies], race->raceID != kCustomRaceId ? 1 : 0, 1);
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    // No other race can be loaded while the game setup names a scenario.
    SetFieldDisabled(GetObjId("CustomRace_Load_Button"), setup != nullptr && setup->scenario != nullptr ? 1 : 0, 1);
    // The placeholder is stored in the race itself, so RequestSave has to treat this text the same
    // as an empty description.
    if (race->description.empty()) {
        race->SetDescription(GameString(kDesignerTexts, "NoDescription"));
    }
    SetFieldTextLimited(GetObjId("CustomRace_Empire_Value"), race->displayName.c_str(), kRaceNameLimit);
    SetFieldTextLimited(GetObjId("CustomRace_Leader_Value"), race->raceLeader.c_str(), kRaceNameLimit);
    SetFieldText(GetObjId("CustomRace_Home_Value"), race->homeworld.c_str());
    if (m_portraitPicker != nullptr && !race->portrait.empty()) {
        // Pickers select by bare name, so the folder and extension are cut off first. A race with
        // no portrait leaves the picker's selection as it was.
        m_portraitPicker->SelectImage(StemOfPath(race->portrait).c_str());
    }
    if (m_logoPicker != nullptr && !race->logo.empty()) {
        m_logoPicker->SelectImage(StemOfPath(race->logo).c_str());
    }
    for (classEditFieldWin* page :
         {static_cast<classEditFieldWin*>(m_abilities), static_cast<classEditFieldWin*>(m_technologies),
          static_cast<classEditFieldWin*>(m_overview), static_cast<classEditFieldWin*>(m_political),
          static_cast<classEditFieldWin*>(m_appearance)}) {
        if (page != nullptr) {
            page->Refresh();
        }
    }
    // Comes after the pages, whose refresh can change the point figures the colours are taken
    // from.
    RecolourTabs();
}

void CCustomRaceWnd::RecolourTabs() {
    classCivilization* race = GetCustomRace();
    // A budget of 10 with 7 spent leaves 3 and a yellow tab. Without an abilities page the
    // remainder counts as 0, which gives the normal colour.
    const int32_t abilityRemaining = m_abilities != nullptr ? m_abilities->GetBudget() - m_abilities->GetSpent() : 0;
    m_tabColours[kTabAbilities] = TabColourFor(abilityRemaining, m_normalTabColour);
    // Races without the custom ID cannot open this tab, so unspent technology points must not draw
    // attention to it.
    m_tabColours[kTabTechnologies] = race != nullptr && race->raceID == kCustomRaceId
                                         ? TabColourFor(g_techRemaining, m_normalTabColour)
                                         : m_normalTabColour;
    SetFieldTextColor(m_tabs[kTabAbilities], m_tabColours[kTabAbilities]);
    SetFieldTextColor(m_tabs[kTabTechnologies], m_tabColours[kTabTechnologies]);
}

// Empties the working race before a definition is applied, so nothing from the race edited before
// shows through. It does not test for a null race: callers must have made sure that one exists.
void CCustomRaceWnd::ClearIdentity() {
    classCivilization* race = GetCustomRace();
    race->ClearAbilities();
    race->ResetTechProgress();
    // A race that names no party takes the civilization's own: a new race's, as on the race page,
    // never the one picked for the race edited before.
    race->ClearIdentity();
}

// A user file for the name is read first, so the lookup below can find its definition. The race is
// cleared in every case, so a null or unknown name leaves a cleared race and returns 0; 1 means a
// definition was applied. Only the title is updated here; the controls follow on the next Refresh.
int32_t CCustomRaceWnd::BeginEdit(const char* name, bool editingPlayerRace) {
    EnsureWorkingRace();
    m_playerMode = editingPlayerRace;
    SetTitle();
    const std::string path = GameFolders().BuildRaceConfigPath(name != nullptr ? name : "");
    if (!path.empty() && os::FileExists(path)) {
        LoadUserRaceFile(path);
    }
    ClearIdentity();
    CPropertyBucket* config = name != nullptr ? FindRaceConfigByName(name) : nullptr;
    if (config == nullptr) {
        return 0;
    }
    return ApplyRaceBeforeGame(*GetCustomRace(), config) ? 1 : 0;
}

// Unlike BeginEdit, this accepts only a race that has a file of its own. Success returns 1 with
// the overview tab selected. Failure logs, optionally tells the player, drops stored preferences
// that name the race, and falls back to a default race through ResetRace(true).
int32_t CCustomRaceWnd::LoadCustomRace(const char* name, bool report) {
    if (!m_created) {
        Create();
    }
    ResetRace(false);
    const std::string path = GameFolders().BuildRaceConfigPath(name != nullptr ? name : "");
    CPropertyBucket* config = nullptr;
    if (!path.empty() && os::FileExists(path) && LoadUserRaceFile(path) > 0) {
        config = FindRaceConfigByName(name);
    }
    if (config != nullptr) {
        classCivilization* race = GetCustomRace();
        ClearIdentity();
        // The ID is set on both sides of the apply: the definition is applied to a custom race,
        // and the race is still custom afterwards whatever ID the definition left in it.
        race->SetRaceId(kCustomRaceId);
        ApplyRaceBeforeGame(*race, config);
        race->SetRaceId(kCustomRaceId);
        SelectTab(kTabOverview);
        return 1;
    }
    DebugMessage("Error loading custom race %s", name != nullptr ? name : "");
    if (report) {
        QueueDesignerMessage("ErrorMsgs", "LoadingCustomRace");
    }
    if (!DesignerInCampaign() && name != nullptr) {
        IniSettings& prefs = DesignerPrefs();
        // A preference that names the race that failed to load is emptied, so it is not asked for
        // again. Preferences naming other races stay.
        if (prefs.GetString("RaceSetup", "PlayerEmpire", "") == std::string(name)) {
            prefs.SetString("RaceSetup", "PlayerEmpire", "");
        }
        if (prefs.GetString("CustomRace", "LastRace", "") == std::string(name)) {
            prefs.SetString("CustomRace", "LastRace", "");
        }
    }
    ResetRace(true);
    return 0;
}

// With reapply false the race is only cleared and the controls are left alone, which suits a
// caller about to apply something else. With true a default definition is put back and the
// overview is shown.
void CCustomRaceWnd::ResetRace(bool reapply) {
    EnsureWorkingRace();
    classCivilization* race = GetCustomRace();
    // The name and ID are copied before ClearIdentity, because the search for the base definition
    // below still needs them.
    const std::string name = race->name;
    const int32_t raceId = race->raceID;
    ClearIdentity();
    if (!reapply) {
        return;
    }
    // IDs 0 to 11 fetch a default race by number, so ID 5 takes definition 5; any other ID is
    // looked up by name. If that finds nothing, the default custom race's name is tried, and if
    // that fails too, the race is built from code by StartWorkingRace.
    CPropertyBucket* base =
        raceId >= 0 && raceId <= 11 ? GetDefaultRaceConfig(raceId) : FindDefaultRaceConfigByName(name.c_str());
    if (base == nullptr) {
        base = FindDefaultRaceConfigByName(GameString(kDesignerTexts, "CustomCivName"));
    }
    if (base != nullptr) {
        ApplyRaceBeforeGame(*race, base);
    } else {
        StartWorkingRace(*race);
    }
    if (m_created) {
        SelectTab(kTabOverview);
    }
}

// Gathers everything on screen into the working race: the designer's own fields first, then each
// page through its ApplyToRace. Run it before saving or using the race, since a page's choices may
// not be in the race until then.
void CCustomRaceWnd::CollectPages() {
    classCivilization* race = GetCustomRace();
    if (race == nullptr) {
        return;
    }
    if (m_created) {
        const std::string name = Limited(GetFieldText(GetObjId("CustomRace_Empire_Value")));
        race->SetEmpireName(name, race->raceID == kCustomRaceId);
        race->SetLeaderName(GetFieldText(GetObjId("CustomRace_Leader_Value")));
        race->SetHomeworldName(Limited(GetFieldText(GetObjId("CustomRace_Home_Value"))).c_str());
        // A null image keeps the portrait the race already has.
        if (const char* portrait = SlotImage(m_portraitPicker)) {
            ApplyPortrait(portrait);
        }
        if (const char* logo = SlotImage(m_logoPicker)) {
            race->SetLogo(logo);
        }
    }
    if (m_political != nullptr) {
        m_political->ApplyToRace();
    }
    if (m_abilities != nullptr) {
        m_abilities->ApplyToRace();
    }
    if (m_technologies != nullptr) {
        m_technologies->ApplyToRace();
    }
    if (m_appearance != nullptr) {
        m_appearance->ApplyToRace();
    }
    if (m_personality != nullptr) {
        m_personality->ApplyToRace();
    }
    RecolourTabs();
}

// Null is ignored, so OnEvent can pass a picker's result on without testing it.
void CCustomRaceWnd::ApplyPortrait(const char* path) {
    classCivilization* race = GetCustomRace();
    if (race == nullptr || path == nullptr) {
        return;
    }
    race->SetPortrait(path, true);
}

void CCustomRaceWnd::RenameRace(const std::string& name) {
    classCivilization* race = GetCustomRace();
    if (race == nullptr) {
        return;
    }
    race->SetEmpireName(name, race->raceID == kCustomRaceId);
    if (m_created) {
        // The field has to follow the race; otherwise the next CollectPages would read the old
        // name from it and undo the rename.
        SetFieldTextLimited(GetObjId("CustomRace_Empire_Value"), race->displayName.c_str(), kRaceNameLimit);
    }
}

// Takes the three name fields into the race before checking them, so the race changes even when
// the check fails. Only the first failure is reported, and with report false nothing is shown.
bool CCustomRaceWnd::ValidateNames(bool report) {
    classCivilization* race = GetCustomRace();
    if (race == nullptr) {
        return false;
    }
    if (m_created) {
        race->SetDisplayName(GetFieldText(GetObjId("CustomRace_Empire_Value")));
        race->SetLeaderName(GetFieldText(GetObjId("CustomRace_Leader_Value")));
        race->SetHomeworldName(Limited(GetFieldText(GetObjId("CustomRace_Home_Value"))).c_str());
    }
    const char* failure = nullptr;
    // Tested before the file name check so that an empty name gets its own message. The display
    // name must be a valid file name because SaveCustomRace builds the path from it.
    if (race->displayName.empty()) {
        failure = "EmptyCivName";
    } else if (!IsValidFileName(race->displayName.c_str())) {
        failure = "InvalidCivFileName";
    } else if (race->raceLeader.empty()) {
        failure = "EmptyPlayerName";
    } else if (race->homeworld.empty()) {
        failure = "EmptyHomeworldName";
    }
    if (failure != nullptr && report) {
        QueueDesignerMessage("ErrorMsgs", failure);
    }
    return failure == nullptr;
}

// Saves only if nothing has to be asked first. Each prompt or error that is queued ends the call
// without writing the file.
void CCustomRaceWnd::RequestSave() {
    CollectPages();
    classCivilization* race = GetCustomRace();
    CSaveRaceWnd* list = GetSaveRaceScreen();
    // The list window is created if needed, so that it can be asked below whether the name is
    // already taken.
    if (list != nullptr && list->IsCreated() == 0) {
        list->Create();
    }
    // A race of the player's own making is saved with a description: ask for one first.
    const bool noDescription =
        race->description.empty() || race->description == GameString(kDesignerTexts, "NoDescription");
    // If the prompt cannot be queued, the save goes on without a description.
    if (race->raceID == kCustomRaceId && noDescription && QueueCustomRaceDescriptionPrompt(true)) {
        return;
    }
    if (!IsValidFileName(race->displayName.c_str())) {
        QueueDesignerMessage("ErrorMsgs", "InvalidCivFileName");
        return;
    }
    // The name already belongs to a saved race, so the player is asked before that race is
    // replaced.
    if (list != nullptr && list->IsListed(race->displayName)) {
        QueueOverwriteCustomRacePrompt(race->displayName);
        return;
    }
    QueueDesignerMessage("Dialog", "RaceSaved");
    SaveCustomRace();
}

// Writes the race under its display name, replacing any file there without asking; RequestSave
// does the asking. Returns false when there is no race, no valid path, or the write fails.
bool CCustomRaceWnd::SaveCustomRace() {
    classCivilization* race = GetCustomRace();
    if (race == nullptr) {
        return false;
    }
    const std::string path = GameFolders().BuildRaceConfigPath(race->displayName);
    if (path.empty() || !IsValidFileName(race->displayName.c_str())) {
        DebugMessage("Custom race '%s' is not saved: no valid path for it.", race->displayName.c_str());
        return false;
    }
    if (race->name.empty()) {
        race->SetEmpireName(race->displayName, false);
    }
    // The folder may not exist before the first race is saved.
    os::CreateFolders(os::FolderOfPath(path));
    const std::vector<std::string> techs = StartingTechNames(*race);
    if (!WriteRaceConfigFile(path.c_str(), *race, &techs)) {
        DebugMessage("Custom race '%s' could not be written to %s.", race->displayName.c_str(), path.c_str());
        return false;
    }
    // The file is read back at once, so that later lookups by name find the race as just written
    // and not an earlier state.
    LoadUserRaceFile(path);
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    // The last race is remembered only for the player's own race, in the custom slot and outside a
    // campaign; an opponent's race must not replace it.
    if (!DesignerInCampaign() && m_playerMode && setup != nullptr && setup->humanSlot == kCustomRaceId) {
        DesignerPrefs().SetString("CustomRace", "LastRace", race->displayName);
    }
    return true;
}

void CCustomRaceWnd::DeleteCustomRace(const char* name) {
    if (name == nullptr) {
        return;
    }
    const std::string path = GameFolders().BuildRaceConfigPath(name != nullptr ? name : "");
    // The literal file: a name of "*" deletes the race called "*", never every race.
    if (!path.empty() && os::FileExists(path) && !os::DeleteFile(path)) {
        DebugMessage("Custom race file %s could not be deleted.", path.c_str());
    }
    IniSettings& prefs = DesignerPrefs();
    const std::string last = prefs.GetString("CustomRace", "LastRace", "");
    if (!last.empty() && last == name) {
        // The preference falls back to the default custom race's name, so it does not go on
        // pointing at the deleted race.
        prefs.SetString("CustomRace", "LastRace", GameString(kDesignerTexts, "CustomCivName"));
    }
}

// Puts the finished race's name and party into the game setup and stores the player's choices as
// preferences for later.
void CCustomRaceWnd::CommitPlayerRace() {
    classCivilization* race = GetCustomRace();
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    if (race == nullptr || setup == nullptr) {
        return;
    }
    // A human slot outside the major civilizations' range falls back to slot 0, so a value of -1
    // writes to the first entry and not past the array.
    const int32_t slot = setup->humanSlot >= 0 && setup->humanSlot < kMaxMajorCivs ? setup->humanSlot : 0;
    setup->slotRaceName[static_cast<size_t>(slot)] = race->displayName;
    setup->humanParty = race->politicalPartyID;
    IniSettings& prefs = DesignerPrefs();
    if (setup->campaign == nullptr && setup->humanSlot == kCustomRaceId) {
        prefs.SetString("CustomRace", "LastRace", race->displayName);
    }
    prefs.SetInt("CustomRace", "InterfaceColor", static_cast<int32_t>(race->interfaceColor));
    prefs.SetString("RaceSetup", "PlayerEmpire", race->displayName);
}

// The order matters: names are checked before anything is written, the pages are gathered before
// the file is saved, and the player's race is committed before the window hides and the next step
// starts. A campaign goes straight to making the game; otherwise the opponents page comes next.
void CCustomRaceWnd::Finish() {
    InterfaceHooks().PlaySound(kMenuClickSound);
    if (!ValidateNames(true)) {
        return;
    }
    CollectPages();
    SaveCustomRace();
    if (m_playerMode) {
        // The race page's preview of the chosen race becomes the finished race.
        if (classCivilization* selected = SelectedRaceCivilization()) {
            selected->CopyFrom(*GetCustomRace());
        }
        CommitPlayerRace();
    }
    const int32_t mode = GameFolders().GetGameMode();
    // In ranked and tournament games a nonzero result brings up a warning, but the player still
    // goes on to the next screen. The race is looked up by name, so it has to be saved beforehand.
    if ((mode == kGameModeRanked || mode == kGameModeTournament) &&
        ValidateCustomRaceByName(GetCustomRace()->name.c_str()) != 0) {
        QueueDesignerMessage("Dialog", "InvalidRaceConfig");
    }
    Hide(1);
    if (DesignerInCampaign() || mode == kGameModeCampaign) {
        // A campaign mission's race is the last choice before its game is made.
        GameFlowHooks().SetEventMusicMode(1);
        NewGameSetup* setup = GameFlowHooks().SetupRecord();
        if (classGalaxy* galaxy = GameActions::Galaxy(); galaxy != nullptr && setup != nullptr) {
            galaxy->SetSetupLevel(setup->aiLevel);
        }
        GameProcessManager().Attach(ProcessPtr(new CCreateNewGameProcess));
        return;
    }
    if (auto* opponents = dynamic_cast<COpponentWnd*>(FindCreatedScreen("COpponentWnd"))) {
        // An opponent's finished race goes into the slot the opponents page opened the designer for.
        if (!m_playerMode) {
            // The race is handed over before the page is shown, so the page opens with the new
            // opponent in place.
            opponents->TakeDesignedRace(GetCustomRace()->displayName);
        }
        opponents->Show();
    } else if (classEditFieldWin* next = FindCreatedScreen("COpponentWnd")) {
        next->Show();
    }
}

// Leaves without gathering the pages or writing a file. The working race is not restored either,
// so edits already taken into it remain.
void CCustomRaceWnd::Back() {
    Hide(1);
    // A campaign mission and a tournament opened the designer themselves: Back returns there.
    const int32_t mode = GameFolders().GetGameMode();
    if (mode == kGameModeCampaign) {
        QueueMissionScreen();
        return;
    }
    // Without a tournament screen to return to, this falls through to the ordinary screens below.
    if (mode == kGameModeTournament && GetTournamentScreen() != nullptr) {
        ShowTournamentScreen();
        return;
    }
    classEditFieldWin* next = FindCreatedScreen(m_playerMode ? "CRaceWnd" : "COpponentWnd");
    if (next != nullptr) {
        next->Show();
    }
}

// Takes one name field into the race, cut to the short text limit: 40 characters typed keep the
// first 31. OnEvent passes only the three name fields, so the last branch is the leader's name.
void CCustomRaceWnd::TakeNameField(uint32_t control) {
    classCivilization* race = GetCustomRace();
    const std::string text = Limited(GetFieldText(control));
    if (control == GetObjId("CustomRace_Home_Value")) {
        race->SetHomeworldName(text.c_str());
    } else if (control == GetObjId("CustomRace_Empire_Value")) {
        race->SetDisplayName(text);
    } else {
        race->SetLeaderName(text);
    }
    if (m_personality != nullptr) {
        // The personality page is sent a field change event, so that it can react to the new name.
        m_personality->OnEvent(this, EventCode(wevent::FieldChanged, 0), 0, 0);
    }
}

int32_t CCustomRaceWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    // The low 16 bits of the code hold the control's ID; EventKind extracts the kind of event.
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        InterfaceHooks().PlaySound(kMenuClickSound);
        // Tabs are checked first because m_clicks knows only the other buttons.
        for (int32_t tab = 0; tab < kCustomRaceTabCount; ++tab) {
            if (control == m_tabs[static_cast<size_t>(tab)]) {
                SelectTab(tab);
                return 1;
            }
        }
        m_clicks.Dispatch(control);
        return 1;
    case wevent::EnterPressed:
    // Leaving a name field counts the same as pressing Enter, so text is taken into the race
    // without confirmation. Other controls return 0, marking the event as not handled.
    case wevent::FocusLost:
        if (control == GetObjId("CustomRace_Empire_Value") || control == GetObjId("CustomRace_Leader_Value") ||
            control == GetObjId("CustomRace_Home_Value")) {
            TakeNameField(control);
            return 1;
        }
        return 0;
    case wevent::SlotClicked:
    case wevent::ImagesPaged:
        // The null test matters: if the layout had no picker, a null sender would otherwise equal
        // the null picker.
        if (sender != nullptr && sender == m_portraitPicker) {
            ApplyPortrait(SlotImage(m_portraitPicker));
        } else if (sender != nullptr && sender == m_logoPicker) {
            if (const char* logo = SlotImage(m_logoPicker)) {
                GetCustomRace()->logo = logo;
            }
        }
        return 1;
    default:
        (void)p1;
        (void)p2;
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}
