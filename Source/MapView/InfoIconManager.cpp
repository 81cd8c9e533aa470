// The information icons' list: placing, re-stacking, ageing, clearing, launching and deferred
// deletion.
#include "MapView/InfoIconManager.h"

#include "Battles/TurnProcesses.h"
#include "Battles/Windows/WindowXFormProcess.h"
#include "MapView/GameScreen.h"
#include "MapView/InfoIcon.h"

#include <algorithm>
#include <array>

namespace {
constexpr int32_t kIconRightOffset = 64;
constexpr int32_t kIconBottomOffset = 306;
constexpr int32_t kIconSpacing = 48;
constexpr int32_t kIconLowestTop = 24;
constexpr int32_t kIconExpiryAge = 3;
// Icons drop in at 500 pixels a second and move to new places in 480 ms.
constexpr float kIconDropPixelsPerSecond = 500.0f;
constexpr float kIconRestackMs = 480.0f;

// Kills the process and every one chained behind it, so none touches the icon again.
void KillChain(const ProcessPtr& head) {
    // An empty pointer ends the loop at once, which covers icons added hidden and not yet given a
    // move.
    for (CProcess* process = head.Get(); process != nullptr; process = process->GetNext().Get()) {
        if (!process->IsDead()) {
            process->Kill();
        }
    }
}

std::array<float, 4> IconRgba(const CInfoIcon& icon, float alpha) {
    const CInfoIcon::Colour colour = icon.GetColour();
    return {colour.red, colour.green, colour.blue, alpha};
}

void IconScreenSize(const CInfoIcon& icon, int32_t& width, int32_t& height) {
    // Without a parent the size is 0 by 0. TargetPosition then gives a negative y, so AddIcon
    // hides the icon.
    const MWin* screen = icon.GetParent();
    width = screen != nullptr ? screen->GetWidth() : 0;
    height = screen != nullptr ? screen->GetHeight() : 0;
}
} // namespace

CInfoIconManager& InfoIconManager() {
    static CInfoIconManager manager;
    return manager;
}

// The shell clears the icons with the game; at program end the window library may already be gone,
// so the manager deletes nothing from its own destructor.
CInfoIconManager::~CInfoIconManager() = default;

void CInfoIconManager::TargetPosition(int32_t screenWidth, int32_t screenHeight, int32_t index, int32_t& x,
                                      int32_t& y) {
    x = screenWidth - kIconRightOffset;
    // On a 1024 by 768 screen index 0 lands at (960, 462) and index 1 at (960, 414).
    y = screenHeight - kIconBottomOffset - kIconSpacing * index;
}

CInfoIcon* CInfoIconManager::GetIcon(int32_t index) const {
    return index >= 0 && index < GetIconCount() ? m_icons[static_cast<size_t>(index)].icon : nullptr;
}

void CInfoIconManager::FlushDeleted() {
    std::vector<CInfoIcon*> pending;
    // Each destructor calls Forget, which erases from m_pendingDelete. Swapping the list out first
    // keeps that erase away from the vector being walked.
    pending.swap(m_pendingDelete);
    for (CInfoIcon* icon : pending) {
        delete icon;
    }
}

// Called from the icon's destructor, so it must not delete the icon. Dropping it from the pending
// list as well prevents a second delete in FlushDeleted.
void CInfoIconManager::Forget(CInfoIcon* icon) {
    for (Entry& entry : m_icons) {
        if (entry.icon == icon) {
            KillChain(entry.animation);
        }
    }
    std::erase_if(m_icons, [icon](const Entry& entry) { return entry.icon == icon; });
    std::erase(m_pendingDelete, icon);
}

void CInfoIconManager::AddIcon(CInfoIcon* icon) {
    FlushDeleted();
    if (icon == nullptr) {
        return;
    }
    icon->SetPopup(1);
    icon->Create();
    int32_t width = 0, height = 0;
    IconScreenSize(*icon, width, height);
    int32_t x = 0, y = 0;
    TargetPosition(width, height, GetIconCount(), x, y);
    icon->SetPosition(static_cast<int16_t>(x), 0);
    // Starts fully transparent; the colour change of the drop below brings the alpha up.
    icon->SetTint(icon->TintWithAlpha(0));
    // The entry stores the destination, not the current position. Restack uses it both to see
    // whether a move is needed and as that move's start.
    Entry entry{icon, ProcessPtr(), static_cast<float>(x), static_cast<float>(y)};
    // With a height of 768, index 9 still fits at y = 30, while index 10 would be at -18 and is
    // hidden.
    if (y < kIconLowestTop) {
        icon->Hide(0);
    } else {
        icon->Show();
        // Slides down from the top while it fades in, both over y / 500 seconds.
        const float durationMs = static_cast<float>(static_cast<int32_t>(y * 1000.0f / kIconDropPixelsPerSecond));
        auto* drop = new CWindowXFormProcess(icon);
        // For y = 462 the drop takes 462 * 1000 / 500 = 924 ms.
        drop->SetMove(static_cast<float>(x), 0.0f, static_cast<float>(x), static_cast<float>(y), durationMs);
        const float alpha = icon->GetColour().alpha;
        drop->SetColorChange(IconRgba(*icon, 0.0f), IconRgba(*icon, alpha), durationMs);
        entry.animation = ProcessPtr(drop);
        GameProcessManager().Attach(entry.animation);
    }
    // Hidden icons are listed too, so they take up an index, age and can be launched like the
    // others.
    m_icons.push_back(entry);
}

