/*
 * Moves a campaign between its INI file and the CampaignData in memory, and judges both forms.
 * Reading takes texts by section and key and lets the clamped count in INFO decide how many
 * mission sections are visited. Writing loads an existing file first and sets its keys over it, so
 * the other keys survive. CampaignKindFault looks at section names and the count key, while
 * FindUnknownMissionLinks works on the memory form alone. Sections are numbered from 0 but links
 * and messages number missions from 1, so link 1 leads to [Mission0].
 */
#include "CampaignFile.h"

#include "OneLineText.h"
#include "Platform/Os/IniDocument.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include <strings.h>

namespace {
constexpr const char* kInfoSection = "INFO";

std::string MissionSection(size_t index) {
    return "Mission" + std::to_string(index);
}

// A carriage return or line feed inside a value would end its line in the INI file and turn the
// rest into a line of its own.
bool HoldsLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// A value is taken whole: cut to a fixed buffer it would lose its end at the next save.
std::string ValueOr(const os::IniDocument& ini, const std::string& section, const char* key) {
    const std::string* value = ini.FindValue(section, key);
    // A missing key and an empty value look the same to the caller.
    return value ? *value : std::string();
}

// A valid link: -1, or 1 .. count.
bool IsKnownMissionLink(const std::string& text, size_t count) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "2x" stops before the end, while "x", an empty text or a
    // value too large for int32_t sets the error.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    // With a count of 2, "-1", "1" and "2" pass while "0" and "3" do not. Testing for 1 first
    // keeps negative values out of the cast to size_t.
    return value == -1 || (value >= 1 && static_cast<size_t>(value) <= count);
}
// "Mission" and decimal digits: a mission's section, whatever the case of its letters.
bool IsMissionSection(const std::string& name) {
    constexpr std::string_view kPrefix = "Mission";
    // The size test asks for at least one digit, since all_of is true on an empty range:
    // "mission0" passes, "Mission" and "Mission1a" fail.
    return name.size() > kPrefix.size() && strncasecmp(name.c_str(), kPrefix.data(), kPrefix.size()) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Sections every scenario file holds beside its INFO.
bool IsScenarioSection(const std::string& name) {
    for (const char* section : {"TEAM", "ACTIVE", "RULES", "UNIVERSE", "TECHNOLOGY", "EVENT"}) {
        if (strcasecmp(name.c_str(), section) == 0) {
            return true;
        }
    }
    return false;
}
} // namespace

std::string CampaignKindFault(const std::string& path) {
    os::IniDocument ini;
    // A file that does not load gives no fault here, so the caller has to check for read errors
    // first. The presence of the count key is enough, whatever its value.
    if (!ini.Load(path) || ini.FindValue(kInfoSection, "Missions") != nullptr) {
        return {};
    }
    std::vector<std::string> foreign;
    bool scenario = false;
    for (const std::string& name : ini.SectionNames()) {
        // One mission section settles it, even after foreign sections were gathered.
        if (IsMissionSection(name)) {
            return {};
        }
        if (strcasecmp(name.c_str(), kInfoSection) != 0) {
            foreign.push_back(name);
            scenario = scenario || IsScenarioSection(name);
        }
    }
    if (foreign.empty()) {
        return {};
    }
    constexpr size_t kNamedSections = 3;
    std::string named;
    // With five foreign sections the first three are named, followed by "and 2 more".
    for (size_t i = 0; i < foreign.size() && i < kNamedSections; ++i) {
        named += (i == 0 ? "[" : ", [") + foreign[i] + "]";
    }
    if (foreign.size() > kNamedSections) {
        named += " and " + std::to_string(foreign.size() - kNamedSections) + " more";
    }
    return std::string(scenario ? "it is a scenario file, not a campaign" : "it is not a campaign file") +
           ": its [INFO] names no missions, and it holds " + named + ", which no campaign has.";
}

