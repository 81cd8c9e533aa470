/*
 * Holds one scenario in memory and moves it between the editor and its file. Beside the values it
 * keeps the last agents and funds that were in range, which a save falls back on for numbers
 * outside the limits. Opening checks the file for faults before it touches the values, and a save
 * clears the modified flag only once the file is written.
 */
#include "OstrinDoc.h"

#include "EditorFileFault.h"
#include "Foundation/DebugLog.h"
#include "ScenarioFile.h"

namespace {
constexpr const char* kOstrinTitle = "Ostrin";
} // namespace

std::string ScenarioRangeMessage(int32_t low, int32_t high) {
    return "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

COstrinDoc::COstrinDoc() {
    NewDocument();
}

void COstrinDoc::NewDocument() {
    m_data = NewScenarioData();
    m_validAgents = m_data.Agents;
    m_validFunds = m_data.Rules.StartingFunds;
    m_readWarnings.clear();
    m_modified = false;
}

bool COstrinDoc::LoadFromPath(const std::string& path) {
    m_loadFault = IniFileFaultAt(path, "INFO");
    if (!m_loadFault.empty()) {
        return false;
    }
    m_readWarnings.clear();
    m_data = ReadScenarioFile(path, &m_readWarnings);
    for (const std::string& warning : m_readWarnings) {
        DebugError("Scenario %s: %s", path.c_str(), warning.c_str());
    }
    // Values out of range stay as read (shown as they are); a save writes the last valid ones.
    for (size_t slot = 0; slot < m_data.Agents.size(); ++slot) {
        const int32_t agents = m_data.Agents[slot];
        // A file gives no earlier valid value to fall back on, so 0 stands in: agents read as 1500
        // stay 1500 in m_data, and a save without an edit writes 0.
        m_validAgents[slot] = agents >= 0 && agents <= kMaxScenarioAgents ? agents : 0;
    }
    const int32_t funds = m_data.Rules.StartingFunds;
    m_validFunds = funds >= 0 && funds <= kMaxScenarioFunds ? funds : 0;
    m_modified = false;
    return true;
}

bool COstrinDoc::KeepValuesInRange() {
    bool inRange = true;
    for (size_t slot = 0; slot < m_data.Agents.size(); ++slot) {
        int32_t& agents = m_data.Agents[slot];
        if (agents >= 0 && agents <= kMaxScenarioAgents) {
            m_validAgents[slot] = agents;
        } else {
            agents = m_validAgents[slot];
            inRange = false;
        }
    }
    int32_t& funds = m_data.Rules.StartingFunds;
    if (funds >= 0 && funds <= kMaxScenarioFunds) {
        m_validFunds = funds;
    } else {
        funds = m_validFunds;
        inRange = false;
    }
    return inRange;
}

bool COstrinDoc::Save(const std::string& path, IEditorPrompt& prompt) {
    // Copied before KeepValuesInRange replaces the bad numbers in m_data; the checks below need
    // the values as entered to choose the messages.
    const SlotValues agents = m_data.Agents;
    const int32_t funds = m_data.Rules.StartingFunds;
    if (!KeepValuesInRange()) {
        for (int32_t value : agents) {
            if (value < 0 || value > kMaxScenarioAgents) {
                prompt.Warn(ScenarioRangeMessage(0, kMaxScenarioAgents), kOstrinTitle);
                // The message names only the limits, so one box serves however many slots were out
                // of range.
                break;
            }
        }
        if (funds < 0 || funds > kMaxScenarioFunds) {
            prompt.Warn(ScenarioRangeMessage(0, kMaxScenarioFunds), kOstrinTitle);
        }
    }
    if (!WriteScenarioFile(path, m_data)) {
        prompt.Warn("Failed to save " + path, kOstrinTitle);
        return false;
    }
    m_modified = false;
    return true;
}
