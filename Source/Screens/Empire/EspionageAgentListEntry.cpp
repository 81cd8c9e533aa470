// The espionage page's agent rows.
#include "Screens/Empire/EspionageAgentListEntry.h"

#include "Civs/GameView.h"
#include "Planets/Agent.h"
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Screens/Empire/ReadableRowColour.h"
#include "Window/LayoutPackage.h"

namespace {
// Fills one agent row and orders such rows by planet. The constructor loads the layout and tints
// the row, SetAgent then writes the two texts with their colours and keeps the agent's pointer,
// and CompareAgentEntries reads planet names back through that pointer. The row doesn't own the
// agent, so the agent must outlive any use of the row's planet.
constexpr uint32_t kWatchedImprovementColour = 0xFFFF0000u;
constexpr uint32_t kAgentEntryPlainColour = 0xFFFFFFFFu;

// Returns a reference, so the fallback has to be a static string that outlives the call; a row of
// another type, without an agent or without a planet gets it.
const std::string& AgentPlanetName(const CCustomListBoxEntry& entry) {
    static const std::string kNone;
    const auto* row = dynamic_cast<const CEspionageAgentListEntry*>(&entry);
    const classPlanet* planet = row != nullptr ? row->GetPlanet() : nullptr;
    return planet != nullptr ? planet->GetName() : kNone;
}
} // namespace

CEspionageAgentListEntry::CEspionageAgentListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("EspionageAgentListEntry");
    LoadPackage(*this, "screens\\EspionageAgentsEntryWnd.dxpack", "Espionage_Foreign_Agents_Entry_Wnd",
                {.cache = layoutCache});
    if (const classCivilization* civ = GameView::Player()) {
        // The OR forces the alpha byte to full, whatever raceColor holds there.
        SetTint(civ->raceColor | 0xFF000000u);
    }
}

const classPlanet* CEspionageAgentListEntry::GetPlanet() const {
    return m_agent != nullptr ? m_agent->GetPlanet() : nullptr;
}

void CEspionageAgentListEntry::SetAgent(const classAgent* agent) {
    if (agent == nullptr) {
        return;
    }
    m_agent = agent;
    const uint32_t improvement = GetObjId("Espionage_Agents_Improvment_Title");
    SetFieldText(improvement, agent->GetImprovementName().c_str());
    // The test is on the name's text, so this literal has to match what GetImprovementName returns
    // for an agent that watches nothing.
    SetFieldTextColor(improvement, agent->GetImprovementName() != "No Improvement" ? kWatchedImprovementColour
                                                                                   : kAgentEntryPlainColour);
    if (const classPlanet* planet = agent->GetPlanet()) {
        const uint32_t title = GetObjId("Espionage_Agents_Planit_Title");
        SetFieldText(title, planet->GetName().c_str());
        const classGalaxy* galaxy = GameView::Galaxy();
        // The owner is looked up only when there is a galaxy; without an owner the name is written
        // in plain white.
        const classCivilization* owner = galaxy != nullptr ? GameView::Civ(planet->GetOwner()) : nullptr;
        // The owner's colour, lifted to read on the dark row.
        SetFieldTextColor(title, owner != nullptr ? ReadableRowColour(owner->raceColor) : kAgentEntryPlainColour);
    }
}

int32_t CompareAgentEntries(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
    return AgentPlanetName(a).compare(AgentPlanetName(b));
}
