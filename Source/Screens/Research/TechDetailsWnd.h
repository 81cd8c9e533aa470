// The technology details popup: a technology's name, cost, category picture and owning race, its
// description with the details text, the ability bonuses it grants and one row per thing it
// unlocks (starbase modules, ship designs, planet improvements, ship components, follow-up
// technologies, invasion tactics and asteroid mining base modules).
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CComponentDef;
class CTechTreeEntry;

class CTechDetailsWnd : public classEditFieldWin {
public:
    explicit CTechDetailsWnd(MWin* parent);
    ~CTechDetailsWnd() override = default;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetTechnology(CTechTreeEntry* tech) { m_tech = tech; }
    CTechTreeEntry* GetTechnology() const { return m_tech; }
    void FillBonusList();
    void FillUnlockList();
    // The thumbnail of a component in a ship style ("S<n>"), else in styles 99, 100 and 0; false
    // when none exists. The path found is written out.
    bool LoadComponentThumbnail(const CComponentDef* component, const char* styleText, int32_t styleNumber,
                                std::string& path);
    // The one-line statistics of a component.
    std::string GetComponentText(const CComponentDef* component);

    CCustomListBox* GetUnlockList() const { return m_unlockList; }
    CCustomListBox* GetBonusList() const { return m_bonusList; }
    std::string GetDescriptionText() const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadDetailsLayout();

    CTechTreeEntry* m_tech = nullptr;
    CCustomListBox* m_unlockList = nullptr;
    CCustomListBox* m_bonusList = nullptr;
    std::vector<EditFieldDef> m_unlockLayoutCache;
    std::vector<EditFieldDef> m_bonusLayoutCache;
    std::string m_description;
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};
