/*
 * Keeps one campaign in memory and applies the editor's commands to it: loading checks the file
 * before replacing the campaign, commits change single cells, and saving hands the whole to
 * WriteCampaignFile. The modified flag ties these together, set by a commit and cleared by a new
 * document, a load or a successful save.
 */
#include "PelluminDoc.h"

#include "EditorFileFault.h"

namespace {
constexpr const char* kPelluminTitle = "Pellumin";

std::string* MissionCell(CampaignMission& mission, MissionColumn column) {
    switch (column) {
    case MissionColumn::Scenario:
        return &mission.Scenario;
    case MissionColumn::Map:
        return &mission.Map;
    case MissionColumn::Lose:
        return &mission.Lose;
    case MissionColumn::Win:
        return &mission.Win;
    // Number lands here: it is worked out from the row and has no field, so CommitCell refuses it.
    default:
        return nullptr;
    }
}
} // namespace

void CPelluminDoc::NewDocument() {
    m_campaign = CampaignData();
    m_campaign.Missions.emplace_back();
    m_modified = false;
}

bool CPelluminDoc::LoadFromPath(const std::string& path) {
    m_loadFault = IniFileFaultAt(path, "INFO");
    // CampaignKindFault reports nothing for a file that does not load, so the INI check has to run
    // first.
    if (m_loadFault.empty()) {
        m_loadFault = CampaignKindFault(path);
    }
    if (!m_loadFault.empty()) {
        return false;
    }
    m_campaign = ReadCampaignFile(path);
    if (m_campaign.Missions.empty()) {
        m_campaign.Missions.emplace_back();
    }
    m_modified = false;
    return true;
}

bool CPelluminDoc::Save(const std::string& path, IEditorPrompt& prompt) {
    std::vector<std::string> unknown = FindUnknownMissionLinks(m_campaign);
    if (!unknown.empty()) {
        std::string text = "These missions lead to no mission of the campaign and end it there:";
        for (const std::string& line : unknown) {
            text += "\n" + line;
        }
        prompt.Warn(text, kPelluminTitle);
    }
    if (!WriteCampaignFile(path, m_campaign)) {
        prompt.Warn("Failed to save " + path, kPelluminTitle);
        return false;
    }
    m_modified = false;
    return true;
}

bool CPelluminDoc::CommitCell(size_t row, MissionColumn column, const std::string& text) {
    if (text.empty() || row >= m_campaign.Missions.size()) {
        return false;
    }
    std::string* cell = MissionCell(m_campaign.Missions[row], column);
    if (!cell) {
        return false;
    }
    *cell = text;
    // The append comes after the assignment because growing the vector may move the missions and
    // leave cell dangling.
    if (row + 1 == m_campaign.Missions.size()) {
        m_campaign.Missions.emplace_back();
    }
    m_modified = true;
    return true;
}

std::string CPelluminDoc::CellText(size_t row, MissionColumn column) const {
    if (row >= m_campaign.Missions.size()) {
        return {};
    }
    if (column == MissionColumn::Number) {
        return std::to_string(row + 1);
    }
    // The const_cast only lets MissionCell serve both uses; the text is copied out and nothing is
    // written through the pointer.
    std::string* cell = MissionCell(const_cast<CampaignMission&>(m_campaign.Missions[row]), column);
    return cell ? *cell : std::string();
}
