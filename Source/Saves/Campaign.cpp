// Campaigns: the campaign file, mission chaining, the campaign image shared by the progress file
// and the saved game, and the progress file.
#include "Saves/Campaign.h"

#include "Core/FileVersions.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/Helpers.h"
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"
#include "Saves/DefinitionFile.h"
#include "Saves/SaveGameFormat.h"

#include <cctype>

namespace {
// Images before this version carry no definition path.
constexpr int32_t kVersionDefinitionPath = 48;
constexpr const char* kProgressExtension = ".campaignsav";
constexpr int32_t kMaxMissions = 1000;

// 1-based mission numbers of the file; 0 and negative values stand as they are.
int32_t MissionLink(int32_t value) {
    // A file value of 3 becomes index 2, while 1 and 0 both lead to index 0. The usual -1 passes
    // through unchanged and means that the campaign ends there.
    return value > 0 ? value - 1 : value;
}

// A path with a drive letter, or one from the root of this system's folders, stands as given.
bool IsFullPath(const std::string& path) {
    // The cast matters because isalpha is undefined for negative char values, which letters
    // outside ASCII can have. A leading backslash alone does not make a path full.
    return (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') ||
           (!path.empty() && path[0] == '/');
}
} // namespace

// Completes the path, reads the INFO section and then adds one element per mission to four
// parallel lists. It appends to those lists, so an object that already holds missions needs Reset
// first.
void CCampaign::LoadDefinition(const std::string& path) {
    m_definitionFound = os::FileExists(path);
    const bool hasFolder = path.find_first_of("\\/") != std::string::npos;
    const std::string base = BaseNameOf(path);
    // The dot is looked for only after the last separator, so one in a folder name does not pass
    // for an extension. For "My.Maps/One" the name starts at 8, no dot follows and the extension
    // is added.
    const size_t nameStart = hasFolder ? path.find_last_of("\\/") + 1 : 0;
    const bool hasExtension = path.find('.', nameStart) != std::string::npos;
    if (IsFullPath(path)) {
        m_definitionPath = path;
    } else {
        // A bare name such as "One" is placed in the language folder's "Campaigns/", while
        // "Sub/One" is taken from the current folder as it stands. Both get the extension if they
        // lack one; a full path never does.
        m_definitionPath = os::CurrentFolder() + "\\";
        if (!hasFolder) {
            m_definitionPath += GameFolders().GetDefaultLanguageDataFolder() + "Campaigns/";
        }
        m_definitionPath += path;
        if (!hasExtension) {
            m_definitionPath += ".xr2campaign";
        }
    }

    DefinitionFile file;
    file.Load(m_definitionPath);
    m_title = file.GetText("INFO", "Title");
    // The result of Load is not looked at: without a title the file's base name serves, and a
    // missing mission count reads as 0.
    if (m_title.empty()) {
        m_title = base;
    }
    m_prologue = ReplacePipesWithNewlines(file.GetText("INFO", "Prologue"));
    m_epilogue = ReplacePipesWithNewlines(file.GetText("INFO", "Epilogue"));
    m_icon = file.GetText("INFO", "Icon");
    // The default picture depends on the title, so m_title must be settled before this line.
    m_image = file.GetText("INFO", "Image",
                           m_title == "Vorn Oriel" ? "Gfx\\Loading\\Escape.png" : "Gfx\\Loading\\Campaign_01.png");
    int32_t missions = file.GetInt("INFO", "Missions", 0);
    // A count no editor writes is cut, so that a damaged file cannot make the lists endless.
    if (missions > kMaxMissions) {
        DebugError("Campaign %s: %d missions are more than a campaign holds; %d are read.", m_definitionPath.c_str(),
                   missions, kMaxMissions);
        missions = kMaxMissions;
    }
    for (int32_t i = 0; i < missions; ++i) {
        // Sections are numbered from 0, "Mission0" being the first, while the Win and Lose values
        // inside them count from 1. Only the links therefore go through MissionLink.
        const std::string section = "Mission" + std::to_string(i);
        const std::string map = BaseNameOf(file.GetText(section, "Map"));
        const std::string scenario = BaseNameOf(file.GetText(section, "Scenario"));
        if (map.empty()) {
            DebugMessage("Error loading map name from mission %d from %s", i, m_definitionPath.c_str());
        }
        if (scenario.empty()) {
            DebugMessage("Error loading scenario name from mission %d from %s", i, m_definitionPath.c_str());
        }
        // A mission with a missing name is logged but still added. Skipping it would shift the
        // later missions, and the links, which are positions in these lists, would then lead to
        // the wrong ones.
        m_maps.push_back(map);
        m_scenarios.push_back(scenario);
        m_nextOnWin.push_back(MissionLink(file.GetInt(section, "Win", -1)));
        m_nextOnLoss.push_back(MissionLink(file.GetInt(section, "Lose", -1)));
    }
}

void CCampaign::Reset() {
    m_title.clear();
    m_prologue.clear();
    m_epilogue.clear();
    m_image.clear();
    m_currentMission = 0;
    m_score = 0;
    m_tamperMark = 0;
    m_definitionFound = false;
    m_maps.clear();
    m_scenarios.clear();
    m_nextOnWin.clear();
    m_nextOnLoss.clear();
}

// The progress file has to go as well, or a later LoadProgress would bring back the old mission
// and score.
void CCampaign::Restart() {
    m_currentMission = 0;
    m_score = 0;
    const std::string path = ProgressFilePath(m_title);
    if (!path.empty()) {
        os::DeleteFile(path);
    }
}

// Null means that there is no current mission, as after the campaign's end, when the index is -1.
// The pointer refers to the string in the list and lasts only while that list is unchanged.
const char* CCampaign::GetMissionMap() const {
    if (m_currentMission < 0 || m_currentMission >= GetMissionCount()) {
        return nullptr;
    }
    return m_maps[static_cast<size_t>(m_currentMission)].c_str();
}

const char* CCampaign::GetMissionScenario() const {
    if (m_currentMission < 0 || m_currentMission >= GetMissionCount()) {
        return nullptr;
    }
    return m_scenarios[static_cast<size_t>(m_currentMission)].c_str();
}

// An index out of range gives -1, the same answer as a link that ends the campaign.
int32_t CCampaign::GetNextOnWin(int32_t mission) const {
    return mission >= 0 && mission < GetMissionCount() ? m_nextOnWin[static_cast<size_t>(mission)] : -1;
}

int32_t CCampaign::GetNextOnLoss(int32_t mission) const {
    return mission >= 0 && mission < GetMissionCount() ? m_nextOnLoss[static_cast<size_t>(mission)] : -1;
}

// Follows the win or loss link of the current mission; only a win adds score or touches
// m_completed. At a last mission whose win link is -1, a win with 50 points adds 50, sets
// m_completed to 1 and moves the index to -1. The next call then finds no current mission and
// returns false.
bool CCampaign::AdvanceMission(bool won, int32_t score) {
    if (m_currentMission < 0 || m_currentMission >= GetMissionCount()) {
        DebugError("Campaign %s: no current mission to advance from.", m_title.c_str());
        return false;
    }
    int32_t next = won ? GetNextOnWin(m_currentMission) : GetNextOnLoss(m_currentMission);
    // A link to a mission the campaign does not have ends it, as the end of the list does.
    if (next < -1 || next >= GetMissionCount()) {
        DebugError("Campaign %s: mission %d links to mission %d, which does not exist; the campaign ends.",
                   m_title.c_str(), m_currentMission, next);
        next = -1;
    }
    // This comes after a bad link has been turned into -1, so a win through such a link also
    // counts as completing the campaign.
    if (won) {
        m_score += score;
        m_completed = next == -1 ? 1 : 0;
    }
    m_currentMission = next;
    return true;
}

bool CCampaign::IsLastMission(bool won) const {
    if (IsFinished()) {
        return true;
    }
    return (won ? GetNextOnWin(m_currentMission) : GetNextOnLoss(m_currentMission)) == -1;
}

// Replaces only the texts whose keys the file has, so a partial translation leaves the others as
// they were. A file that cannot be loaded changes nothing, and missions and progress are not
// touched at all.
void CCampaign::ReloadTexts(const std::string& path) {
    DefinitionFile file;
    if (!file.Load(path)) {
        return;
    }
    if (file.HasKey("INFO", "Title")) {
        m_title = file.GetText("INFO", "Title");
    }
    if (file.HasKey("INFO", "Prologue")) {
        m_prologue = ReplacePipesWithNewlines(file.GetText("INFO", "Prologue"));
    }
    if (file.HasKey("INFO", "Epilogue")) {
        m_epilogue = ReplacePipesWithNewlines(file.GetText("INFO", "Epilogue"));
    }
}

// The order of the fields is the format: Load reads them in the same order, so a change here needs
// the same change there. The checksum covers everything from the version to the epilogue; the
// tamper mark, image, completion mark and icon follow it and are not covered.
uint32_t CCampaign::Save(MemBuffer& buffer, uint32_t* checksumOut, bool lengthPrefixed) const {
    ImageWriter out(buffer);
    const uint32_t start = lengthPrefixed ? out.BeginBlock() : buffer.GetPosition();
    // Taken after the optional length prefix, so that the checksum is the same with and without
    // it.
    const uint32_t imageStart = buffer.GetPosition();
    out.Int(GetSaveVersion());
    out.Text(m_title);
    out.Text(m_definitionPath);
    out.Int(m_currentMission);
    out.Int(m_score);
    out.Int(GetMissionCount());
    for (size_t i = 0; i < m_maps.size(); ++i) {
        out.Text(m_maps[i]);
        out.Text(m_scenarios[i]);
        out.Int(m_nextOnWin[i]);
        out.Int(m_nextOnLoss[i]);
    }
    out.Text(m_prologue);
    out.Text(m_epilogue);
    const uint32_t checksum =
        savegame::ChecksumOf(buffer.GetDataPointer() + imageStart, buffer.GetPosition() - imageStart);
    out.UInt(checksum);
    out.Int(m_tamperMark);
    out.Text(m_image);
    out.Int(m_completed);
    out.Text(m_icon);
    if (checksumOut != nullptr) {
        *checksumOut = checksum;
    }
    return lengthPrefixed ? out.EndBlock(start) : buffer.GetPosition() - start;
}

// Fills a separate object and moves it over only when every field has been read, so a damaged
// image leaves this campaign as it was. The last parameter is unused, because the image carries
// its own version.
bool CCampaign::Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t) {
    ImageReader in(data, size);
    CCampaign read;
    int32_t version = 0;
    uint32_t missions = 0;
    bool ok = in.Int(version) && in.Text(read.m_title);
    // Older images name no definition file: it is looked up by the title.
    if (ok && version >= kVersionDefinitionPath) {
        ok = in.Text(read.m_definitionPath);
    } else if (ok) {
        read.m_definitionPath = FindCampaignFileByTitle(read.m_title);
    }
    // A mission record takes at least two text counts and two links.
    ok = ok && in.Int(read.m_currentMission) && in.Int(read.m_score) && in.ReadCount(missions, 16);
    // The links are stored zero-based already. Passing them through MissionLink again would turn a
    // link to index 2 into one to index 1.
    for (uint32_t i = 0; ok && i < missions; ++i) {
        std::string map;
        std::string scenario;
        int32_t win = -1;
        int32_t loss = -1;
        ok = in.Text(map) && in.Text(scenario) && in.Int(win) && in.Int(loss);
        read.m_maps.push_back(map);
        read.m_scenarios.push_back(scenario);
        read.m_nextOnWin.push_back(win);
        read.m_nextOnLoss.push_back(loss);
    }
    ok = ok && in.Text(read.m_prologue) && in.Text(read.m_epilogue);
    // Must be worked out before the stored checksum is read, while the position is still at the
    // end of the epilogue. It counts from data, so data has to begin at the version, after any
    // length prefix.
    const uint32_t computed = ok ? savegame::ChecksumOf(data, in.Position()) : 0;
    uint32_t stored = 0;
    ok = ok && in.UInt(stored) && in.Int(read.m_tamperMark) && in.Text(read.m_image) && in.Int(read.m_completed) &&
         in.Text(read.m_icon);
    // Set on failure too, with the position the reader had reached.
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    if (!ok) {
        DebugError("Campaign image: cut short or damaged; not read.");
        return false;
    }
    // A wrong checksum does not refuse the image; it only sets the mark. Save writes the mark out
    // again, so it survives later saves, whose own checksums match.
    if (computed != stored) {
        read.m_tamperMark = 1;
    }
    read.m_definitionFound = m_definitionFound;
    m_title = std::move(read.m_title);
    m_definitionPath = std::move(read.m_definitionPath);
    m_currentMission = read.m_currentMission;
    m_score = read.m_score;
    m_maps = std::move(read.m_maps);
    m_scenarios = std::move(read.m_scenarios);
    m_nextOnWin = std::move(read.m_nextOnWin);
    m_nextOnLoss = std::move(read.m_nextOnLoss);
    m_prologue = std::move(read.m_prologue);
    m_epilogue = std::move(read.m_epilogue);
    m_tamperMark = read.m_tamperMark;
    m_image = std::move(read.m_image);
    m_completed = read.m_completed;
    m_icon = std::move(read.m_icon);
    return true;
}

