// One lease of the leases page: payment per week, pay-off sum and weeks left. The lease itself
// stays the civilization's; the page checks it is still listed before acting on it.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <vector>

class classLease;

class CDomesticLeaseEntry : public CCustomListBoxEntry {
public:
    CDomesticLeaseEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CDomesticLeaseEntry() override = default;

    void SetLease(const classLease* lease);
    const classLease* GetLease() const { return m_lease; }
    // The shown lease's payment per turn (0 without one): the list's sort key.
    int32_t GetPayment() const;

private:
    const classLease* m_lease = nullptr;
};
