// One kind row of the mining base dialog: the kind's first module with its name, description,
// bonus, cost and thumbnail, the kind number and the module's build time.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <vector>

class CMiningBaseEntryWnd : public CCustomListBoxEntry {
public:
    CMiningBaseEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CMiningBaseEntryWnd() override;

    void SetInfo(const char* name, const char* description, const char* bonus, const char* cost, const char* thumbnail);
    void SetKind(int32_t kind) { m_kind = kind; }
    void SetValue(int32_t buildTime) { m_buildTime = buildTime; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetValue() const { return m_buildTime; }

private:
    int32_t m_kind = 0;
    int32_t m_buildTime = 0;
};
