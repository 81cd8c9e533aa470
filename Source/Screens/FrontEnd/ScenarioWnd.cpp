// The scenario chooser: its list, the chosen scenario's description and victory rules.
#include "Screens/FrontEnd/ScenarioWnd.h"

#include "Battles/GameFlowHooks.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/Paths.h"
#include "Screens/FrontEnd/FrontEndRequests.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/ComboBoxWin.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <strings.h>
#include <vector>

namespace {
// Lets the player pick a scenario file or the normal game, and writes the victory rules of that
// choice into the new-game record. Refresh collects the scenario files by base name and fills the
// combo box. Choosing an entry goes through OnScenarioChosen, which sets the record's switches
// from the scenario file or from the preferences. UpdateVictoryConditions then builds the rule
// text from the record, so it has to run after the switches are written. The current choice is
// kept as a name in m_name, and FindFile turns it into a path; no path means the normal game.
const char* const kChooserTexts = "ScenarioWnd";
constexpr size_t kChooserDescriptionChars = 1000;
// The scenario file's victory keys and the preferences' in the record's order (cultural, research,
// alliance, computer research, ascension).
const char* const kChooserRuleKeys[] = {"CulturalVictory", "ResearchVictory", "AllianceVictory", "AITech",
                                        "AscensionVictory"};
// Both key lists are indexed like the record's victorySwitches, so an entry must keep its place in
// each: index 1 is "ResearchVictory" in a scenario file but "TechVictory" in the preferences.
const char* const kChooserPrefKeys[] = {"CulturalVictory", "TechVictory", "AlliedVictory", "AITechVictory",
                                        "AscensionVictory"};

// Strips the folder, with either kind of slash, and the last extension:
// "Data\Scenarios\Big.War.XR2Scenario" becomes "Big.War". A name without a dot is kept whole.
std::string ChooserBaseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A file without a description gets the normal game's text. Scenario files write line breaks as a
// bar; each bar is swapped for one newline, so the text stays within the limit it was cut to.
std::string ChooserDescription(const std::string& path) {
    IniSettings file(path);
    std::string text = file.GetString("INFO", "Description", GameString(kChooserTexts, "NormalScenario"));
    text.resize(std::min(text.size(), kChooserDescriptionChars));
    std::replace(text.begin(), text.end(), '|', '\n');
    return text;
}
} // namespace

CScenarioWnd::CScenarioWnd(MWin* parent) : classEditFieldWin(parent) {
    Hide(1);
    SetName("ScenarioWnd");
}

int32_t CScenarioWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\SCENARIOWND.dxpack", "Scenario_Back", {.tooltips = 1, .fit = BackFit::AtBack});
    SetFieldText(GetObjId("Scenario_Title"), GameString(kChooserTexts, "Scenario"));
    SetFieldText(GetObjId("Scenario_Accept_Button"), GameString(kChooserTexts, "AcceptBtn"));
    SetFieldFormattedText(GetObjId("Scenaro_Details_FormattedText"), GameString(kChooserTexts, "NormalScenario"));
    // Stays null when the layout has no combo box under that name, which is why the users of
    // m_combo test it.
    m_combo = dynamic_cast<ComboBoxWin*>(GetField(GetObjId("Scenario_Combo_Container")));
    SetTint(GetInterfaceColor());
    EnableTickEvents();
    return classEditFieldWin::Create();
}

void CScenarioWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

void CScenarioWnd::SetScenarioName(const std::string& name) {
    // Only remembers the name; the combo box and the description follow at the next Refresh.
    m_name = name;
}

void CScenarioWnd::AddFile(const std::string& baseName, const std::string& path) {
    // A later file of the same base name replaces the earlier path. Refresh searches the mod
    // folder last, so a mod's scenario takes the place of a base game one with the same name.
    m_files[baseName] = path;
}

std::string CScenarioWnd::FindFile(const std::string& name) const {
    for (const auto& [base, path] : m_files) {
        // Letter case is ignored, so a name remembered in another spelling still finds its file.
        // An empty answer is how callers recognise the normal game.
        if (strcasecmp(base.c_str(), name.c_str()) == 0) {
            return path;
        }
    }
    return {};
}

