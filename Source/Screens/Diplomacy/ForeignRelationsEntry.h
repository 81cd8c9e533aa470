// One row of the foreign relations list: a major civilization's logo, name, economic and military
// standing, its feeling toward the player (a bar) and the player's relation level toward it.
#pragma once

#include "Window/CustomListBox.h"

#include <cstdint>
#include <vector>

class classCivilization;

class CForeignRelationsEntry : public CCustomListBoxEntry {
public:
    CForeignRelationsEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CForeignRelationsEntry() override = default;

    void SetVisualState(uint32_t state) override;
    // Fills the row from the civilization with its rank levels (null clears the row).
    void Fill(const classCivilization* civ, int32_t economicLevel, int32_t militaryLevel);

    bool IsMet() const { return m_met; }
    bool IsAlive() const { return m_alive; }
    int32_t GetCivilization() const { return m_civilization; }

private:
    bool m_met = false;
    bool m_alive = false;
    int32_t m_civilization = -1;
    int64_t m_defaultRelationsColour = -1;
};
