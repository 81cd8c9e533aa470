// The saved custom races: every race file of the current race folder with the race's portrait
// and the file's time; loading one into the designer, deleting one, and saving the working race.
// It reuses the saved-game screen's layouts.
#pragma once

#include "Screens/FrontEnd/FileListWnd.h"
#include "Window/CustomListBox.h"

#include <cstdint>
#include <string>
#include <vector>

class CSaveRaceWndEntry : public CFileListRow {
public:
    CSaveRaceWndEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    void SetRace(const std::string& name, const std::string& timeText, const std::string& portrait);
    const std::string& GetName() const { return m_name; }
    const std::string& GetTimeText() const { return m_timeText; }
    const std::string& GetPortrait() const { return m_portrait; }

private:
    std::string m_name;
    std::string m_timeText;
    std::string m_portrait;
};

class CSaveRaceWnd : public CFileListWnd<CSaveRaceWndEntry> {
public:
    explicit CSaveRaceWnd(MWin* parent);
    ~CSaveRaceWnd() override;

    int32_t Create() override;
    void Show() override;
    // Lists the race folder again.
    void Refresh() override;

    // Without a time text the file's time is shown; without a file, none.
    void AddEntry(const std::string& name, const char* timeText, const std::string& path);
    // Refreshes, then whether a race of exactly that name is listed.
    bool IsListed(const std::string& name);
    void SaveRace();
    void LoadSelected();
    void DeleteSelected();

private:
    void SaveClicked() override { SaveRace(); }
    void LoadClicked() override { LoadSelected(); }
    void DeleteClicked() override { DeleteSelected(); }
    void RowChosen() override;
};

CSaveRaceWnd* GetSaveRaceScreen();
