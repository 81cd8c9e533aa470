// The campaign editor's document without a window: the campaign's texts and missions list (which
// normally ends with an empty entry row), the in-place commit of a cell, new, open and save, and
// the modified flag.
#pragma once

#include "CampaignFile.h"
#include "EditorPrompt.h"

#include <string>

// The missions list's columns: the number, then the four values.
enum class MissionColumn : int32_t { Number = 0, Scenario = 1, Map = 2, Lose = 3, Win = 4 };

class CPelluminDoc {
public:
    // One empty entry row; the modified flag cleared.
    void NewDocument();
    // Reads the file; a list left without rows gets the empty entry row so that a mission can
    // still be typed. The modified flag is cleared. A file that is no campaign (unreadable, empty,
    // cut short or damaged, no INFO heading, another kind such as a scenario) is refused: false, the document as it
    // was, and LoadFault says why.
    bool LoadFromPath(const std::string& path);
    const std::string& LoadFault() const { return m_loadFault; }
    // Warns about "Lose" and "Win" values that name no mission (they are stored as typed), then
    // writes the file. The modified flag is cleared only when the file was written; a failed
    // save keeps it and the old file, and reports it.
    bool Save(const std::string& path, IEditorPrompt& prompt);

    // Commits a text typed into a cell: an empty text changes nothing (false); otherwise the cell
    // takes it and, on the last row, an empty row is appended. Column 0 and rows outside the list
    // change nothing.
    bool CommitCell(size_t row, MissionColumn column, const std::string& text);
    // The text of a cell ("1".. for the number column).
    std::string CellText(size_t row, MissionColumn column) const;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    CampaignData& Campaign() { return m_campaign; }
    const CampaignData& Campaign() const { return m_campaign; }

private:
    CampaignData m_campaign;
    std::string m_loadFault;
    bool m_modified = false;
};
