// The mining base dialog: the kind of mining base a space truck builds on an asteroid field, one
// row per kind with its first module, the construction time left, and Accept sending the truck to
// work. Popup kind 46 shows it.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CAsteroidField;
class CCustomListBox;
class classStarShip;

class CMiningBaseWnd : public classEditFieldWin {
public:
    explicit CMiningBaseWnd(MWin* parent);
    ~CMiningBaseWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // A new choice for the truck and the field: no kind chosen, the kind list built again from
    // the galaxy's modules (a game set up or loaded since the last choice brings its own).
    void SetTarget(classStarShip* spaceTruck, CAsteroidField* field);

    int32_t GetChosenKind() const { return m_chosenKind; }
    CCustomListBox* GetKindList() const { return m_list; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadDialogLayout();
    void BuildKindList();

    CAsteroidField* m_target = nullptr;
    classStarShip* m_truck = nullptr;
    int32_t m_chosenKind = 0;
    CCustomListBox* m_list = nullptr;
    std::vector<EditFieldDef> m_rowLayout;
    bool m_layoutLoaded = false;
    bool m_listBuilt = false;
};
