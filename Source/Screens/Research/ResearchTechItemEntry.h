// The research screen's list entries: one technology of the technology list (also used by the
// race setup page with a layout of its own) and one text line of the effect list.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <string>
#include <vector>

class CResearchTechItemEntry : public CCustomListBoxEntry {
public:
    // A null layout file loads "screens\ResearchTechItemEntry.dxpack".
    CResearchTechItemEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache,
                           const char* layoutFile = nullptr);
    ~CResearchTechItemEntry() override = default;

    void SetInternalName(const char* name) { m_internalName = name != nullptr ? name : ""; }
    const std::string& GetInternalName() const { return m_internalName; }
    void SetTechId(int32_t id) {
        m_techId = id;
        SetEntryData(id);
    }
    int32_t GetTechId() const { return m_techId; }
    void SetPicture(const char* file);
    // The name alone, or the name, a separator and the suffix: a line break when the name alone
    // fits the title control, else a blank.
    void SetTitle(const char* name, const char* suffix);
    std::string GetTitle() const;
    void SetHoverFlag(int32_t value);
    void SetAuxFlag(int32_t value) { m_auxFlag = value; }

private:
    int32_t m_techId = -1;
    std::string m_internalName;
    int32_t m_hoverFlag = 0;
    int32_t m_auxFlag = 0;
    uint32_t m_pictureId = 0;
    uint32_t m_titleId = 0;
};

class CResearchBonusEntry : public CCustomListBoxEntry {
public:
    CResearchBonusEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CResearchBonusEntry() override = default;

    void SetText(const char* text);
    std::string GetText() const;

private:
    uint32_t m_titleId = 0;
};
