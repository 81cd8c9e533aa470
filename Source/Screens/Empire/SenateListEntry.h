// One party of the government screen's senate rundown: its logo, name and share of the seats;
// the party ID is the entry's data.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <string>
#include <vector>

class CSenateListEntry : public CCustomListBoxEntry {
public:
    CSenateListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CSenateListEntry() override = default;

    void SetParty(const char* name, int32_t share, const char* logo);
    const std::string& GetPartyName() const { return m_name; }
    int32_t GetShare() const { return m_share; }

private:
    std::string m_name;
    int32_t m_share = 0;
};
