// A campaign: an ordered chain of missions (a custom map and a scenario each) where a win or a
// loss leads to another mission or ends the campaign. Read from a campaign file; the player's
// progress is kept in a progress file and in the "Campaign Data" section of every saved game.
#pragma once

#include "Foundation/CoreRefCount.h"

#include <cstdint>
#include <string>
#include <vector>

class MemBuffer;

class CCampaign : public CCoreRefCount {
public:
    CCampaign() = default;

    // Reads a campaign file; the missions are appended (Reset first to replace them).
    void LoadDefinition(const std::string& path);
    // Empties the title, texts, image and missions; mission and score 0, tamper mark cleared.
    void Reset();
    // Back to the first mission with no score; the progress file is deleted.
    void Restart();
    // The current mission's map and scenario base names; null without a current mission.
    const char* GetMissionMap() const;
    const char* GetMissionScenario() const;
    // Moves on by the mission's win or loss link (a win adds the score). Refused (false, logged)
    // without a current mission.
    bool AdvanceMission(bool won, int32_t score);
    // The end of a mission game: a won mission advances the campaign by its score and writes the
    // progress file (a lost one waits for the campaign screen's continue). Whether it is finished.
    bool HandOffMission(bool won, int32_t score);
    bool IsFinished() const { return m_currentMission == -1; }
    bool IsLastMission(bool won) const;
    // Takes the title, prologue and epilogue from another copy of the file, where it has them.
    void ReloadTexts(const std::string& path);

    // Appends the campaign image (with its length in front when asked); answers its length and
    // gives the checksum it sealed the image with.
    uint32_t Save(MemBuffer& buffer, uint32_t* checksumOut, bool lengthPrefixed) const;
    // Reads an image; false when it is cut short (the object is then left as it was).
    bool Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version);
    // The progress file "<user folder>\<title>.campaignsav"; false when it could not be written
    // whole (an older progress file is then kept).
    bool SaveProgress() const;
    bool LoadProgress(const std::string& name);
    static bool ProgressFileExists(const std::string& campaignPath);
    // The progress file of a campaign name; empty without a user folder.
    static std::string ProgressFilePath(const std::string& name);

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetDefinitionPath() const { return m_definitionPath; }
    int32_t GetCurrentMission() const { return m_currentMission; }
    int32_t GetScore() const { return m_score; }
    int32_t GetMissionCount() const { return static_cast<int32_t>(m_maps.size()); }
    int32_t GetNextOnWin(int32_t mission) const;
    int32_t GetNextOnLoss(int32_t mission) const;
    const std::string& GetPrologue() const { return m_prologue; }
    const std::string& GetEpilogue() const { return m_epilogue; }
    const std::string& GetImage() const { return m_image; }
    const std::string& GetIcon() const { return m_icon; }
    int32_t GetTamperMark() const { return m_tamperMark; }
    int32_t IsCompleted() const { return m_completed; }
    bool WasDefinitionFound() const { return m_definitionFound; }

private:
    std::string m_title;
    std::string m_definitionPath;
    int32_t m_currentMission = 0;
    int32_t m_score = 0;
    std::vector<std::string> m_maps;
    std::vector<std::string> m_scenarios;
    std::vector<int32_t> m_nextOnWin;
    std::vector<int32_t> m_nextOnLoss;
    std::string m_prologue;
    std::string m_epilogue;
    std::string m_image;
    int32_t m_tamperMark = 0;
    int32_t m_completed = 0;
    std::string m_icon;
    bool m_definitionFound = false;
};

// The INFO "Title" of a campaign file, or its base name when the key is missing or empty.
std::string ReadCampaignTitle(const std::string& path);
// The campaign file whose title matches (ignoring case) in the campaign folders; empty when none.
std::string FindCampaignFileByTitle(const std::string& title);

// The folder name a campaign's files go in below the user folder (its races, its saved games):
// its title when that is a plain file name, else its file's base name, else "Campaign". A
// title from a file never names a path.
std::string CampaignFolderName(const CCampaign& campaign);
// The same rule for a title and its campaign file's path.
std::string CampaignFolderName(const std::string& title, const std::string& definitionPath);

// The campaign's name (the campaigns' own rule), which the galaxy keeps while the campaign runs.
const char* GetCampaignNameOf(const CCampaign& campaign);
