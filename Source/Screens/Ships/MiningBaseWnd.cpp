// The mining base dialog: the kind rows, the preview of the field with the chosen kind's mining
// base, the time left and the truck sent to work.
#include "Screens/Ships/MiningBaseWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/Starbox.h"
#include "MapView/3DWindow.h"
#include "MapView/ModelViewWindow.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/DebugOutput.h"
#include "Rendra/BoundBox.h"
#include "Rendra/Camera.h"
#include "Rendra/Scene.h"
#include "Rules/MiningBaseModule.h"
#include "Screens/Ships/MiningBaseEntryWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

namespace {
// Lets the player pick one of four kinds of mining base for a space truck to build on an asteroid
// field, and shows the pick in a 3D scene. SetTarget stores truck and field and marks the list and
// the preview as stale; the next Refresh rebuilds both. Activating a row sets the chosen kind,
// swaps the model through PreviewKind and refreshes, which enables Accept. Accept orders the truck
// to work, and both buttons clear the preview and hide the window. After that, Refresh builds the
// scene again only once SetTarget has been called.
const char* const kMiningTexts = "MiningBaseWnd";
// Indexed by kind - 1, so the order must follow the kind numbers: kind 3 reads the third key,
// PopulationGrowth.
const char* const kMiningKindLabels[] = {"Research", "Morale", "PopulationGrowth", "Industrial"};
// The preview's custom control type in the dialog's control set.
constexpr uint32_t kMiningBaseSceneViewType = 12350;
constexpr int32_t kPreviewSkyStars = 2000;
constexpr int32_t kPreviewSkyNebulae = 50;
constexpr float kPreviewSceneExtent = 10000.0f;
// The camera stands this far above the top of the field's bounds.
constexpr float kPreviewCameraRise = 55.0f;
// The mining base model is drawn at this fraction of its size on the field.
constexpr float kPreviewModelScale = 0.1f;
const gfx::Vec3 kPreviewLight{1.0f, -1.0f, 1.0f};

// A null node gives null just as a node of another type does, so callers need only one check.
CAsteroidFieldGraphic* FieldGraphicOf(ISceneNode* node) {
    return dynamic_cast<CAsteroidFieldGraphic*>(node);
}
} // namespace

CMiningBaseWnd::CMiningBaseWnd(MWin* parent) : classEditFieldWin(parent) {
    // The type has to be registered before LoadDialogLayout runs, because the package it loads
    // holds the scene view control.
    GetControlSet()->RegisterCustomType(kMiningBaseSceneViewType, &CreateSceneViewControl, nullptr, nullptr,
                                        "SceneViewWindow");
    Hide(1);
    SetName("MiningBaseWnd");
}

CMiningBaseWnd::~CMiningBaseWnd() {
    // Gives up the references still held when the dialog is destroyed with its preview up.
    ReleaseModelViewNode(m_moduleNode);
    ReleaseModelViewNode(m_fieldNode);
}

void CMiningBaseWnd::LoadDialogLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the work starts, so a call that gets back here during loading returns at once.
    // Create and Refresh both call this method, and whichever comes first does the loading.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\MiningBaseWnd.dxpack", "MiningBase_Back", {.fit = BackFit::AtBack});
    // The names are fields of the package, so the table can be resolved only after LoadPackage.
    m_clicks.Resolve(*this, {{"MiningBase_Cancel_Button",
                              [this] {
                                  ClearPreview();
                                  Hide(1);
                              }},
                             {"MiningBase_Accept_Button", [this] {
                                  // Kind 0 means nothing is chosen. Without a kind, a truck or a
                                  // field no order is given, but the dialog still closes.
                                  if (m_truck != nullptr && m_target != nullptr && m_chosenKind != 0) {
                                      m_truck->UseSpaceTruck(m_target, m_chosenKind);
                                  }
                                  ClearPreview();
                                  Hide(1);
                              }}});
    SetFieldText(GetObjId("MiningBase_Accept_Button"), GameString(kMiningTexts, "Accept"));
    SetFieldText(GetObjId("MiningBase_Cancel_Button"), GameString(kMiningTexts, "Cancel"));
    SetFieldText(GetObjId("MiningBase_List_Title"), GameString(kMiningTexts, "ListTitle"));
    SetFieldText(GetObjId("MiningBase_Time_Title"), GameString(kMiningTexts, "Time"));
    SetFieldText(GetObjId("MiningBase_Diologue_Title"), GameString(kMiningTexts, "Title"));
    // A field that is missing or of another type leaves the pointer null, which is why m_list and
    // m_preview are tested wherever they are used.
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("MiningBase_CustomList_Back")));
    m_preview = dynamic_cast<CSceneViewWnd*>(GetField(GetObjId("MiningBase_3D_Window")));
    if (m_preview != nullptr) {
        m_preview->Show();
        m_preview->SetupCamera();
        m_preview->SetRotationSpeed(0.0f);
    }
}

int32_t CMiningBaseWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    LoadDialogLayout();
    return classEditFieldWin::Create();
}

void CMiningBaseWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

