// The high scores: the default scores shipped with the game, the player's own games and ranked
// online games, read from game reports, highest score first; a row shows its game's details.
#pragma once

#include "Saves/HighScoreType.h"
#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPropertyBucket;

class CHighScoresEntry : public CCustomListBoxEntry {
public:
    explicit CHighScoresEntry(CCustomListBox* list);
    void SetRecord(CHighScoreType* record);
    void SetRank(uint32_t rank);
    CHighScoreType* GetRecord() const { return m_record; }
    int32_t GetScore() const { return m_record != nullptr ? m_record->score : 0; }

private:
    CHighScoreType* m_record = nullptr;
};

class CHighScoresWnd : public classEditFieldWin {
public:
    static constexpr const char* kDefaultRaceLogo = "gfx/race/RaceLogo_default.png";

    explicit CHighScoresWnd(MWin* parent);
    ~CHighScoresWnd() override;

    int32_t Create() override;
    void Show() override;
    int32_t Hide(int32_t alsoParent) override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // A record of the high-score file reader.
    void AddHighScore(const CPropertyBucket& bucket);
    void ReloadHighScores();
    void ShowDetails(CHighScoresEntry* row);
    void RenumberRanks();
    // The listed rows, top first.
    std::vector<CHighScoresEntry*> Rows() const;
    // The default scores' folder below an install folder.
    static std::string DefaultScoresFolder(const std::string& baseGamePath);

private:
    void FreeRecords();

    bool m_created = false;
    CCustomListBox* m_list = nullptr;
    std::vector<std::unique_ptr<CHighScoreType>> m_records;
    size_t m_maximumRows = SIZE_MAX;
};

CHighScoresWnd* GetHighScoresScreen();