CampaignData ReadCampaignFile(const std::string& path) {
    CampaignData campaign;
    os::IniDocument ini;
    ini.Load(path);
    campaign.Title = ValueOr(ini, kInfoSection, "Title");
    campaign.Prologue = OneLineTextFromFile(ValueOr(ini, kInfoSection, "Prologue"));
    campaign.Epilogue = OneLineTextFromFile(ValueOr(ini, kInfoSection, "Epilogue"));
    campaign.Image = ValueOr(ini, kInfoSection, "Image");
    campaign.Icon = ValueOr(ini, kInfoSection, "Icon");
    const std::string countText = ValueOr(ini, kInfoSection, "Missions");
    int32_t count = 0;
    // Text that is no number, or one too large for int32_t, leaves count at 0. The clamp then
    // turns -4 into 0 and 99999999 into 1000.
    std::from_chars(countText.data(), countText.data() + countText.size(), count);
    count = std::clamp(count, 0, kMaxCampaignMissions);
    for (int32_t i = 0; i < count; ++i) {
        // A section the count promises but the file lacks still gives a mission, with four empty
        // texts, so later missions keep their numbers.
        const std::string section = MissionSection(static_cast<size_t>(i));
        campaign.Missions.push_back(CampaignMission{ValueOr(ini, section, "Scenario"), ValueOr(ini, section, "Map"),
                                                    ValueOr(ini, section, "Lose"), ValueOr(ini, section, "Win")});
    }
    return campaign;
}

bool WriteCampaignFile(const std::string& path, const CampaignData& campaign) {
    // These checks run before the file is loaded or written. Prologue and Epilogue are left out
    // because they may hold line breaks, which OneLineTextToFile turns into "|".
    for (const std::string* text : {&campaign.Title, &campaign.Image, &campaign.Icon}) {
        if (HoldsLineBreak(*text)) {
            return false;
        }
    }
    for (const CampaignMission& mission : campaign.Missions) {
        for (const std::string* text : {&mission.Scenario, &mission.Map, &mission.Lose, &mission.Win}) {
            if (HoldsLineBreak(*text)) {
                return false;
            }
        }
    }
    os::IniDocument ini;
    // The path as the resolver finds it: a file there under another letter case is updated, not
    // written over without its other keys.
    if (os::FileExists(path) && !ini.Load(path)) {
        return false;
    }
    ini.SetValue(kInfoSection, "Version", "2");
    ini.SetValue(kInfoSection, "Prologue", OneLineTextToFile(campaign.Prologue));
    ini.SetValue(kInfoSection, "Epilogue", OneLineTextToFile(campaign.Epilogue));
    ini.SetValue(kInfoSection, "Image", campaign.Image);
    ini.SetValue(kInfoSection, "Icon", campaign.Icon);
    ini.SetValue(kInfoSection, "Title", campaign.Title);
    ini.SetValue(kInfoSection, "Missions", std::to_string(campaign.Missions.size()));
    // Sections beyond the current count are not removed; the lower Missions value keeps a later
    // read from reaching them.
    for (size_t i = 0; i < campaign.Missions.size(); ++i) {
        const CampaignMission& mission = campaign.Missions[i];
        const std::string section = MissionSection(i);
        ini.SetValue(section, "Scenario", mission.Scenario);
        ini.SetValue(section, "Map", mission.Map);
        // An empty Lose or Win is skipped: a new section gets no such key, and one already in the
        // file keeps its old value. Scenario and Map are set even when empty.
        if (!mission.Lose.empty()) {
            ini.SetValue(section, "Lose", mission.Lose);
        }
        if (!mission.Win.empty()) {
            ini.SetValue(section, "Win", mission.Win);
        }
    }
    return ini.Save(path);
}

std::vector<std::string> FindUnknownMissionLinks(const CampaignData& campaign) {
    std::vector<std::string> found;
    const size_t count = campaign.Missions.size();
    for (size_t i = 0; i < count; ++i) {
        const CampaignMission& mission = campaign.Missions[i];
        if (!mission.Lose.empty() && !IsKnownMissionLink(mission.Lose, count)) {
            found.push_back("Mission " + std::to_string(i + 1) + ": Lose " + mission.Lose);
        }
        if (!mission.Win.empty() && !IsKnownMissionLink(mission.Win, count)) {
            found.push_back("Mission " + std::to_string(i + 1) + ": Win " + mission.Win);
        }
    }
    return found;
}