// Does no building itself; clearing the two flags makes the next Refresh do it. Truck and field
// are kept as plain pointers, so both must stay alive for as long as the dialog can use them.
void CMiningBaseWnd::SetTarget(classStarShip* spaceTruck, CAsteroidField* field) {
    m_truck = spaceTruck;
    m_target = field;
    m_chosenKind = 0;
    m_previewBuilt = false;
    m_listBuilt = false;
    if (m_list != nullptr) {
        m_list->ClearSelection();
    }
}

void CMiningBaseWnd::BuildKindList() {
    // Set even if the list or the galaxy turns out to be absent, so Refresh does not try again
    // until the next SetTarget.
    m_listBuilt = true;
    if (m_list == nullptr) {
        return;
    }
    m_list->RemoveAllEntries();
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (int32_t kind = 1; kind <= 4; ++kind) {
        const CAsteroidFieldMiningBaseModule* module = galaxy->GetMiningBaseModule(static_cast<uint32_t>(kind));
        // A kind without a module gets no row, so a row's position need not equal its kind number.
        // Code that needs the kind must ask the row for it.
        if (module == nullptr) {
            continue;
        }
        auto* row = new CMiningBaseEntryWnd(m_list, &m_rowLayout);
        // The plus flag prints the sign for gains too: a bonus of 10 for kind 1 gives "+10 "
        // followed by the Research text.
        const std::string bonus =
            FormatText("%+ld %s", module->GetBonus(), GameString(kMiningTexts, kMiningKindLabels[kind - 1]));
        const std::string cost = FormatText("%ld %s", module->GetCost(), GameString("Units", "Money"));
        row->SetInfo(module->GetDisplayName().c_str(), module->GetDescription().c_str(), bonus.c_str(), cost.c_str(),
                     module->GetThumbnail().c_str());
        row->SetKind(kind);
        // Refresh reads this build time back to work out the time left.
        row->SetValue(module->turnsToComplete);
        // The entry data is the kind number, which OnEvent uses to find the row again from an
        // activation event.
        row->SetEntryData(kind);
        m_list->AppendEntry(row, 0, 0);
    }
    m_list->Layout();
}

void CMiningBaseWnd::SetupPreview() {
    if (m_preview == nullptr || m_preview->GetScene() == nullptr) {
        return;
    }
    IScene* scene = m_preview->GetScene();
    // The nodes of an earlier target go with the scene they stood in.
    ClearPreview();
    if (CStarbox* sky = CreateStarbox(scene, kPreviewSkyStars, kPreviewSkyNebulae, false)) {
        m_preview->SetBackgroundNode(sky);
        // The view has been given the node by now, so the reference that came from CreateStarbox
        // is given up here.
        sky->Release();
    }
    if (m_target != nullptr) {
        const int32_t tx = m_target->GetLocalTileX(), ty = m_target->GetLocalTileY();
        // The same tile is passed twice, as both ends of the range, so only the target's own tile
        // is drawn, with the field's own asteroid count and seed.
        m_fieldNode = CreateAsteroidFieldGraphic(scene, m_target->GetSectorX(), m_target->GetSectorY(), tx, ty, tx, ty,
                                                 m_target->GetAsteroidCount(), m_target->GetSeed());
    }
    if (CAsteroidFieldGraphic* field = FieldGraphicOf(m_fieldNode)) {
        // Identity puts the field at the scene's origin wherever it lies on the map, so
        // MeasureField aims the camera at (0, 0, 0).
        const gfx::Matrix identity = gfx::Matrix::Identity();
        field->SetLocalTransform(&identity);
        // The field and each of its rocks, which keep the light they were laid out with.
        gfx::Vec3 light;
        // The constant is not of unit length: (1, -1, 1) has length 1.732 and becomes about
        // (0.577, -0.577, 0.577).
        gfx::Vec3Normalize(&light, &kPreviewLight);
        field->SetLightDirection(&light);
        for (CAsteroidGraphic* asteroid : field->GetAsteroids()) {
            asteroid->SetLightDirection(&light);
        }
        // Must follow SetLocalTransform, whose matrix it reads, and come before AimCamera, which
        // uses the result.
        MeasureField();
        m_preview->AddSceneNode(field, nullptr);
    }
    if (ISceneNode* root = scene->GetRoot()) {
        // The root gets a fixed box of 20000 units a side around the origin instead of one
        // measured from its children.
        CBoundBox everything;
        everything.Set({-kPreviewSceneExtent, -kPreviewSceneExtent, -kPreviewSceneExtent},
                       {kPreviewSceneExtent, kPreviewSceneExtent, kPreviewSceneExtent});
        root->SetLocalBounds(&everything);
    }
    AimCamera();
}

