// One choice row of the starbase screen: a starbase kind to found or a module to fit, with its
// picture, name, ability text and the weapon, defence and assistance icons.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class classCivilization;
class classStarbaseModule;

class CStarbaseEntryWnd : public CCustomListBoxEntry {
public:
    CStarbaseEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CStarbaseEntryWnd() override;

    void SetModule(const classStarbaseModule* module, const classCivilization* civ);
    // A kind row; forgets the module.
    void SetKindEntry(const char* picture, const char* name, const char* description);

    const classStarbaseModule* GetModule() const { return m_module; }
    std::string GetDetails() const;

private:
    const classStarbaseModule* m_module = nullptr;
    const classCivilization* m_civ = nullptr;
};

// The 48-pixel overlay picture of a starbase module's type, shown in the starbase rows.
const char* StarbaseModulePicture(int32_t type);

// The text of three values (first, second, third) from the starbase ability texts: the overall
// key when all three are positive, else the last positive one's key, else empty.
std::string DescribeThreeValues(const std::array<float, 3>& values, const char* overall,
                                const std::array<const char*, 3>& keys);
