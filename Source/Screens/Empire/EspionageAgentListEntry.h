// One agent row of the espionage page: the improvement the agent watches (red while it watches
// one) and the planet in its owner's colour. The agent stays the civilization's; the page looks
// it up again by its index before acting on it.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <vector>

class classAgent;
class classPlanet;

class CEspionageAgentListEntry : public CCustomListBoxEntry {
public:
    CEspionageAgentListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CEspionageAgentListEntry() override = default;

    // A null agent changes nothing.
    void SetAgent(const classAgent* agent);
    const classAgent* GetAgent() const { return m_agent; }
    const classPlanet* GetPlanet() const;

private:
    const classAgent* m_agent = nullptr;
};

// Two rows by their agents' planet names (rows without a planet first): negative, zero or positive.
int32_t CompareAgentEntries(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b);
