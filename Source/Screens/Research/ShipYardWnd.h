// The shipyard panel of the main screen (panel mode 7): the player's ship designs or templates with
// the number of living ships of each, the shown design turning in a model view with its
// statistics, and the buttons that start a new design, modify, obsolete or delete one, or open the
// design focus panel.
#pragma once

#include "Screens/Research/ShipComponentLists.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CComponentDef;
class CComponentEntryWnd;
class CModelViewWindow;
class ListBoxWin;
class classShipTypes;

class CShipYardWnd : public classEditFieldWin {
public:
    explicit CShipYardWnd(MWin* parent);
    ~CShipYardWnd() override;

    int32_t Create() override;
    int32_t Hide(int32_t alsoParent) override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetCivilization(int32_t slot);
    void OpenForDesign(classShipTypes* design);
    // Marks the design obsolete: builds of it dropped, refits to it cancelled, the list refilled.
    void MarkObsolete(classShipTypes* design);
    // Deletes a user design (the galaxy frees it once no ship of it lives); the list is refilled.
    void DeleteDesign(classShipTypes* design);
    // A design the galaxy retires (no longer in its list, deleted next): its entries go, and a
    // shown list is filled again without it.
    void ForgetDesign(const classShipTypes* design);
    void ReleaseLists();
    // A new game is about to begin: the lists, the shown design and its model go.
    void ForgetGame();
    // Lets go of the lists' entries and the cached entry of a design, and of the design if shown.
    void DropDesignEntries(const classShipTypes* design);
    void SetKind(int32_t templates);
    // Filter button 0 (all), 1 (built-in) or 2 (the player's own).
    void SelectFilter(int32_t index, bool remember);

    classShipTypes* GetShownDesign() const { return m_design; }
    CCustomListBox* GetPartsList() const { return m_partsList; }
    CModelViewWindow* GetModelView() const { return m_modelView; }
    ListBoxWin* GetStatsList() const { return m_statsList; }
    int32_t GetKind() const { return m_templates; }
    int32_t GetFilter() const { return m_filter; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadShipYardLayout();
    void ListDesigns();
    void ShowEntry(CComponentEntryWnd* entry);
    void ShowDesignStats(classShipTypes* design);

    bool m_layoutLoaded = false;
    CCustomListBox* m_partsList = nullptr;
    CModelViewWindow* m_modelView = nullptr;
    classShipTypes* m_design = nullptr;
    CComponentDef* m_definition = nullptr;
    ListBoxWin* m_statsList = nullptr;
    int32_t m_templates = 0;
    int32_t m_filter = 0;
    int32_t m_templateFilter = 0;
    int32_t m_savedShipTab = -1;
    int32_t m_savedTemplateTab = -1;
    int32_t m_civilization = -1;
    std::vector<CComponentEntryWnd*> m_entrySet;
    ComponentListCategories m_categories;
};
