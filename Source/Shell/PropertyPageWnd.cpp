// The property page container: adding pages and switching the one that shows.
#include "Shell/PropertyPageWnd.h"

#include <new>

// Keeps a list of page windows as children of one container and shows the one made active. AddPage
// takes a window over and leaves it hidden, SetActivePage swaps the page that shows, and Refresh
// reaches that page alone.
CPropertyPageWnd::CPropertyPageWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("PropertyPageWnd");
}

int32_t CPropertyPageWnd::AddPage(classEditFieldWin* window) {
    if (window == nullptr) {
        return -1;
    }
    if (window->GetParent() != this) {
        // The window leaves its old parent before it is attached here, so that it is not listed
        // under two parents.
        if (MWin* old = window->GetParent()) {
            old->RemoveChild(window);
        }
        AttachChild(window, 0);
    }
    m_pages.push_back(window);
    window->Hide(1);
    window->SetPosition(0, 0);
    return static_cast<int32_t>(m_pages.size()) - 1;
}

void CPropertyPageWnd::SetActivePage(classEditFieldWin* window) {
    // Hiding comes first, so null leaves no page active.
    if (m_active != nullptr) {
        m_active->Hide(1);
    }
    m_active = window;
    if (window != nullptr) {
        window->Show();
    }
}

void CPropertyPageWnd::Refresh() {
    if (m_active != nullptr && m_active->IsCreated() == 1) {
        m_active->Refresh();
    }
}

int32_t CPropertyPageWnd::OnEvent(MWin*, uint32_t, EventParam, EventParam) {
    return 0;
}

MWin* CPropertyPageWnd::CreateFromLayout(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*,
                                         gfx::Device*) {
    auto* page = new (std::nothrow) CPropertyPageWnd(parent);
    if (page != nullptr) {
        page->SetId(id);
    }
    return page;
}
