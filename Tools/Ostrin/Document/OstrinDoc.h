// The scenario editor's document without a window: the scenario's values, new, open and save,
// the range checks of a save and the modified flag that the pages set.
#pragma once

#include "EditorPrompt.h"
#include "ScenarioData.h"

#include <string>
#include <vector>

// The framework's range message for a number outside its limits.
std::string ScenarioRangeMessage(int32_t low, int32_t high);

class COstrinDoc {
public:
    COstrinDoc();

    // The values of a new scenario; the modified flag cleared.
    void NewDocument();
    // Reads the file: missing keys read as their defaults and what the reader could not take is
    // logged; the modified flag is cleared. A file that is no scenario (unreadable, empty, cut
    // short or damaged, no INFO heading) is refused: false, the document as it was, and
    // LoadFault says why.
    bool LoadFromPath(const std::string& path);
    const std::string& LoadFault() const { return m_loadFault; }
    // Writes the scenario. Agents outside 0 .. 1000 and starting funds outside 0 .. 30000 are shown
    // the range message and written as their last valid values. A save that could not write the
    // file reports it, keeps the modified flag and leaves the old file whole.
    bool Save(const std::string& path, IEditorPrompt& prompt);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    ScenarioData& Data() { return m_data; }
    const ScenarioData& Data() const { return m_data; }
    // What the last open noted about the file.
    const std::vector<std::string>& ReadWarnings() const { return m_readWarnings; }

private:
    // Takes the values in range as the last valid ones; puts the last valid ones in place of the
    // others. False when any was out of range.
    bool KeepValuesInRange();

    ScenarioData m_data;
    SlotValues m_validAgents{};
    int32_t m_validFunds = 0;
    std::vector<std::string> m_readWarnings;
    std::string m_loadFault;
    bool m_modified = false;
};