// Empty when there is no user folder, which the callers test before they touch a file.
std::string CCampaign::ProgressFilePath(const std::string& name) {
    const std::string folder = GameFolders().GetUserGameFolder();
    if (folder.empty()) {
        return {};
    }
    // The name comes from a campaign file: it names a file inside the user folder, nothing else.
    return folder + "\\" + SafeFileName(name) + kProgressExtension;
}

// A win moves on first and saves afterwards, so the file already names the next mission. A loss
// neither advances nor saves, which leaves the same mission current to be played again.
bool CCampaign::HandOffMission(bool won, int32_t score) {
    if (won) {
        AdvanceMission(true, score);
        SaveProgress();
    }
    return IsFinished();
}

bool CCampaign::SaveProgress() const {
    const std::string path = ProgressFilePath(m_title);
    if (path.empty()) {
        DebugError("Campaign %s: no user folder to keep its progress in.", m_title.c_str());
        return false;
    }
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    // Written without a length prefix, because LoadProgress hands the file to Load from its first
    // byte.
    Save(buffer, nullptr, false);
    const bool written = os::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(buffer.GetDataPointer()), buffer.GetPosition()));
    if (!written) {
        DebugError("Campaign %s: the progress file %s could not be written.", m_title.c_str(), path.c_str());
    }
    return written;
}

