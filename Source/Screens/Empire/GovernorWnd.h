// The governor window: two switches of one colony's automation, automatic upgrading of its
// improvements and automatic terraforming (tile enhancement), shown over the planet details.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <vector>

class classPlanet;
class classColony;

class CGovernorWnd : public classEditFieldWin {
public:
    explicit CGovernorWnd(MWin* parent);
    ~CGovernorWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The planet is kept by its ID and looked up at each use.
    void SetPlanet(const classPlanet* planet);
    const classPlanet* GetPlanet() const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadScreenLayout();
    const classColony* Colony() const;
    // The same colony changeable, for the governor's switches; null as Colony is.
    classColony* ActedColony() const;

    int32_t m_planetId = -1;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    ClickTable m_clicks;
};
