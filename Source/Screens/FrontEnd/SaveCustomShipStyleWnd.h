// The save ship style list: the style files of the user's ShipStyles folder with their times; it
// names a custom style before the ship style designer writes it, asks before overwriting a listed
// one and before deleting one. It reuses the saved-game screen's layouts.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSaveCustomShipStyleEntryWnd : public CCustomListBoxEntry {
public:
    CSaveCustomShipStyleEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    void SetStyle(const std::string& name, const std::string& timeText);
    const std::string& GetName() const { return m_name; }
    const std::string& GetTimeText() const { return m_timeText; }

private:
    std::string m_name;
    std::string m_timeText;
};

class CSaveCustomShipStyleWnd : public classEditFieldWin {
public:
    explicit CSaveCustomShipStyleWnd(MWin* parent);
    ~CSaveCustomShipStyleWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetFileName(const std::string& name);
    void AddStyleEntry(const std::string& name, const char* timeText, const std::string& path);
    // Refreshes, then whether a listed style has exactly that name.
    bool IsNameInList(const std::string& name);
    void SaveNamedStyle();
    void DeleteSelected();

    CSaveCustomShipStyleEntryWnd* GetRow(int32_t index) const;
    int32_t RowCount() const;
    CSaveCustomShipStyleEntryWnd* GetSelectedRow() const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    CCustomListBox* m_list = nullptr;
    std::vector<EditFieldDef> m_rowLayout;
    std::vector<std::unique_ptr<CSaveCustomShipStyleEntryWnd>> m_rows;
    size_t m_rowsInUse = 0;
    bool m_created = false;
};

CSaveCustomShipStyleWnd* GetSaveShipStyleScreen();
