// Saved games on disk: the atomic replace of a save, the previous autosave, subfolders, deletion,
// the save time and the listing.
#include "Saves/SaveGameManager.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Foundation/MemBuffer.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"
#include "Saves/Campaign.h"
#include "Saves/DefinitionFile.h"
#include "Turn/StoryGenerator.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr const char* kSaveExtension = ".sav";
constexpr const char* kTempExtension = ".tmp";
// Smaller files at the top of the folder are no saved games (an interrupted copy, an empty file).
constexpr int64_t kSmallestSave = 1000;

// The folder's entry reaches the disk too, so that a rename survives a power cut.
void SyncFolder(const std::string& path) {
    const int descriptor = ::open(os::ResolvePath(os::FolderOfPath(path)).c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

bool Replace(const std::string& from, const std::string& to) {
    if (!os::RenameFile(from, to)) {
        DebugError("Save Game: %s could not replace %s.", from.c_str(), to.c_str());
        return false;
    }
    SyncFolder(to);
    return true;
}
// The save under `path` becomes the previous one too, while `path` keeps it: a second name for the
// same file (a copy where the disk has no links), put in place by one rename.
void KeepAsPrevious(const std::string& path, const std::string& previous) {
    const std::string staged =
        previous.substr(0, previous.size() - std::string(kSaveExtension).size()) + kTempExtension;
    os::DeleteFile(staged);
    bool stagedWhole = ::link(os::ResolvePath(path).c_str(), os::ResolvePath(staged).c_str()) == 0;
    if (!stagedWhole) {
        std::string bytes;
        stagedWhole = os::ReadWholeFile(path, bytes) && os::WriteFileAtomically(staged, bytes);
    }
    if (!stagedWhole) {
        DebugError("Save Game: %s could not be kept as %s.", path.c_str(), previous.c_str());
        os::DeleteFile(staged);
        return;
    }
    Replace(staged, previous);
    // A rename between two names of one file leaves both (a save killed just after this step).
    os::DeleteFile(staged);
}
} // namespace

CSaveGameManager::CSaveGameManager() : CSaveGameManager(GameFolders().GetUserGameFolder()) {}

CSaveGameManager::CSaveGameManager(const std::string& folder) : m_folder(folder) {
    if (!m_folder.empty()) {
        os::CreateFolders(m_folder + "\\temp");
    }
}

std::string CSaveGameManager::BuildSavePath(const std::string& subfolder, const std::string& name) const {
    // Names come from the player and from saved campaigns: each stays a name inside the folder.
    if (subfolder.empty()) {
        return m_folder + "\\" + SafeFileName(name) + kSaveExtension;
    }
    return m_folder + "\\" + SafeFileName(subfolder) + "\\" + SafeFileName(name) + kSaveExtension;
}

int32_t CSaveGameManager::SaveAt(const std::string& subfolder, const std::string& name, const std::string& secondName) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || m_folder.empty()) {
        return 0;
    }
    if (!subfolder.empty()) {
        os::CreateFolders(m_folder + "\\" + SafeFileName(subfolder));
    }
    const std::string path = BuildSavePath(subfolder, name);
    const std::string temporary = path.substr(0, path.size() - std::string(kSaveExtension).size()) + kTempExtension;
    os::DeleteFile(temporary);
    DebugMessage("Save Game: About to save");
    if (!galaxy->SaveGame(temporary.c_str())) {
        // The old save stays as it was; the incomplete temporary file goes.
        os::DeleteFile(temporary);
        return 0;
    }
    if (!secondName.empty() && os::FileExists(path)) {
        KeepAsPrevious(path, BuildSavePath(subfolder, secondName));
    }
    // The one step that changes the save of this name: it is the old game or the new one, never
    // missing, whenever the program stops.
    return Replace(temporary, path) ? 1 : 0;
}

int32_t CSaveGameManager::SaveGame(const std::string& name, const std::string& secondName) {
    return SaveAt({}, name, secondName);
}

int32_t CSaveGameManager::SaveGameInFolder(const std::string& subfolder, const std::string& name,
                                           const std::string& secondName) {
    return SaveAt(subfolder, name, secondName);
}

namespace {
bool AutosaveOn(bool& keepPrevious) {
    IniSettings& prefs = GameFolders().Preferences();
    keepPrevious = prefs.GetInt("GameOptions", "KeepPreviousAutoSave", 1) != 0;
    return prefs.GetInt("GameOptions", "AutoSave", 1) != 0;
}
} // namespace

int32_t CSaveGameManager::AutoSave() {
    bool keepPrevious = false;
    if (!AutosaveOn(keepPrevious)) {
        return 0;
    }
    DebugMessage("About to auto save.");
    const int32_t result =
        SaveGame(GameString("SaveGame", "AutoSave"), keepPrevious ? GameString("SaveGame", "PreviousAutoSave") : "");
    DebugMessage("Finished auto save.");
    return result;
}

int32_t CSaveGameManager::AutoSaveInFolder(const std::string& subfolder) {
    bool keepPrevious = false;
    if (!AutosaveOn(keepPrevious)) {
        return 0;
    }
    return SaveGameInFolder(subfolder, GameString("SaveGame", "AutoSave"),
                            keepPrevious ? GameString("SaveGame", "PreviousAutoSave") : "");
}

int32_t CSaveGameManager::LoadGame(const std::string& name) {
    return LoadGameFromFolder({}, name);
}