void CScenarioWnd::Refresh() {
    SetFieldFormattedText(GetObjId("Scenaro_MoreDetails_FText"), m_victoryText.c_str());
    IGameFolders& folders = GameFolders();
    const std::string language = folders.GetLanguageDataFolder();
    std::vector<std::string> masks = {folders.GetBaseGamePath() + "/" + language + "/Scenarios/*.XR2Scenario",
                                      language + "Scenarios/*.XR2Scenario"};
    // Without a mod the folder is empty, and the mask would point at a path from the root.
    if (!folders.GetModFolder().empty()) {
        masks.push_back(folders.GetModFolder() + "\\Data\\Scenarios\\*.xr2scenario");
    }
    // Files found earlier stay in m_files, as it is not emptied here; a repeated Refresh just
    // writes the same entries again.
    for (const std::string& mask : masks) {
        for (const std::string& path : os::FindFiles(mask)) {
            AddFile(ChooserBaseName(path), path);
        }
    }
    if (m_combo != nullptr) {
        m_combo->Clear();
        std::vector<std::string> names;
        for (const auto& [base, path] : m_files) {
            names.push_back(base);
        }
        // Sorted without regard to case, so that "alpha" comes before "Beta".
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
        int32_t value = 0;
        // The normal game comes first with value 0, ahead of the sorted names; the scenarios count
        // on from 1.
        m_combo->AddItem(GameString("GalaxyWnd", "Normal"), value++, listplace::Last);
        for (const std::string& name : names) {
            m_combo->AddItem(name.c_str(), value++, listplace::Last);
        }
        m_combo->SelectText(m_name.c_str(), 0);
    }
    const std::string path = FindFile(m_name);
    if (!path.empty()) {
        SetFieldFormattedText(GetObjId("Scenaro_Details_FormattedText"), ChooserDescription(path).c_str());
    } else {
        SetFieldFormattedText(GetObjId("Scenaro_Details_FormattedText"), GameString(kChooserTexts, "NormalScenario"));
        // A name with no file behind it is dropped for the normal game's, so a scenario that has
        // since been removed does not stay chosen. The record's switches are not touched here;
        // only OnScenarioChosen writes them.
        m_name = GameString(kChooserTexts, "Normal");
    }
    UpdateVictoryConditions();
}

// Describes the switches as they stand in the record, whoever set them. It writes the text into
// the field and keeps it in m_victoryText, from which Refresh shows it again, then has the galaxy
// page update its checks.
void CScenarioWnd::UpdateVictoryConditions() {
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    // Research, cultural, alliance and ascension, in that order.
    const struct {
        // The place in victorySwitches, which differs from the order of display: research is shown
        // first but sits at index 1. Index 3, the computer players' research, has no line of its
        // own.
        size_t index;
        const char* key;
    } parts[] = {{1, "ResearchVictoryDescription"},
                 {0, "CulturalVictoryDescription"},
                 {2, "AllianceVictoryDescription"},
                 {4, "AscensionVictoryDescription"}};
    std::string text = GameString("GalaxyWnd", "VictoryConditionDescriptionHeader");
    bool any = false;
    for (const auto& p : parts) {
        if (setup != nullptr && setup->victorySwitches[p.index] != 0) {
            text += GameString("GalaxyWnd", p.key);
            any = true;
        }
    }
    // With no described switch set, or no record at all, the header is dropped and the text says
    // that only military victory is left.
    if (!any) {
        text = GameString("GalaxyWnd", "MilitaryVictoryDescription");
    }
    std::replace(text.begin(), text.end(), '|', '\n');
    m_victoryText = text;
    SetFieldFormattedText(GetObjId("Scenaro_MoreDetails_FText"), text.c_str());
    ShowGalaxyPageVictoryChecks();
}

void CScenarioWnd::OnScenarioChosen() {
    const char* text = m_combo != nullptr ? m_combo->GetSelectedText() : nullptr;
    // An empty selection keeps the name chosen before.
    if (text != nullptr && *text != '\0') {
        m_name = text;
    }
    // The galaxy page hears of the choice before the switches change; its victory checks follow at
    // the end, through UpdateVictoryConditions.
    SelectGalaxyPageScenario(m_name);
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    const std::string path = FindFile(m_name);
    if (!path.empty()) {
        // The chooser reads a missing rule as "not allowed".
        IniSettings file(path);
        // Without a record the switches are skipped, but the description below is still shown.
        for (size_t i = 0; i < std::size(kChooserRuleKeys) && setup != nullptr; ++i) {
            setup->victorySwitches[i] = file.GetInt("RULES", kChooserRuleKeys[i], 0);
        }
        SetFieldFormattedText(GetObjId("Scenaro_Details_FormattedText"), ChooserDescription(path).c_str());
    } else {
        for (size_t i = 0; i < std::size(kChooserPrefKeys) && setup != nullptr; ++i) {
            // For the normal game a missing preference counts as allowed, the opposite of a
            // scenario file's missing rule.
            setup->victorySwitches[i] = GameFolders().Preferences().GetInt("GalaxySetup", kChooserPrefKeys[i], 1);
        }
        SetFieldFormattedText(GetObjId("Scenaro_Details_FormattedText"), GameString(kChooserTexts, "NormalScenario"));
        m_name = GameString(kChooserTexts, "Normal");
    }
    // Last, because it reads the switches written above.
    UpdateVictoryConditions();
}

int32_t CScenarioWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        if (control == GetObjId("Scenario_Accept_Button")) {
            // Accept only closes the window, since the choice took effect when the combo entry was
            // picked.
            Hide(1);
        }
        return 1;
    case wevent::ComboChosen:
        OnScenarioChosen();
        return 1;
    // Create turns tick events on, and they end here without any work.
    case wevent::TimerTick:
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}
