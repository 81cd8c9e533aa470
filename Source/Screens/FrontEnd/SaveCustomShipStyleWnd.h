// The save ship style list: the style files of the user's ShipStyles folder with their times; it
// names a custom style before the ship style designer writes it, asks before overwriting a listed
// one and before deleting one. It reuses the saved-game screen's layouts.
#pragma once

#include "Screens/FrontEnd/FileListWnd.h"
#include "Window/CustomListBox.h"

#include <cstdint>
#include <string>
#include <vector>

class CSaveCustomShipStyleEntryWnd : public CFileListRow {
public:
    CSaveCustomShipStyleEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    void SetStyle(const std::string& name, const std::string& timeText);
    const std::string& GetName() const { return m_name; }
    const std::string& GetTimeText() const { return m_timeText; }

private:
    std::string m_name;
    std::string m_timeText;
};

class CSaveCustomShipStyleWnd : public CFileListWnd<CSaveCustomShipStyleEntryWnd> {
public:
    explicit CSaveCustomShipStyleWnd(MWin* parent);
    ~CSaveCustomShipStyleWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;

    void SetFileName(const std::string& name);
    void AddStyleEntry(const std::string& name, const char* timeText, const std::string& path);
    // Refreshes, then whether a listed style has exactly that name.
    bool IsNameInList(const std::string& name);
    void SaveNamedStyle();
    void DeleteSelected();

private:
    void SaveClicked() override { SaveNamedStyle(); }
    void LoadClicked() override;
    void DeleteClicked() override { DeleteSelected(); }
    void RowChosen() override;
};

CSaveCustomShipStyleWnd* GetSaveShipStyleScreen();
