// The camera panel of the 3D model views: a click on one of its buttons (turns, preset views, zoom,
// the automatic turn, the points toggle) is sent to the parent as that button's camera event with the
// panel's window ID.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

class CCameraControlWnd : public classEditFieldWin {
public:
    // Named "CameraControlWnd", laid out at once from its package.
    explicit CCameraControlWnd(MWin* parent);
    ~CCameraControlWnd() override;

    int32_t Create() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    virtual void ShowPointsToggle();
    virtual void ShowPlayButton();

    MWin* GetPlayButton() const { return m_play; }
    MWin* GetPointsToggle() const { return m_pointsToggle; }
    // The camera event a button sends, 0 for none.
    uint32_t EventOfButton(uint32_t layoutId) const;

private:
    bool m_laidOut = false;
    MWin* m_play = nullptr;
    MWin* m_pointsToggle = nullptr;
};

// The layout factory of the "CameraControl" control.
MWin* CreateCameraControl(MWin* parent, MemManager* memory, uint32_t id, EditFieldDesc* desc, uint32_t* flags,
                          gfx::Device* device);
