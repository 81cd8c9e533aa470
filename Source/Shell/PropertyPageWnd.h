// A container control of layouts: a list of page windows of which one shows at a time. Layouts
// make it through the custom control type "PropertyPage".
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>
#include <vector>

class MemManager;
struct EditFieldDesc;
namespace gfx {
class Device;
}

constexpr uint32_t kPropertyPageTypeId = 0x303D;
inline constexpr const char* kPropertyPageKeyword = "PropertyPage";

class CPropertyPageWnd : public classEditFieldWin {
public:
    explicit CPropertyPageWnd(MWin* parent);
    ~CPropertyPageWnd() override = default;

    // Adopts the window as a hidden page at (0, 0); its index, or -1 for null.
    int32_t AddPage(classEditFieldWin* window);
    void SetActivePage(classEditFieldWin* window);
    classEditFieldWin* GetActivePage() const { return m_active; }
    size_t PageCount() const { return m_pages.size(); }

    void Refresh() override;
    // The pages answer their own events; the container takes none.
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The layout factory of the custom type.
    static MWin* CreateFromLayout(MWin* parent, MemManager* pool, uint32_t id, EditFieldDesc* desc,
                                  uint32_t* layoutWindowId, gfx::Device* device);

private:
    classEditFieldWin* m_active = nullptr;
    std::vector<classEditFieldWin*> m_pages;
};
