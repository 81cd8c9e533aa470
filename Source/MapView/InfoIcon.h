// An information icon: a small coloured button that drops in along the main screen's right edge
// when something happened in the turn. It carries the message text (shown while the mouse rests on
// it), acts when clicked and is then removed; it fades over the following turns and goes at the
// third End Turn. The kinds (planet, ship built, diplomacy, agents) are in InfoIcons.h.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CInfoIcon : public classEditFieldWin {
public:
    // Attaches itself to the parent (the main screen), named "InfoIcon", hidden until the manager
    // shows it.
    CInfoIcon(MWin* parent, const std::string& text);
    ~CInfoIcon() override;

    // The icon's colour as red, green, blue and alpha (0-1).
    struct Colour {
        float red, green, blue, alpha;
    };
    virtual Colour GetColour() const { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    virtual const char* GetImage() const { return "./screens/question.png"; }
    // The primary action; true removes the icon.
    virtual bool OnLeftClick() { return true; }
    // The secondary action; true (with ConfirmRightClick) removes the icon.
    virtual bool OnRightClick() { return true; }
    virtual bool ConfirmRightClick() { return true; }
    virtual bool CanLaunch() const { return false; }
    // Launches the ship the icon reports; true when done.
    virtual bool Launch() { return false; }
    // One more turn: the alpha becomes (4 - age) * 255 / 4; answers the new age.
    virtual int32_t Age();
    // Leaves the main screen for good (the manager deletes it later): it no longer points to the
    // screen, which may be gone by then (a game closed).
    void LeaveParent();

    // Loads the shared layout (parsed once for every icon) and shows the picture.
    int32_t Create() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    const std::string& GetText() const { return m_text; }
    int32_t GetAge() const { return m_age; }
    // The icon's colour as the window tint, with the given alpha (0-255).
    uint32_t TintWithAlpha(uint32_t alpha) const;

private:
    std::string m_text;
    int32_t m_age = 0;
    bool m_created = false;
};
