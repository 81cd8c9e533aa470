// The starbase screen: a constructor founds a starbase of a chosen kind, and the constructors on a
// starbase's tile fit one chosen module each. Popup kinds 8 (a constructor) and 9 (a constructor
// and a starbase, or a starbase) show it.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <vector>

class CAscensionCrystal;
class CCustomListBox;
class CModelViewWindow;
class classCivilization;
class classResource;
class classStarShip;
class classStarbaseModule;

// A mobile starbase that was fitted stays in place this many turns.
constexpr int32_t kStarbaseFitHoldTurns = 10;

class CStarbaseWnd : public classEditFieldWin {
public:
    explicit CStarbaseWnd(MWin* parent);
    ~CStarbaseWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Gathers the current player's constructors on the constructor's tile (the last one acts
    // next; a fleet gives up its constructors) and the site's resource or crystal.
    void SetConstructorAndStarbase(classStarShip* constructor, classStarShip* starbase);
    int32_t GetConstructorCount() const { return static_cast<int32_t>(m_constructors.size()); }
    bool CanFirstConstructorUpgrade() const;
    void PopConstructor();

    classStarShip* GetStarbase() const { return m_starbase; }
    classResource* GetResource() const { return m_resource; }
    int32_t GetModuleCount() const { return m_moduleCount; }
    CCustomListBox* GetChoiceList() const { return m_list; }
    const std::vector<classStarShip*>& GetConstructors() const { return m_constructors; }

private:
    void CreateLayout();
    void RebuildChoiceList();
    bool ModuleFitsStarbase(const classStarbaseModule& module) const;
    void AddNewlyAvailableModules(const classStarbaseModule& fitted);
    void InstallSelectedModule();
    void BuildSelectedStarbase();
    void Accept();
    classCivilization* ActingCivilization() const;

    CCustomListBox* m_list = nullptr;
    CModelViewWindow* m_modelView = nullptr;
    classStarShip* m_starbase = nullptr;
    classResource* m_resource = nullptr;
    CAscensionCrystal* m_crystal = nullptr;
    std::vector<classStarShip*> m_constructors;
    bool m_rebuild = true;
    int32_t m_moduleCount = 0;
    std::vector<EditFieldDef> m_rowLayout;
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};
