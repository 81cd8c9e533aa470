// The race designer's political party page: the galaxy's parties, the chosen one's name,
// description, logo and bonuses, and the race's abilities summed.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

class ListBoxWin;

class CSetupPoliticalPartyWnd : public classEditFieldWin {
public:
    explicit CSetupPoliticalPartyWnd(MWin* parent);
    ~CSetupPoliticalPartyWnd() override;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The player picks the party: it goes into the race at once.
    void PickParty(int32_t partyId);
    void ShowParty(int32_t partyId);
    void ApplyToRace();
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    bool m_created = false;
    bool m_changed = false;
    ListBoxWin* m_list = nullptr;
};
