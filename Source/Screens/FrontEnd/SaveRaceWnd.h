// The saved custom races: every race file of the current race folder with the race's portrait
// and the file's time; loading one into the designer, deleting one, and saving the working race.
// It reuses the saved-game screen's layouts.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSaveRaceWndEntry : public CCustomListBoxEntry {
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

class CSaveRaceWnd : public classEditFieldWin {
public:
    explicit CSaveRaceWnd(MWin* parent);
    ~CSaveRaceWnd() override;

    int32_t Create() override;
    void Show() override;
    // Lists the race folder again.
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Without a time text the file's time is shown; without a file, none.
    void AddEntry(const std::string& name, const char* timeText, const std::string& path);
    // Refreshes, then whether a race of exactly that name is listed.
    bool IsListed(const std::string& name);
    void SaveRace();
    void LoadSelected();
    void DeleteSelected();

    CSaveRaceWndEntry* GetRow(int32_t index) const;
    int32_t RowCount() const;
    CSaveRaceWndEntry* GetSelectedRow() const;
    std::string GetNameField() const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    CCustomListBox* m_list = nullptr;
    std::vector<EditFieldDef> m_rowLayout;
    std::vector<std::unique_ptr<CSaveRaceWndEntry>> m_rows;
    size_t m_rowsInUse = 0;
    bool m_created = false;
};

CSaveRaceWnd* GetSaveRaceScreen();
