// The ship upgrade screen: refits one ship, or every ship of a design, to another design of the
// same hull size. It lists the candidate designs, compares source and target, shows the refit time
// and four payment plans, and on acceptance starts the refits and books the chosen plan for the
// ships actually refitted.
#pragma once

#include "Civs/Lease.h"
#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CModelViewWindow;
class classShipTypes;
class classStarShip;

// A target row: the candidate design with the change of its statistics against the source.
class CUpgradeShipEntryWnd : public CCustomListBoxEntry {
public:
    CUpgradeShipEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);

    void SetDesigns(classShipTypes* candidate, classShipTypes* source);
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    void OnActivate() override;

    classShipTypes* GetCandidate() const { return m_candidate; }
    std::string GetValueText() const;

private:
    classShipTypes* m_candidate = nullptr;
    classShipTypes* m_source = nullptr;
};

class CUpgradeShipWnd : public classEditFieldWin {
public:
    // The event a target row sends its screen with the candidate's design ID.
    static constexpr uint32_t kTargetChosen = 0x1234;
    static constexpr int32_t kPlans = 4;

    explicit CUpgradeShipWnd(MWin* parent);
    ~CUpgradeShipWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    virtual void Close();
    // A design removed from the game: a screen refitting from it, to it or listing it closes, as
    // its rows and figures name the design.
    void ForgetDesign(const classShipTypes* design);
    // A game let go (a load, a new game): the screen closes, as its ship, designs and rows are the
    // game's.
    void ForgetGame();

    void SetShip(classStarShip* ship);
    void SetDesign(classShipTypes* design);
    void SelectTarget(int32_t designId);
    void SelectPlan(uint32_t checkBoxId);
    void Accept();
    // Steps to the player's next (previous) ship a refit could take; one lap at most.
    void NextShip();
    void PreviousShip();

    // The ship shown, looked up by its number: none once it is gone.
    classStarShip* GetShip() const;
    classShipTypes* GetSource() const { return m_source; }
    classShipTypes* GetTarget() const { return m_target; }
    int32_t GetShipCount() const { return m_count; }
    bool IsUpgradeAll() const { return m_upgradeAll; }
    int32_t GetPlanIndex() const { return m_planIndex; }
    const classLease& GetPlan(int32_t index) const { return m_plans[static_cast<size_t>(index & 3)]; }
    CCustomListBox* GetTargetList() const { return m_list; }
    uint32_t PlanCheckBox(int32_t index) const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadUpgradeLayout();
    void ShowDesignDetails(const char* listName, classShipTypes* design);
    void ShowTargetValues();
    void UpdateTimeText();
    void UpdatePlans();
    void UpdateUpgradeAllControls();
    void CountSourceShips();

    bool m_layoutLoaded = false;
    // The ship shown and the one whose model the model view shows, by number: the window can stay
    // open while the ship is lost or scrapped.
    int32_t m_shipId = -1;
    int32_t m_modelShipId = -1;
    classShipTypes* m_source = nullptr;
    classShipTypes* m_target = nullptr;
    int32_t m_count = 0;
    CCustomListBox* m_list = nullptr;
    CModelViewWindow* m_modelView = nullptr;
    std::array<classLease, kPlans> m_plans{};
    int32_t m_planIndex = 0;
    int32_t m_costPerShip = 0;
    bool m_upgradeAll = false;
    std::vector<EditFieldDef> m_entryLayout;
};