int32_t CSaveGameManager::LoadGameFromFolder(const std::string& subfolder, const std::string& name) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return 0;
    }
    CGameModeInfo* mode = GetGameModeInfo();
    const bool wasInGame = mode != nullptr && mode->IsInGame();
    // The game in play is kept as an image, its story aside, while the file is read: a file refused
    // half-way gives it back as it was. A file that is not whole is refused before anything is read.
    std::unique_ptr<MemBuffer> kept = wasInGame ? galaxy->TakeSaveImage() : nullptr;
    std::unique_ptr<CStoryGenerator> keptStory;
    if (kept != nullptr) {
        keptStory.reset(galaxy->storyGenerator);
        galaxy->storyGenerator = nullptr;
    }
    if (mode != nullptr) {
        mode->SetInGame(false);
    }
    const int32_t result = galaxy->LoadGame(BuildSavePath(subfolder, name).c_str());
    m_loadFailure = result != 0 ? std::string() : galaxy->loadFailure;
    m_restoredGameInPlay = false;
    if (result == 0 && kept != nullptr && !galaxy->loadKeptGame) {
        // Refused half-way: the running game comes back from its image.
        m_restoredGameInPlay = galaxy->LoadGameImage(kept->GetDataPointer(), kept->GetPosition(), false) != 0;
        DebugMessage("Load game: the game in play %s.",
                     m_restoredGameInPlay ? "was given back" : "could not be given back");
    }
    if (keptStory != nullptr && (result == 0 && (galaxy->loadKeptGame || m_restoredGameInPlay))) {
        // The game in play goes on with its own story.
        delete galaxy->storyGenerator;
        galaxy->storyGenerator = keptStory.release();
    }
    if (mode != nullptr) {
        mode->SetInGame(result != 0 || wasInGame);
    }
    // A campaign's progress follows the game loaded: its progress file is written from the game.
    if (result != 0 && galaxy->campaign != nullptr) {
        galaxy->campaign->SaveProgress();
    }
    return result;
}

std::string CSaveGameManager::BuildStoryEventPath(const std::string& name) const {
    return m_folder + "\\Story Logs\\" + SafeFileName(name) + ".eventlog";
}

int32_t CSaveGameManager::SaveStoryEvents(const std::string& name) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr) {
        return 0;
    }
    // The file is replaced in one step once written whole, so the old one is not deleted first:
    // a failed write keeps it.
    os::CreateFolders(m_folder + "\\Story Logs");
    DebugMessage("Save Game: About to save story events");
    const bool written = galaxy->storyGenerator->SaveEvents(BuildStoryEventPath(name));
    DebugMessage("Save Game: story events save finished.");
    return written ? 1 : 0;
}

int32_t CSaveGameManager::LoadStoryEvents(const std::string& name) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr) {
        return 0;
    }
    return galaxy->ReadStoryEventFile(BuildStoryEventPath(name).c_str()) ? 1 : 0;
}

int32_t CSaveGameManager::DeleteSave(const std::string& name) {
    DebugMessage("Deleting previous save game.");
    os::DeleteFile(BuildSavePath({}, name));
    return 1;
}

int32_t CSaveGameManager::DeleteSaveInFolder(const std::string& subfolder, const std::string& path) {
    os::DeleteFile(BuildSavePath(subfolder, BaseNameOf(path)));
    return 1;
}

void CSaveGameManager::GetSaveTime(const std::string& path, std::string& text, SaveTime& time) {
    time = {};
    text.clear();
    struct stat info {};
    if (::stat(os::ResolvePath(path).c_str(), &info) != 0) {
        return;
    }
    std::tm local{};
    const std::time_t when = info.st_mtim.tv_sec;
    localtime_r(&when, &local);
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.dayOfWeek = local.tm_wday;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    time.millisecond = static_cast<int32_t>(info.st_mtim.tv_nsec / 1000000);
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), ": %04d-%02d-%02d %02d:%02d:%02d:%02d", time.year, time.month, time.day,
                  time.hour, time.minute, time.second, time.millisecond);
    text = std::string(GameString("SaveGame", "Time")) + buffer;
}

void CSaveGameManager::ScanSaveGameFolder(const std::function<void(const SaveListing&)>& callback) const {
    if (m_folder.empty()) {
        return;
    }
    auto list = [&](const std::string& subfolder, const std::string& folder, bool checkSize) {
        for (const std::string& file : os::ListFolder(folder, "*.sav", os::ListKind::Files)) {
            SaveListing entry;
            entry.subfolder = subfolder;
            entry.path = folder + "\\" + file;
            entry.name = BaseNameOf(file);
            // A file that cannot be opened or is too small to be a save is passed over, never
            // deleted: it may be a save being copied in, or the player's only copy of a game.
            if (checkSize && os::FileSize(entry.path) < kSmallestSave) {
                DebugMessage("Save Game: %s is not listed (unreadable or too small).", entry.path.c_str());
                continue;
            }
            GetSaveTime(entry.path, entry.timeText, entry.time);
            callback(entry);
        }
    };
    list({}, m_folder, true);
    for (const std::string& subfolder : os::ListFolder(m_folder, "*", os::ListKind::Folders)) {
        if (subfolder.find('.') == std::string::npos && subfolder != "temp") {
            list(subfolder, m_folder + "\\" + subfolder, false);
        }
    }
}

bool CSaveGameManager::HasSavesInFolder(const std::string& campaignPath) const {
    const std::string folder = m_folder + "\\" + SafeFileName(BaseNameOf(campaignPath));
    return !os::ListFolder(folder, "*.sav", os::ListKind::Files).empty();
}

std::string CampaignSaveFolder(const std::string& campaignName) {
    return SafeFileName(campaignName);
}
