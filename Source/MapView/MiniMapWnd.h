// The large minimap dialog: a square 512 x 512 minimap showing territory, resources and asteroid
// fields without ships or the view frame, a title and Done, which hides it.
#pragma once

#include "Window/EditFieldWin.h"

class CMiniMap;

class CMiniMapWnd : public classEditFieldWin {
public:
    explicit CMiniMapWnd(MWin* parent);

    int32_t Create() override;
    // Creates the dialog first when it is not.
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Loads the package and sets its minimap up (once).
    void LoadDialogLayout();
    CMiniMap* GetMiniMap() const { return m_miniMap; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    CMiniMap* m_miniMap = nullptr;
    bool m_layoutLoaded = false;
};

// The creation table's factory of the dialog.
classEditFieldWin* CreateMiniMapDialog(MWin* parent);