void CMiningBaseWnd::MeasureField() {
    CAsteroidFieldGraphic* field = FieldGraphicOf(m_fieldNode);
    if (field == nullptr) {
        return;
    }
    gfx::Matrix transform;
    field->GetLocalTransform(&transform);
    gfx::Vec3 centre;
    field->GetCenter(&centre);
    // With the centre at (2, 0, 1) and a radius of 20 the camera stands at (2, 75, 1), since 20 +
    // 55 is added to the height only.
    m_cameraPosition = centre + gfx::Vec3(0.0f, field->GetRadius() + kPreviewCameraRise, 0.0f);
    // Row 3 of the matrix holds the translation, which is the field's origin.
    const gfx::Vec3 origin(transform(3, 0), transform(3, 1), transform(3, 2));
    const gfx::Vec3 towards = origin - m_cameraPosition;
    // A camera exactly on the origin has no direction to normalise, so the earlier one is kept. It
    // starts as straight down.
    if (gfx::Vec3Length(&towards) > 0.0f) {
        gfx::Vec3Normalize(&m_cameraDirection, &towards);
    }
}

// Only applies the stored place and direction; after a change to the field's transform
// MeasureField must run first. With no field measured yet, the members' initial values are used.
void CMiningBaseWnd::AimCamera() {
    IScene* scene = m_preview != nullptr ? m_preview->GetScene() : nullptr;
    ICamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    camera->SetFreeView(true);
    camera->SetEyeAndDirection(m_cameraPosition, m_cameraDirection);
}

void CMiningBaseWnd::PreviewKind(int32_t kind) {
    ReleaseModelViewNode(m_moduleNode);
    CAsteroidFieldGraphic* field = FieldGraphicOf(m_fieldNode);
    classGalaxy* galaxy = GetGalaxy();
    // A field node exists only once SetupPreview has found a view with a scene, which is why
    // m_preview is used below without a test.
    if (field != nullptr && galaxy != nullptr) {
        const CAsteroidFieldMiningBaseModule* module = galaxy->GetMiningBaseModule(static_cast<uint32_t>(kind));
        m_moduleNode = module != nullptr ? C3DWindow::CreateMiningBaseModel(
                                               m_preview->GetScene(), module->GetModel().c_str(), kind, g_currentPlayer)
                                         : nullptr;
        if (m_moduleNode == nullptr) {
            DebugError("PreviewMiningBase failed to load model for mining base");
        } else {
            gfx::Matrix scale, fieldTransform, placed;
            gfx::MatrixScaling(&scale, kPreviewModelScale, kPreviewModelScale, kPreviewModelScale);
            field->GetLocalTransform(&fieldTransform);
            // The scale comes first and the field's transform second. With the field at identity
            // only the scale remains: a point 10 units from the model's origin ends up 1 unit
            // away.
            gfx::MatrixMultiply(&placed, &scale, &fieldTransform);
            m_moduleNode->SetLocalTransform(&placed);
            // Measured before the model becomes a child of the field, so its size cannot shift the
            // camera.
            MeasureField();
            field->AddChild(m_moduleNode);
        }
    }
    AimCamera();
    os::DebugOutput(FormatText("Cam Pos: (%f %f %f)  Cam Dir: (%f %f %f)\n", m_cameraPosition.x, m_cameraPosition.y,
                               m_cameraPosition.z, m_cameraDirection.x, m_cameraDirection.y, m_cameraDirection.z));
}

// Leaves m_previewBuilt alone. SetupPreview calls this too, so it has to cope with nodes that were
// never made or are already gone.
void CMiningBaseWnd::ClearPreview() {
    if (m_preview != nullptr) {
        m_preview->ClearScene();
    }
    ReleaseModelViewNode(m_fieldNode);
    ReleaseModelViewNode(m_moduleNode);
}

void CMiningBaseWnd::Refresh() {
    LoadDialogLayout();
    if (!m_previewBuilt) {
        SetupPreview();
        m_previewBuilt = true;
    }
    // Accept depends on m_chosenKind, which only an activated row sets, while the time below
    // follows the list's selected row.
    SetFieldDisabled(GetObjId("MiningBase_Accept_Button"), m_chosenKind == 0 ? 1 : 0, 1);
    if (!m_listBuilt) {
        BuildKindList();
    }
    auto* row = m_list != nullptr ? dynamic_cast<CMiningBaseEntryWnd*>(m_list->GetSelectedEntry()) : nullptr;
    if (row != nullptr) {
        const int32_t progress = m_target != nullptr ? m_target->GetConstructionProgress() : 0;
        // Progress already made on the field counts: a build time of 12 with a progress of 5 shows
        // 7.
        SetFieldText(GetObjId("MiningBase_Time_Value"),
                     FormatText("%ld %s", row->GetValue() - progress, GameString("Units", "TimeUnit")).c_str());
    } else {
        SetFieldText(GetObjId("MiningBase_Time_Value"), "");
    }
}

void CMiningBaseWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    SetTint(GetInterfaceColor());
    SetTintPending(0);
}

int32_t CMiningBaseWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::EntryActivated) {
        // p1 carries the entry data given in BuildKindList, that is, the kind number and not a row
        // index.
        auto* row = m_list != nullptr
                        ? dynamic_cast<CMiningBaseEntryWnd*>(m_list->FindEntryByData(static_cast<int32_t>(p1)))
                        : nullptr;
        if (row != nullptr) {
            m_chosenKind = row->GetKind();
            PreviewKind(m_chosenKind);
            // Needed after the choice, as it enables Accept and writes the time left for the row.
            Refresh();
        }
        return 0;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    m_clicks.Dispatch(code);
    return 0;
}
