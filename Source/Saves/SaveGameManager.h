// The one way the game stores and finds saved games on disk: saves by name through a temporary
// file that replaces the old save in one step only after a complete write, the autosave that can
// keep the previous one, campaign saves in subfolders, deleting, save times and the listing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// A save's last write time in local time.
struct SaveTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t dayOfWeek = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
};

// One save of the listing: its subfolder (empty at the top), its name, its time and its path.
struct SaveListing {
    std::string subfolder;
    std::string name;
    std::string timeText;
    SaveTime time;
    std::string path;
};

class CSaveGameManager {
public:
    // The per-user game folder; its "temp" subfolder is created.
    CSaveGameManager();
    explicit CSaveGameManager(const std::string& folder);

    // 1 saved, 0 failed (the old save is then untouched). With a second name an existing save
    // is first kept under that name.
    int32_t SaveGame(const std::string& name, const std::string& secondName = {});
    int32_t SaveGameInFolder(const std::string& subfolder, const std::string& name, const std::string& secondName = {});
    // 0 when autosaving is off, else the save's result.
    int32_t AutoSave();
    int32_t AutoSaveInFolder(const std::string& subfolder);
    // 1 loaded, 0 failed. A game in play stays in play when the file is refused: one that is not
    // whole is refused before it is read, and one refused half-way gives the game in play back.
    int32_t LoadGame(const std::string& name);
    int32_t LoadGameFromFolder(const std::string& subfolder, const std::string& name);
    // After a refused load: the key of the player's text that says why (the "SaveGame" table), and
    // whether the game in play was given back from its image (its interface is then made again).
    const std::string& LoadFailure() const { return m_loadFailure; }
    bool RestoredGameInPlay() const { return m_restoredGameInPlay; }
    // Writes the galaxy's story events as the story event file of a save; 1 written, 0 without a
    // story generator or when the file could not be written (an older file is then kept whole).
    int32_t SaveStoryEvents(const std::string& name);
    // Reads the story event file of a save into the galaxy's story generator; 0 without one.
    int32_t LoadStoryEvents(const std::string& name);
    // "<folder>\Story Logs\<name>.eventlog".
    std::string BuildStoryEventPath(const std::string& name) const;
    int32_t DeleteSave(const std::string& name);
    int32_t DeleteSaveInFolder(const std::string& subfolder, const std::string& path);
    // "<Time text>: yyyy-mm-dd hh:mm:ss:ms"; an empty text and a zero time when the file cannot
    // be examined.
    static void GetSaveTime(const std::string& path, std::string& text, SaveTime& time);
    // "<folder>\<subfolder>\<name>.sav", or "<folder>\<name>.sav" without a subfolder.
    std::string BuildSavePath(const std::string& subfolder, const std::string& name) const;
    // Every save: the top folder's first, then each subfolder's. Files that cannot be opened, or
    // of 999 bytes or less, at the top are not listed (and never deleted).
    void ScanSaveGameFolder(const std::function<void(const SaveListing&)>& callback) const;
    // Whether the campaign (by its file's base name) has saves.
    bool HasSavesInFolder(const std::string& campaignPath) const;

    const std::string& GetFolder() const { return m_folder; }

private:
    int32_t SaveAt(const std::string& subfolder, const std::string& name, const std::string& secondName);
    std::string m_folder;
    std::string m_loadFailure;
    bool m_restoredGameInPlay = false;
};

// The saves of the running campaign go in a subfolder named after it.
std::string CampaignSaveFolder(const std::string& campaignName);
