// The research screen: the civilization's research spending, the current target with its progress
// and time to complete, the sortable list of technologies researchable now, the technology chart,
// and the description, movie and effect list of one shown technology. Choosing a technology in the
// list or in the chart makes it the current research target at once.
#pragma once

#include "Screens/Research/TechTreeBuilder.h"
#include "Shell/PopupRecordWindow.h"

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>
#include <vector>

class BinkMovieWin;
class CCustomListBox;
class CResearchTechItemEntry;
class CTechTreeEntry;
class CTechTreeNode;
class CTechTreeViewWindow;
class ISceneNode;
class SliderWin;
class SpinnerWin;
class classCivilization;

class CResearchWnd : public classEditFieldWin, public IPopupRecordWindow {
public:
    enum SortKind : int32_t { kSortCost, kSortTurns, kSortCategory, kSortPrerequisite, kSortId, kSortName };
    static constexpr int32_t kSortKinds = 6;

    explicit CResearchWnd(MWin* parent);
    ~CResearchWnd() override;

    int32_t Create() override;
    int32_t Hide(int32_t alsoParent) override;
    void Show() override;
    void Update() override;
    void Refresh() override;
    void ApplyTint() override;
    void SetTintPending(int32_t value) override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Shows one technology in the detail area; true only for one researchable now.
    bool ShowTechnology(int32_t techId);
    void SetTreeExpanded(bool expanded);
    void FitToPanel(bool panel);
    // The popup queue's research request: flag 1 (a game's start) fills the whole screen, any other
    // only the research panel. No record is taken.
    bool TakePopupRecord(CMessageData* message, const PopupRequest& request) override;
    void SortTechnologyList(int32_t kind);
    void UpdateResearchStatus();
    CTechTreeNode* AddTechnologyToTree(int32_t techId);
    void RebuildTechnologyTree();
    void FillEffectList(const CTechTreeEntry* tech);

    // The model events the shell passes on: a technology completed, a technology adopted.
    void MarkListRebuild() { m_listRebuild = 1; }
    void MarkTreeRebuild() { m_treeRebuild = 1; }

    int32_t GetShownTech() const { return m_shownTech; }
    int32_t GetSortKind() const { return m_sortKind; }
    bool IsSortAscending() const { return m_sortAscending; }
    bool IsExpanded() const { return m_expanded != 0; }
    CCustomListBox* GetTechList() const { return m_techList; }
    CCustomListBox* GetEffectList() const { return m_effectList; }
    CTechTreeViewWindow* GetTreeView() const { return m_tree; }
    SpinnerWin* GetSortSpinner() const { return m_spinner; }
    const CTechTreeBuilder& GetTreeBuilder() const { return m_builder; }
    CResearchTechItemEntry* GetListEntry(int32_t index) const;
    // The technology IDs of the list in display order.
    std::vector<int32_t> ListedTechs() const;
    std::vector<std::string> EffectLines() const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadScreenLayout();
    void FillTechnologyList();
    void RetitleEntries();
    void ShowNoMoneyHint();
    void ShowMovie(const CTechTreeEntry* tech, bool known);
    void ChooseFromTree(int32_t techId, bool thenClose);
    void SelectListEntry(int32_t techId);
    void SetBackgroundTransform();
    void OpenDetails(int32_t techId);
    void LeaveScreen();
    // After the screen closes: the capital's planet window once after a game starts, else the map.
    void GiveBackMainScreen();

    int32_t m_listRebuild = 1;
    BinkMovieWin* m_movie = nullptr;
    SliderWin* m_progress = nullptr;
    SliderWin* m_status = nullptr;
    int32_t m_shownTech = -1;
    int32_t m_sortKind = kSortCost;
    bool m_sortAscending = true;
    int32_t m_treeRebuild = 0;
    SpinnerWin* m_spinner = nullptr;
    CCustomListBox* m_effectList = nullptr;
    CCustomListBox* m_techList = nullptr;
    CTechTreeViewWindow* m_tree = nullptr;
    int32_t m_expanded = 0;
    ISceneNode* m_background = nullptr;
    uint8_t m_firstShowing = 0;
    CTechTreeBuilder m_builder;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_effectLayoutCache;
    std::vector<EditFieldDef> m_entryLayoutCache;
    WindowRect m_normalRect{};
    WindowRect m_largeRect{};
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};

// Adds a technology every civilization may now obtain to the research screen's chart, when the
// screen exists.
void ResearchScreenAddTechnology(int32_t techId);
// The research screen made for the shell, or null.
CResearchWnd* GetResearchScreen();
// Gives the research screen's own key map its callback for the start-up's screen creation.
void RegisterResearchKeys();
