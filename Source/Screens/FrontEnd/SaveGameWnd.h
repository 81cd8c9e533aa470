// The save and load screen: the player's saved games of the user folder and of every campaign
// folder, newest first; saving the running game under a name, loading and deleting. Saving and
// loading are the game-flow processes' work; the save-file manager lists, names and deletes.
#pragma once

#include "Saves/SaveGameManager.h"
#include "Screens/FrontEnd/FileListWnd.h"
#include "Window/CustomListBox.h"

#include <cstdint>
#include <string>
#include <vector>

// One row of the list: a save's name, its folder (empty for the user folder) and its time.
class CSaveGameWndEntry : public CFileListRow {
public:
    CSaveGameWndEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    void SetSave(const std::string& name, const std::string& folder, const std::string& timeText);
    // Null for an empty text.
    const char* GetName() const { return m_name.empty() ? nullptr : m_name.c_str(); }
    const char* GetFolder() const { return m_folder.empty() ? nullptr : m_folder.c_str(); }
    void SetKey(const std::string& key) { m_key = key; }
    const std::string& GetKey() const { return m_key; }
    SaveTime time;

private:
    std::string m_name;
    std::string m_folder;
    std::string m_timeText;
    std::string m_key;
};

// Year, month, day, hour, minute and second in that order: the first difference (a minus b); a
// missing row sorts after a present one.
int32_t CompareSaveTimes(const CSaveGameWndEntry* a, const CSaveGameWndEntry* b);
// Orders a list of save rows newest first.
void SortSavesNewestFirst(CCustomListBox& list);

class CSaveGameWnd : public CFileListWnd<CSaveGameWndEntry> {
public:
    explicit CSaveGameWnd(MWin* parent);
    ~CSaveGameWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;

    void SetSaveMode();
    void SetLoadOnlyMode();
    // 1 when listed already, 0 when the file does not exist, else the list's append answer.
    int32_t AddSaveRow(const std::string& folder, const std::string& name, const SaveTime* time, const char* timeText);
    bool HasSaveRow(const std::string& folder, const std::string& name) const;
    void CopySelectedName();
    void SaveUnderName();
    void LoadSelected();
    void DeleteSelected();

    void SetNameField(const std::string& text);

private:
    void SaveClicked() override { SaveUnderName(); }
    void LoadClicked() override { LoadSelected(); }
    void DeleteClicked() override { DeleteSelected(); }
    void RowChosen() override { CopySelectedName(); }
    bool RowOpened() override {
        LoadSelected();
        return true;
    }
    void ShowNothingSelected();
    CSaveGameManager& Saves();
};

// The folder a running campaign's saves go in: its name when that is a valid file name, else its
// file's base name; empty outside a campaign.
std::string RunningCampaignSaveFolder();
