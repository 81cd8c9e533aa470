// The file-list screens on the saved-game layout (saved games, custom races, custom ship styles):
// the list and its rows, the name field and the Save, Load, Delete and Done buttons.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A row of the saved-game layout: a file's name, a second title (a save's folder), its time text and
// a picture; a row made with a picture shows it until the screen puts another in place.
class CFileListRow : public CCustomListBoxEntry {
public:
    CFileListRow(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache, const char* picture = nullptr);

protected:
    void ShowTitles(const std::string& name, const std::string& second, const std::string& timeText);
};

class CFileListWndBase : public classEditFieldWin {
public:
    explicit CFileListWndBase(MWin* parent) : classEditFieldWin(parent) {}

    // Buttons run their rows; choosing a row and double-clicking one go to the screen.
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    CCustomListBox* GetList() const { return m_list; }
    int32_t RowCount() const;
    std::string GetNameField() const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

protected:
    // Loads the layout at its back control's place, names the buttons from a text table (and the
    // file-name column when asked), empties the name field and keeps the list, tinted.
    void BuildFileList(const char* texts, bool fileNameTitle);
    // Empties the list while the screen still holds it (torn down with its parent, it has lost it).
    void LetGoOfRows();

    virtual void SaveClicked() = 0;
    virtual void LoadClicked() = 0;
    virtual void DeleteClicked() = 0;
    virtual void RowChosen() = 0;
    // A row double-clicked; false when the screen does nothing with it.
    virtual bool RowOpened() { return false; }

    bool m_clickSound = true;
    CCustomListBox* m_list = nullptr;
    std::vector<EditFieldDef> m_rowLayout;
    bool m_created = false;

private:
    ClickTable m_clicks;
};

// The rows are made once and reused by every refill (the list does not own them).
template <class Row> class CFileListWnd : public CFileListWndBase {
public:
    using CFileListWndBase::CFileListWndBase;
    ~CFileListWnd() override { LetGoOfRows(); }

    Row* GetRow(int32_t index) const {
        return m_list != nullptr ? static_cast<Row*>(m_list->GetEntry(index)) : nullptr;
    }
    Row* GetSelectedRow() const { return m_list != nullptr ? static_cast<Row*>(m_list->GetSelectedEntry()) : nullptr; }

protected:
    void ClearRows() {
        m_list->RemoveAllEntries();
        m_rowsInUse = 0;
    }
    // The next row to fill, made when every row made so far is in use; the caller appends it.
    Row* NextRow() {
        if (m_rowsInUse == m_rows.size()) {
            m_rows.push_back(std::make_unique<Row>(m_list, &m_rowLayout));
        }
        return m_rows[m_rowsInUse++].get();
    }

private:
    std::vector<std::unique_ptr<Row>> m_rows;
    size_t m_rowsInUse = 0;
};
