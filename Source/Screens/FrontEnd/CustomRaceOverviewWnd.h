// The race designer's overview page: a read-only summary of the working race (abilities, known
// technologies, special ability, political party, description); the only place a custom race's
// description is edited; the race's colony ship turns in its colours beside them.
#pragma once

#include "Window/EditFieldWin.h"

#include <string>

class CModelViewWindow;

class CCustomRaceOverviewWnd : public classEditFieldWin {
public:
    explicit CCustomRaceOverviewWnd(MWin* parent);
    ~CCustomRaceOverviewWnd() override;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The ship model the view shows: "<prefix>_<model>.shipcfg".
    std::string ColonyShipModelName() const;
    CModelViewWindow* Preview() const { return m_preview; }
    // Takes an accepted description edit into the race.
    void AcceptDescription(const std::string& name, const std::string& description);
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    bool m_created = false;
    CModelViewWindow* m_preview = nullptr;
};
