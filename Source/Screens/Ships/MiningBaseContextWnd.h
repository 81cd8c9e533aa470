// The main screen's side panel for an asteroid mining base (its target colony, bonus, distance,
// module level and the next module's construction), or for an asteroid field on which a space
// truck builds one (the first module and its progress). Page 6 of the context area.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>
#include <string>

class CAsteroidField;
class CAsteroidFieldMiningBase;
class CAsteroidFieldMiningBaseModule;
class ISceneNode;
class classCivilization;
class CModelViewWindow;
class classStarShip;

class CMiningBaseContextWnd : public classEditFieldWin {
public:
    explicit CMiningBaseContextWnd(MWin* parent);
    ~CMiningBaseContextWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Shows the base (the field and ship are forgotten) and refreshes.
    void SetMiningBase(CAsteroidFieldMiningBase* base);
    // Shows the field a truck builds on (the base is forgotten) and refreshes.
    void SetAsteroidField(CAsteroidField* field, classStarShip* ship);
    // The base standing on the shown field; null without one or while a base is shown.
    CAsteroidFieldMiningBase* GetFieldMiningBase() const;
    CAsteroidFieldMiningBase* GetMiningBase() const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadPanelLayout();
    void RefreshBase(CAsteroidFieldMiningBase& base);
    void RefreshField(CAsteroidField& field);
    // Time left, progress bar and cost of a module being built with the progress made.
    void ShowConstruction(int32_t buildTime, int32_t progress, int32_t cost);
    // Puts the graphic (one reference, given up here) into the model view, facing front and still.
    void ShowModel(ISceneNode* graphic);
    // The next module's description, with the technology the owner still lacks for it.
    std::string NextModuleDescription(const CAsteroidFieldMiningBaseModule& module, classCivilization* owner) const;

    // The objects are kept by id: a base or field the galaxy lets go is simply not found.
    int32_t m_baseIndex = -1;
    int32_t m_fieldIndex = -1;
    int32_t m_shipId = -1;
    CModelViewWindow* m_modelView = nullptr;
    bool m_layoutLoaded = false;
};