void CInfoIconManager::Detach(Entry& entry, bool deleteLater) {
    // The animations go first because they were created with a pointer to the icon.
    KillChain(entry.animation);
    entry.animation = ProcessPtr();
    CInfoIcon* icon = entry.icon;
    icon->LeaveParent();
    if (deleteLater) {
        // The icon is already off the screen here, and its memory is released by the next
        // FlushDeleted.
        m_pendingDelete.push_back(icon);
    } else {
        delete icon;
    }
}

void CInfoIconManager::Restack(size_t from) {
    for (size_t i = from; i < m_icons.size(); ++i) {
        Entry& entry = m_icons[i];
        int32_t width = 0, height = 0;
        IconScreenSize(*entry.icon, width, height);
        int32_t x = 0, y = 0;
        TargetPosition(width, height, static_cast<int32_t>(i), x, y);
        // The place is compared with the stored destination, so an icon still sliding to the right
        // place gets no second move.
        if (entry.x == static_cast<float>(x) && entry.y == static_cast<float>(y)) {
            continue;
        }
        // Re-stacking moves icons only; one created hidden stays hidden. A move waits behind the
        // animation still running.
        auto* move = new CWindowXFormProcess(entry.icon);
        // A queued move starts where the one before it ends, since the entry holds that
        // destination. With a height of 768, removing the lowest icon moves the next from 414 to
        // 462.
        move->SetMove(entry.x, entry.y, static_cast<float>(x), static_cast<float>(y), kIconRestackMs);
        const ProcessPtr process(move);
        if (entry.animation && !entry.animation->IsDead()) {
            // The entry keeps the head of the chain, from which KillChain can reach the moves
            // appended here.
            entry.animation->AppendToChain(process);
        } else {
            entry.animation = process;
            GameProcessManager().Attach(process);
        }
        // Updated now rather than when the move finishes, so another Restack during the animation
        // continues from the right place.
        entry.x = static_cast<float>(x);
        entry.y = static_cast<float>(y);
    }
}

void CInfoIconManager::RemoveIcon(CInfoIcon* icon, bool deleteLater) {
    FlushDeleted();
    const auto found =
        std::find_if(m_icons.begin(), m_icons.end(), [icon](const Entry& entry) { return entry.icon == icon; });
    if (found != m_icons.end()) {
        // Taken before the erase, which invalidates the iterator. Afterwards this index belongs to
        // the icon that followed, the first one that has to move.
        const auto index = static_cast<size_t>(found - m_icons.begin());
        Detach(*found, deleteLater);
        m_icons.erase(found);
        Restack(index);
    }
    // The refresh is requested even if the icon was not in the list.
    if (CGameScreen* screen = GetGameScreen()) {
        screen->RequestRefresh();
    }
}

void CInfoIconManager::ClearIcons() {
    FlushDeleted();
    for (Entry& entry : m_icons) {
        // Deletion is deferred, so the icons stay in memory until the next FlushDeleted. No
        // Restack is needed as the list ends up empty.
        Detach(entry, true);
    }
    m_icons.clear();
}

void CInfoIconManager::AgeIcons() {
    FlushDeleted();
    std::vector<Entry> kept;
    for (Entry& entry : m_icons) {
        // Age both advances the icon and returns the new age, so it must run exactly once per
        // entry here.
        if (entry.icon->Age() >= kIconExpiryAge) {
            Detach(entry, true);
        } else {
            kept.push_back(entry);
        }
    }
    m_icons.swap(kept);
    // Icons may have gone from any place in the list, so all remaining ones are checked from index
    // 0.
    Restack(0);
}

bool CInfoIconManager::CanLaunchAny() const {
    return std::any_of(m_icons.begin(), m_icons.end(), [](const Entry& entry) { return entry.icon->CanLaunch(); });
}

void CInfoIconManager::LaunchShips() {
    FlushDeleted();
    // Collected first because RemoveIcon erases from m_icons, which would invalidate the loop
    // above it.
    std::vector<CInfoIcon*> launched;
    for (const Entry& entry : m_icons) {
        if (entry.icon->Launch()) {
            launched.push_back(entry.icon);
        }
    }
    for (CInfoIcon* icon : launched) {
        RemoveIcon(icon, true);
    }
}
