// The mining base dialog: the kind of mining base a space truck builds on an asteroid field, one
// row per kind with its first module, a 3D preview of the field with the chosen kind's mining base
// on it, the construction time left, and Accept sending the truck to work. Popup kind 46 shows it.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include "Platform/Gfx/MathTypes.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <vector>

class CAsteroidField;
class CCustomListBox;
class CSceneViewWnd;
class ISceneNode;
class classStarShip;

class CMiningBaseWnd : public classEditFieldWin {
public:
    explicit CMiningBaseWnd(MWin* parent);
    ~CMiningBaseWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // A new choice for the truck and the field: no kind chosen, the kind list built again from
    // the galaxy's modules (a game set up or loaded since the last choice brings its own).
    void SetTarget(classStarShip* spaceTruck, CAsteroidField* field);

    // The preview: the star box, the field lit from above at one side and the camera over it.
    void SetupPreview();
    // The kind's mining base model on the field in place of the previous one; the field alone
    // when the model cannot be made.
    void PreviewKind(int32_t kind);
    // The view's scene emptied, the field's and the model's nodes detached and released.
    void ClearPreview();

    int32_t GetChosenKind() const { return m_chosenKind; }
    CCustomListBox* GetKindList() const { return m_list; }
    CSceneViewWnd* GetPreview() const { return m_preview; }
    ISceneNode* GetFieldNode() const { return m_fieldNode; }
    ISceneNode* GetModuleNode() const { return m_moduleNode; }
    bool IsPreviewBuilt() const { return m_previewBuilt; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadDialogLayout();
    void BuildKindList();
    // The camera's place over the field's bounds and its direction towards the field's origin.
    void MeasureField();
    // The scene's camera fixed at that place and direction.
    void AimCamera();

    CAsteroidField* m_target = nullptr;
    classStarShip* m_truck = nullptr;
    int32_t m_chosenKind = 0;
    CCustomListBox* m_list = nullptr;
    CSceneViewWnd* m_preview = nullptr;
    // One reference each while shown.
    ISceneNode* m_fieldNode = nullptr;
    ISceneNode* m_moduleNode = nullptr;
    bool m_previewBuilt = false;
    gfx::Vec3 m_cameraPosition{0.0f, 0.0f, 0.0f};
    gfx::Vec3 m_cameraDirection{0.0f, -1.0f, 0.0f};
    std::vector<EditFieldDef> m_rowLayout;
    bool m_layoutLoaded = false;
    bool m_listBuilt = false;
    ClickTable m_clicks;
};