// A missing, empty or damaged file gives false, and the campaign keeps its present state because
// Load changes it only on success.
bool CCampaign::LoadProgress(const std::string& name) {
    const std::string path = ProgressFilePath(name);
    std::string bytes;
    if (path.empty() || !os::ReadWholeFile(path, bytes) || bytes.empty()) {
        return false;
    }
    uint32_t consumed = 0;
    return Load(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &consumed, 0);
}

bool CCampaign::ProgressFileExists(const std::string& campaignPath) {
    const std::string path = ProgressFilePath(BaseNameOf(campaignPath));
    return !path.empty() && os::FileExists(path);
}

// Uses the same fallback as LoadDefinition, the file's base name for an empty title, so a title
// found here matches the one the loaded campaign gets.
std::string ReadCampaignTitle(const std::string& path) {
    DefinitionFile file;
    file.Load(path);
    std::string title = file.GetText("INFO", "Title");
    return title.empty() ? BaseNameOf(path) : title;
}

// Opens the campaign files one after another until a title matches in any letter case. The order
// of the masks decides between equal titles: the base game comes before the expansion, and the
// folder relative to the current one is last.
std::string FindCampaignFileByTitle(const std::string& title) {
    if (title.empty()) {
        return {};
    }
    IGameFolders& folders = GameFolders();
    const std::string language = folders.GetDefaultLanguageDataFolder();
    const std::string masks[] = {
        folders.GetBaseGamePath() + "/" + language + "Campaigns/*.xr2Campaign",
        folders.GetFirstExpansionPath() + "/" + language + "Campaigns/*.xr2Campaign",
        language + "Campaigns/*.xr2Campaign",
    };
    for (const std::string& mask : masks) {
        for (const std::string& name : os::FindFiles(mask)) {
            // The search gives names to be joined to a folder, so the folder of the mask is put in
            // front again.
            const std::string path = os::FolderOfPath(mask) + "/" + name;
            if (os::EqualNoCase(ReadCampaignTitle(path), title)) {
                return path;
            }
        }
    }
    return {};
}

const char* GetCampaignNameOf(const CCampaign& campaign) {
    return campaign.GetTitle().c_str();
}

std::string CampaignFolderName(const CCampaign& campaign) {
    return CampaignFolderName(campaign.GetTitle(), campaign.GetDefinitionPath());
}

// Tries the title, then the definition file's name without folder and extension, and at last the
// fixed "Campaign", so the result is never empty. If the title cannot be a file name,
// "Campaigns/One.xr2campaign" gives "One".
std::string CampaignFolderName(const std::string& title, const std::string& definitionPath) {
    if (!title.empty() && IsValidFileName(title.c_str())) {
        return title;
    }
    const size_t slash = definitionPath.find_last_of("/\\");
    std::string base = slash == std::string::npos ? definitionPath : definitionPath.substr(slash + 1);
    // Only the last extension is cut: "One.v2.xr2campaign" gives "One.v2".
    const size_t dot = base.find_last_of('.');
    base = dot == std::string::npos ? base : base.substr(0, dot);
    return !base.empty() && IsValidFileName(base.c_str()) ? base : std::string("Campaign");
}
