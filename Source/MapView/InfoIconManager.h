// The main screen's information icons: the list in arrival order, each icon's target place on the
// right edge (stacking upward from 306 pixels above the bottom, 48 apart) that it slides and fades
// into, ageing at End Turn, clearing, the launch button, and deferred deletion so an icon may
// remove itself from inside its own event handler. An icon's animations are killed before it goes.
#pragma once

#include "Foundation/Process.h"

#include <cstdint>
#include <vector>

class CInfoIcon;

class CInfoIconManager {
public:
    CInfoIconManager() = default;
    ~CInfoIconManager();
    CInfoIconManager(const CInfoIconManager&) = delete;
    CInfoIconManager& operator=(const CInfoIconManager&) = delete;

    // Appends and places a new icon (the manager owns it from now on); null only flushes.
    void AddIcon(CInfoIcon* icon);
    // Takes one icon out (detached at once; deleted at the next operation with deleteLater, else
    // at once) and moves the ones after it up.
    void RemoveIcon(CInfoIcon* icon, bool deleteLater);
    void ClearIcons();
    // End Turn: every icon ages; those that reach 3 go, the rest are placed again from the top.
    void AgeIcons();
    // Launches every ship that can be launched and removes exactly those icons.
    void LaunchShips();
    bool CanLaunchAny() const;
    int32_t GetIconCount() const { return static_cast<int32_t>(m_icons.size()); }
    CInfoIcon* GetIcon(int32_t index) const;
    void FlushDeleted();
    // An icon deleted by someone else (its main screen going): it leaves the list unplaced.
    void Forget(CInfoIcon* icon);

    // The target place of the icon at a list index on a screen of that size; y below 24 hides it.
    static void TargetPosition(int32_t screenWidth, int32_t screenHeight, int32_t index, int32_t& x, int32_t& y);

private:
    struct Entry {
        CInfoIcon* icon;
        // The icon's current animation; later moves are chained behind it while it runs.
        ProcessPtr animation;
        float x, y;
    };
    void Restack(size_t from);
    void Detach(Entry& entry, bool deleteLater);

    std::vector<Entry> m_icons;
    std::vector<CInfoIcon*> m_pendingDelete;
};

// The one manager of the running program.
CInfoIconManager& InfoIconManager();
