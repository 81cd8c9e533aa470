// The information icons' list: placing, re-stacking, ageing, clearing, launching and deferred
// deletion.
#include "MapView/InfoIconManager.h"

#include "MapView/GameScreen.h"
#include "MapView/InfoIcon.h"

#include <algorithm>

namespace {
constexpr int32_t kIconRightOffset = 64;
constexpr int32_t kIconBottomOffset = 306;
constexpr int32_t kIconSpacing = 48;
constexpr int32_t kIconLowestTop = 24;
constexpr int32_t kIconExpiryAge = 3;

void IconScreenSize(const CInfoIcon& icon, int32_t& width, int32_t& height) {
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
    y = screenHeight - kIconBottomOffset - kIconSpacing * index;
}

CInfoIcon* CInfoIconManager::GetIcon(int32_t index) const {
    return index >= 0 && index < GetIconCount() ? m_icons[static_cast<size_t>(index)].icon : nullptr;
}

void CInfoIconManager::FlushDeleted() {
    std::vector<CInfoIcon*> pending;
    pending.swap(m_pendingDelete);
    for (CInfoIcon* icon : pending) {
        delete icon;
    }
}

void CInfoIconManager::Forget(CInfoIcon* icon) {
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
    icon->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
    icon->SetTint(icon->TintWithAlpha(static_cast<uint32_t>(icon->GetColour().alpha * 255.0f)));
    if (y < kIconLowestTop) {
        icon->Hide(0);
    } else {
        icon->Show();
    }
    m_icons.push_back({icon, static_cast<float>(x), static_cast<float>(y)});
}

void CInfoIconManager::Detach(CInfoIcon* icon, bool deleteLater) {
    if (MWin* parent = icon->GetParent()) {
        parent->RemoveChild(icon);
    }
    if (deleteLater) {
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
        // Re-stacking moves icons only; one created hidden stays hidden.
        entry.icon->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
        entry.x = static_cast<float>(x);
        entry.y = static_cast<float>(y);
    }
}

void CInfoIconManager::RemoveIcon(CInfoIcon* icon, bool deleteLater) {
    FlushDeleted();
    const auto found =
        std::find_if(m_icons.begin(), m_icons.end(), [icon](const Entry& entry) { return entry.icon == icon; });
    if (found != m_icons.end()) {
        const auto index = static_cast<size_t>(found - m_icons.begin());
        Detach(icon, deleteLater);
        m_icons.erase(found);
        Restack(index);
    }
    if (CGameScreen* screen = GetGameScreen()) {
        screen->RequestRefresh();
    }
}

void CInfoIconManager::ClearIcons() {
    FlushDeleted();
    for (const Entry& entry : m_icons) {
        Detach(entry.icon, true);
    }
    m_icons.clear();
}

void CInfoIconManager::AgeIcons() {
    FlushDeleted();
    std::vector<Entry> kept;
    for (const Entry& entry : m_icons) {
        if (entry.icon->Age() >= kIconExpiryAge) {
            Detach(entry.icon, true);
        } else {
            kept.push_back(entry);
        }
    }
    m_icons.swap(kept);
    Restack(0);
}

bool CInfoIconManager::CanLaunchAny() const {
    return std::any_of(m_icons.begin(), m_icons.end(), [](const Entry& entry) { return entry.icon->CanLaunch(); });
}

void CInfoIconManager::LaunchShips() {
    FlushDeleted();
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
