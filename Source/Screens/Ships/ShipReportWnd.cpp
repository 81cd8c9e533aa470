// The ship report: its layout, the refresh of ships, starbases and fleets, and the callouts.
#include "Screens/Ships/ShipReportWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Battles/BattleGeometry.h"
#include "Graphics/DataBubbleGraphic.h"
#include "Graphics/FleetFormation.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ShipComponentSelectors.h"
#include "Graphics/ShipGraphic.h"
#include "MapView/CameraControlWnd.h"
#include "MapView/ModelViewWindow.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/BoundBox.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Rules/ComponentDef.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/PlayerTint.h"
#include "Screens/Ships/ShipDataReadout.h"
#include "Screens/Ships/ShipModelPreview.h"
#include "Screens/Ships/ShipReportStatistics.h"
#include "Shell/ScreenCreation.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <new>

namespace {
const char* const kShipReportTexts = "ShipReportWnd";
constexpr uint32_t kShipReportModelViewType = 12348;
constexpr uint32_t kShipReportCameraType = 12349;
constexpr float kShipReportRotationSpeed = 0.0002f;
// A fleet's rows of formations: a new row past this x, formations and rows this far apart.
constexpr float kFleetRowWidth = 1000.0f;
constexpr float kFleetFormationGap = 40.0f;
// The fleet model's zoom: from 10 out to 750, or the fleet's largest extent and a margin.
// A ship or starbase is framed between these distances.
constexpr float kShipLeastZoom = 10.0f;
constexpr float kShipGreatestZoom = 500.0f;
constexpr float kFleetLeastZoom = 10.0f;
constexpr float kFleetGreatestZoom = 750.0f;
constexpr float kFleetZoomMargin = 250.0f;

// Returns a temporary string. Callers take its c_str() inside the same full expression, where it
// is still alive; a pointer kept for a later statement would dangle.
std::string ReportControl(const char* format, int32_t index) {
    return FormatText(format, index);
}

// Where a callout's bubble line starts: panels 1 and 4 three pixels inside their right edge, panels
// 2 and 3 one pixel inside their left edge, at mid height (x factor, x offset, y factor).
struct BubbleAnchor {
    float xFactor, xOffset, yFactor;
};
// One row per panel, row 0 for panel 1. If kShipReportCallouts grows without new rows here, the
// added rows are all zero and their lines start at the panel's top left corner.
constexpr BubbleAnchor kBubbleAnchors[kShipReportCallouts] = {
    {1.0f, -3.0f, 0.5f}, {0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f}, {1.0f, -3.0f, 0.5f}};

// Places a formation absolutely: the matrix starts from identity, so a second call replaces the
// first shift instead of adding to it. Row 3 of the matrix holds the translation. The extents are
// updated last, because the layout reads the formation's minimum x, width, height and depth right
// after this call.
void TranslateFormation(CFleetFormation& formation, float x, float y, float z) {
    gfx::Matrix at = gfx::Matrix::Identity();
    at(3, 0) = x;
    at(3, 1) = y;
    at(3, 2) = z;
    formation.SetLocalTransform(&at);
    formation.ApplyPositions();
    formation.UpdateExtents();
}

// Lays the formations side by side, 40 units apart, in rows of about 1000 units; each row stands
// behind and below the one before. Lets go of the formations.
void LayOutFleetFormations(std::vector<CFleetFormation*>& formations) {
    // Example with formations 600 wide whose minimum x is -300: the first is placed at 0 and
    // leaves x at 640; the second is placed at 940 and takes x to 1580. That is past 1000, so the
    // third opens a new row. The test comes after placing, so a row can run beyond the limit and
    // even a very wide formation gets a place.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float rowDepth = 0.0f, rowHeight = 0.0f;
    bool firstInRow = true;
    for (CFleetFormation* formation : formations) {
        if (!firstInRow) {
            // Measured where it stands alone, so its left edge meets the gap.
            TranslateFormation(*formation, 0.0f, 0.0f, 0.0f);
            x -= formation->GetMinX();
        }
        firstInRow = false;
        TranslateFormation(*formation, x, y, z);
        x += formation->GetWidth() + kFleetFormationGap;
        rowDepth = std::max(rowDepth, formation->GetHeight());
        rowHeight = std::max(rowHeight, formation->GetDepth());
        if (x > kFleetRowWidth) {
            x = 0.0f;
            // The row steps on in y by its largest GetHeight, and drops in z by half its largest
            // GetDepth, each plus the gap. With 200 and 100, the next row starts 240 further in y
            // and 90 lower in z.
            y += rowDepth + kFleetFormationGap;
            z -= rowHeight * 0.5f + kFleetFormationGap;
            rowDepth = rowHeight = 0.0f;
            firstInRow = true;
        }
        // Drops the reference that CreateFleetFormation handed out. The list must hold no null and
        // must not be used for its formations afterwards, which is why it is cleared.
        formation->Release();
    }
    formations.clear();
}

// Looked up by name at each use instead of being kept, and may be null, so both callers test it.
classEditFieldWin* MainGameScreen() {
    return FindCreatedScreen("CGameScreen");
}
} // namespace

// Both control types are registered here so that they are known before CreateLayout loads the
// package; the model view field is later cast to CModelViewWindow. The window starts hidden until
// Show.
CShipReportWnd::CShipReportWnd(MWin* parent) : classEditFieldWin(parent) {
    GetControlSet()->RegisterCustomType(kShipReportModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    GetControlSet()->RegisterCustomType(kShipReportCameraType, &CreateCameraControl, nullptr, nullptr, "CameraControl");
    Hide(1);
    SetName("ShipReportWnd");
}

// Runs before the base class is torn down, so the bubbles leave their parent nodes and give up
// this window's references first. The ship is not owned and is left alone.
CShipReportWnd::~CShipReportWnd() {
    ClearDataBubbles();
}

// Create and Refresh both call this, so either may come first. The flag is set before the package
// loads, which keeps any second call from loading the layout again.
void CShipReportWnd::CreateLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\ShipReportWnd.dxpack", nullptr);
    // The handler captures this and is kept in a member of the same window. Done reverses Show:
    // the main game screen comes back, if it is hidden, before the report goes away.
    m_clicks.Resolve(*this, {{"ShipReport_Done_Button", [this] {
                                  if (classEditFieldWin* game = MainGameScreen();
                                      game != nullptr && game->IsHiddenInTree() != 0) {
                                      game->Show();
                                  }
                                  Hide(1);
                              }}});
    SetLabels("ShipStat%lu");
    for (int32_t k = 1; k <= kShipReportCallouts; ++k) {
        for (const char* format :
             {"ShipCallout_Back_%lu", "ShipCallout_Title_%lu", "ShipCallout_Description_Title_%lu"}) {
            GetObjId(ReportControl(format, k).c_str());
        }
    }
    SetFieldText(GetObjId("ShipReport_Title"), GameString(kShipReportTexts, "ShipReportTitle"));
    SetFieldText(GetObjId("ShipReport_Done_Button"), GameString(kShipReportTexts, "DoneBtn"));
    // The cast gives null when the field is missing or is another kind of window. The report then
    // still fills its texts for ships and starbases, but ShowFleetStats gives up after the labels.
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("ShipReport_Modle_Viewer")));
    if (m_modelView != nullptr) {
        m_modelView->Show();
        m_modelView->SetupCamera();
        m_modelView->SetRotationSpeed(kShipReportRotationSpeed);
        m_modelView->SetLight({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
        m_modelView->SetMouseRotate(1);
    }
    m_cameraWindow = FindByName("ShipReport_Camera_Window");
    if (m_cameraWindow != nullptr) {
        m_cameraWindow->Show();
    }
}

// The layout is loaded before the base class creates the window. A repeated call returns 1 without
// doing anything.
int32_t CShipReportWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    CreateLayout();
    return classEditFieldWin::Create();
}

// Hides the main game screen only if it is visible, and creates the window on first use before the
// base class shows it.
void CShipReportWnd::Show() {
    if (classEditFieldWin* game = MainGameScreen(); game != nullptr && game->IsHiddenInTree() == 0) {
        game->Hide(1);
    }
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

// Fills the twelve titles from keys numbered 1 to 12. Ships, starbases and fleets share the same
// fields but use different key formats, so each refresh of an object has to set the titles again.
void CShipReportWnd::SetLabels(const char* keyFormat) {
    for (int32_t i = 1; i <= 12; ++i) {
        SetFieldText(GetObjId(ReportControl("ShipReport_Title_%lu", i).c_str()),
                     GameString(kShipReportTexts, ReportControl(keyFormat, i).c_str()));
    }
}

// Without a known owner the logo frame is emptied. An interface colour of 0 counts as none, and
// the window keeps the tint it had.
void CShipReportWnd::ShowOwnerLogo() {
    const classCivilization* civ = m_ship != nullptr ? GameView::Civ(m_ship->GetOwner()) : nullptr;
    SetPictureFrame(GetObjId("ShipReport_Race_Logo"), civ != nullptr ? civ->Race().logo.c_str() : "");
    if (civ != nullptr && civ->Race().interfaceColor != 0) {
        SetTint(civ->Race().interfaceColor);
    }
}

// Needs a ship, since m_ship is used unchecked; the three callers have used or tested it by then.
// Without an owner or a model view the background stays as it was.
void CShipReportWnd::ShowOwnerBackground() {
    const classCivilization* civ = GameView::Civ(m_ship->GetOwner());
    if (civ == nullptr || m_modelView == nullptr) {
        return;
    }
    const uint32_t argb = civ->Race().interfaceColor;
    constexpr float kByte = 1.0f / 255.0f;
    // The colour is packed as alpha, red, green and blue from the top byte down, while gfx::Color
    // takes red, green, blue, alpha as fractions. 0xFF8040C0 becomes about 0.50, 0.25, 0.75 and
    // alpha 1.
    const gfx::Color colour(static_cast<float>((argb >> 16) & 0xFF) * kByte,
                            static_cast<float>((argb >> 8) & 0xFF) * kByte, static_cast<float>(argb & 0xFF) * kByte,
                            static_cast<float>(argb >> 24) * kByte);
    m_modelView->SetBackgroundImageTinted("./gfx/", "Grid_Backgorund.png", colour);
}

// Called once the model has been put into the view. The view angle is set by sending the model
// view an event directly, with no sender, and the rotation speed of 0 replaces the one given in
// CreateLayout.
void CShipReportWnd::SettleCamera() {
    if (m_modelView == nullptr) {
        return;
    }
    m_modelView->OnEvent(nullptr, EventCode(modelviewevent::ThreeQuarterView), 0, 0);
    m_modelView->SetRotationSpeed(0.0f);
    m_modelView->SetZoomLimits(kShipLeastZoom, kShipGreatestZoom);
}

// The branch for whatever is neither a live fleet nor has a starbase record. The model must be
// shown before its extents are read, and the measures must be known before the twelve values are
// built.
void CShipReportWnd::ShowShipStats() {
    SetLabels("ShipStat%lu");
    // The ship's model in its owner's style; its extents give the length, width and mass (10 each
    // without a model).
    ShipReportMeasures measures;
    if (m_ship->GetDesign() != nullptr && m_modelView != nullptr) {
        ShowOwnerBackground();
        ShowDesignModel(m_modelView, m_ship->GetDesign(), m_ship->GetOwner());
        float ex = 0.0f, ey = 0.0f, ez = 0.0f;
        if (GetShownModelExtents(m_modelView, ex, ey, ez)) {
            // The display scale is 1 here, whereas a fleet member is measured with its graphic's
            // own hull size factor.
            measures = MeasureShipModel(m_ship->GetHullSizeClass(), ex, ey, ez, 1.0f);
        }
        SettleCamera();
    }
    ShipReportValues values;
    if (BuildShipStatValues(*m_ship, measures, values)) {
        for (int32_t i = 0; i < 12; ++i) {
            SetFieldText(GetObjId(ReportControl("ShipReport_Value_%lu", i + 1).c_str()),
                         values[static_cast<size_t>(i)].c_str());
        }
    }
    ShowOwnerLogo();
    std::string readout;
    BuildShipDataReadout(m_ship->GetDesign(), readout);
    SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), readout.c_str());
}

void CShipReportWnd::ShowStarbaseStats() {
    SetLabels("QVStat%lu");
    classStarbase* record = m_ship->GetStarbase();
    if (record == nullptr) {
        return;
    }
    // The starbase as the map draws it, on the resource or crystal it stands on; the mass comes
    // from its modules once it has a model (10 without one).
    float mass = 10.0f;
    if (m_ship->GetDesign() != nullptr && m_modelView != nullptr) {
        ShowOwnerBackground();
        if (ShowShipMapGraphic(m_modelView, *m_ship)) {
            float ex = 0.0f, ey = 0.0f, ez = 0.0f;
            // The extents only tell whether a model is shown; their values go unused, because the
            // mass is derived from the number of fitted modules.
            if (GetShownModelExtents(m_modelView, ex, ey, ez)) {
                mass = StarbaseReportMass(record->CountModules());
            }
        }
        SettleCamera();
    }
    ShipReportValues values;
    if (BuildStarbaseStatValues(*m_ship, mass, values)) {
        for (int32_t i = 0; i < 12; ++i) {
            SetFieldText(GetObjId(ReportControl("ShipReport_Value_%lu", i + 1).c_str()),
                         values[static_cast<size_t>(i)].c_str());
        }
    }
    ShowOwnerLogo();
    SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), DescribeStarbaseForReport(*m_ship).c_str());
}

// Titles are set even when the rest is skipped. The values depend on BuildFleetModel having filled
// the list of shown members, so the model is built first.
void CShipReportWnd::ShowFleetStats() {
    SetLabels("FleetStat%lu");
    if (m_ship == nullptr || !m_ship->IsFleet() || m_ship->IsDestroyed() != 0 || m_modelView == nullptr) {
        return;
    }
    // The cast is unchecked and relies on the IsFleet test above.
    auto& fleet = static_cast<CFleet&>(*m_ship);
    // The old model goes first, so if BuildFleetModel gives up early the view stays empty instead
    // of showing the object from the refresh before.
    m_modelView->RemoveModel();
    // The fleet stands on its owner's tinted grid, as a single ship does.
    ShowOwnerBackground();
    std::vector<FleetMemberMeasures> shown;
    BuildFleetModel(fleet, shown);
    ShipReportValues values;
    std::string members;
    if (BuildFleetStatValues(fleet, shown, values, members)) {
        for (int32_t i = 0; i < 12; ++i) {
            SetFieldText(GetObjId(ReportControl("ShipReport_Value_%lu", i + 1).c_str()),
                         values[static_cast<size_t>(i)].c_str());
        }
    }
    ShowOwnerLogo();
    SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), members.c_str());
}

// Returns a formation holding one reference for the caller, who has to release it or hand it to
// LayOutFleetFormations. Returns null when memory runs out, which BuildFleetModel tolerates.
CFleetFormation* CShipReportWnd::CreateFleetFormation(bool first) {
    auto* formation = new (std::nothrow) CFleetFormation();
    if (formation == nullptr) {
        return nullptr;
    }
    formation->AddRef();
    // A kind whose file is missing still gives a formation: the vee's.
    if (!formation->SetFormation(first ? kFormationVee : kFormationRandom) && !first) {
        formation->SetFormation(kFormationVee);
    }
    // Drawn again at each build, so the same fleet can be arranged differently from one refresh to
    // the next.
    if (RandomRange(0.0f, 10.0f) < 5.0f) {
        formation->Mirror();
    }
    return formation;
}

// All ship graphics are children of one main node; the formations only group and place them.
// Members are split into formations in the order of GetMembers, the formations are laid out, the
// display ships' positions are read back, and then the whole node is shifted to the origin. This
// order matters, because each step reads what the one before has set.
void CShipReportWnd::BuildFleetModel(CFleet& fleet, std::vector<FleetMemberMeasures>& shown) {
    // Cleared before anything can fail, so an early return leaves no flags from an earlier fleet
    // and CreateDataBubbles draws no lines to ships that are gone.
    m_fleetShown.fill(false);
    IScene* scene = m_modelView->GetScene();
    std::array<classStarShip*, kShipReportFleetDisplayShips> display{};
    std::array<ISceneNode*, kShipReportFleetDisplayShips> displayNodes{};
    for (uint32_t i = 0; i < kShipReportFleetDisplayShips; ++i) {
        display[i] = fleet.GetDisplayShip(i);
    }
    std::vector<CFleetFormation*> formations;
    CFleetFormation* current = CreateFleetFormation(true);
    int32_t currentHull = kHullNone;
    auto* main = new (std::nothrow) CSceneNode();
    // The node has no reference yet, so it is deleted directly rather than released; deleting null
    // is harmless. The formation made above already has one and must be released.
    if (main == nullptr || scene == nullptr) {
        DebugError("Failed to create main fleet node");
        delete main;
        if (current != nullptr) {
            current->Release();
        }
        return;
    }
    main->AddRef();
    int32_t attackMarker = -1;
    const gfx::Matrix identity = gfx::Matrix::Identity();
    for (classStarShip* member : fleet.GetMembers()) {
        if (member == nullptr) {
            continue;
        }
        // A full formation is put aside before the next ship is added. Resetting the hull and the
        // attack marker lets that ship set both afresh, so it is not taken for a change that would
        // call for yet another formation.
        if (current != nullptr && current->IsFull()) {
            formations.push_back(current);
            current = CreateFleetFormation(false);
            currentHull = kHullNone;
            attackMarker = -1;
        }
        CShipGraphic* graphic = CreateShipModelForScene(scene, *member);
        // A member without a model is left out of the formations and of the list of shown members
        // alike, so it adds nothing to the figures taken from that list.
        if (graphic == nullptr) {
            continue;
        }
        graphic->SetLocalTransform(&identity);
        main->AddChild(graphic);
        // The model's own frames, at most 100 units of its hull's display scale.
        graphic->CloneFrames();
        graphic->ShrinkToSize(100.0f);
        const int32_t hull = graphic->GetHullSizeClass();
        const float scale = graphic->GetHullSizeFactor();
        FleetMemberMeasures measured{member, ShipReportMeasures{}};
        // The ship keeps no scene bounds of its own: the formations and the centring measure the
        // model as drawn.
        CBoundBox bounds;
        gfx::Vec3 low, high;
        // Read after the shrink, so the formations work with the reduced size. If there are no
        // bounds, the box stays empty and the member keeps the default measures of 10 each.
        if (graphic->GetModelBounds(&low, &high)) {
            bounds.Set(low, high);
            graphic->SetLocalBounds(&bounds);
        }
        if (!bounds.IsEmpty()) {
            measured.measures =
                MeasureShipModel(member->GetHullSizeClass(), bounds.Range(0), bounds.Range(1), bounds.Range(2), scale);
            // The fleet report takes the model's y extent as its width.
            measured.measures.width = bounds.Range(1) * scale * kShipReportModelScale;
        }
        const int32_t attack = member->GetAttack(-1);
        // A negative marker means that no ship has set it yet. Taking this ship's own attack makes
        // the comparison below come out equal for the first ship of a formation.
        if (attackMarker < 0) {
            attackMarker = attack;
        }
        if (current != nullptr && currentHull == kHullNone) {
            ScaleFormationForHull(*current, hull);
            currentHull = hull;
        }
        // Another hull class, or armed after unarmed (or the other way), starts a new formation.
        if ((currentHull != kHullNone && currentHull != hull) || ((attackMarker == 0) != (attack == 0))) {
            if (current != nullptr && !current->IsEmpty()) {
                formations.push_back(current);
            } else if (current != nullptr) {
                current->Release();
            }
            current = CreateFleetFormation(false);
            if (current != nullptr) {
                ScaleFormationForHull(*current, hull);
            }
            currentHull = hull;
        }
        attackMarker = attack;
        if (current != nullptr) {
            // If no formation could be created, the ship stays in the model where it is and is
            // still listed as shown.
            current->AddShip(member, graphic);
        }
        shown.push_back(measured);
        for (uint32_t i = 0; i < kShipReportFleetDisplayShips; ++i) {
            // Display ships are matched by id. The node is only remembered here; its position is
            // final only after the layout.
            if (display[i] != nullptr && display[i]->GetId() == member->GetId()) {
                displayNodes[i] = graphic;
            }
        }
        // The main node's child link keeps the graphic alive from here on. The pointers in
        // displayNodes rely on that, since they hold no reference.
        graphic->Release();
    }
    if (current != nullptr && !current->IsEmpty()) {
        // Hands the last formation and its reference to the layout. An empty one is released
        // instead, so it takes up no space in a row.
        formations.push_back(current);
    } else if (current != nullptr) {
        current->Release();
    }
    LayOutFleetFormations(formations);

    for (uint32_t i = 0; i < kShipReportFleetDisplayShips; ++i) {
        m_fleetShown[i] = displayNodes[i] != nullptr;
        if (displayNodes[i] != nullptr) {
            // Must follow the layout, which moves the ships. The translation is in row 3 of the
            // local matrix; these places do not yet include the centring.
            const gfx::Matrix* local = displayNodes[i]->GetLocalTransform(nullptr);
            m_fleetPositions[i] =
                local != nullptr ? gfx::Vec3((*local)(3, 0), (*local)(3, 1), (*local)(3, 2)) : gfx::Vec3();
        }
    }
    // The whole fleet centred on the origin, where the camera looks.
    main->InvalidateBounds();
    main->UpdateBounds();
    CBoundBox all;
    main->GetBounds(&all);
    const gfx::Vec3 centre = all.IsEmpty() ? gfx::Vec3() : all.Mid();
    float largest = 0.0f;
    if (!all.IsEmpty()) {
        // The largest of the three extents, used below for the zoom limit. It stays 0 for an empty
        // model.
        largest = all.Range(1) >= all.Range(0) ? all.Range(1) : all.Range(0);
        largest = all.Range(2) > largest ? all.Range(2) : largest;
    }
    gfx::Matrix centring = gfx::Matrix::Identity();
    // Shifts by the negated centre. For a fleet reaching from x 0 to 400 the centre is 200, and a
    // ship at 50 ends up at -150. The stored display positions get the same shift below, or the
    // bubble lines would point beside the ships.
    centring(3, 0) = -centre.x;
    centring(3, 1) = -centre.y;
    centring(3, 2) = -centre.z;
    for (uint32_t i = 0; i < kShipReportFleetDisplayShips; ++i) {
        if (m_fleetShown[i]) {
            gfx::Vec3TransformCoord(&m_fleetPositions[i], &m_fleetPositions[i], &centring);
        }
    }
    main->SetLocalTransform(&centring);
    m_modelView->SetModel(main);
    // Gives back the reference taken after creation; the model view has been handed the node just
    // before.
    main->Release();
    m_modelView->OnEvent(nullptr, EventCode(modelviewevent::ThreeQuarterView), 0, 0);
    m_modelView->SetRotationSpeed(0.0f);
    // A fleet 400 units across keeps the limit of 750, while one of 600 units gets 850, so large
    // fleets can still be seen whole.
    m_modelView->SetZoomLimits(kFleetLeastZoom, std::max(kFleetGreatestZoom, largest + kFleetZoomMargin));
}

// NextCalloutPanel does not advance the count, so the texts go to panel count + 1 and the count is
// raised afterwards. It returns a panel only when there is a model view, so m_modelView needs no
// test here.
void CShipReportWnd::AddFleetShipBubble(classStarShip& member, const gfx::Vec3& position) {
    gfx::Vec2 anchor;
    if (NextCalloutPanel(anchor) == nullptr) {
        return;
    }
    SetFieldText(GetObjId(ReportControl("ShipCallout_Title_%lu", m_calloutCount + 1).c_str()),
                 member.GetName().c_str());
    // The arguments run 1, 2, 0 for attack and then the same for defence. This order has to match
    // the placeholders in the FleetShipData text.
    SetFieldText(GetObjId(ReportControl("ShipCallout_Description_Title_%lu", m_calloutCount + 1).c_str()),
                 FormatText(GameString(kShipReportTexts, "FleetShipData"), member.GetAttack(1), member.GetAttack(2),
                            member.GetAttack(0), member.GetDefense(1), member.GetDefense(2), member.GetDefense(0))
                     .c_str());
    ++m_calloutCount;
    if (IScene* scene = m_modelView->GetScene()) {
        KeepBubble(CreateDataBubbleGraphic(scene, anchor, position));
    }
}

// Shows the panel but does not reserve it: until the caller raises m_calloutCount, another call
// returns the same one. The anchor is written only on success.
MWin* CShipReportWnd::NextCalloutPanel(gfx::Vec2& anchor) {
    // Only four panels exist: no callout past the fourth.
    if (m_modelView == nullptr || m_calloutCount >= kShipReportCallouts) {
        return nullptr;
    }
    MWin* panel = GetField(GetObjId(ReportControl("ShipCallout_Back_%lu", m_calloutCount + 1).c_str()));
    if (panel == nullptr) {
        return nullptr;
    }
    SetFieldHidden(GetObjId(ReportControl("ShipCallout_Back_%lu", m_calloutCount + 1).c_str()), 0, 0);
    const BubbleAnchor& row = kBubbleAnchors[static_cast<size_t>(m_calloutCount)];
    const WindowRect place = panel->GetRect();
    const WindowRect& view = m_modelView->GetScreenRect();
    const float width = static_cast<float>(place.right - place.left);
    const float height = static_cast<float>(place.bottom - place.top);
    // The panel's place is added to the view's screen corner. For panel 1 from x 20 to 220 in a
    // view at x 100, the line starts at 20 + 100 + 200 - 3 = 317; from y 40 to 100 in a view at y
    // 50, it starts at 40 + 50 + 30 = 120.
    anchor =
        gfx::Vec2(static_cast<float>(place.left) + static_cast<float>(view.left) + width * row.xFactor + row.xOffset,
                  static_cast<float>(place.top) + static_cast<float>(view.top) + height * row.yFactor);
    return panel;
}

// Takes over the caller's reference and releases it at the end. A bubble added to the scene gets a
// second reference for m_bubbles, which ClearDataBubbles gives back; without a scene the bubble is
// simply let go. Null is accepted.
void CShipReportWnd::KeepBubble(ISceneNode* bubble) {
    IScene* scene = m_modelView != nullptr ? m_modelView->GetScene() : nullptr;
    if (bubble == nullptr) {
        return;
    }
    if (scene != nullptr) {
        scene->AddNode(bubble);
        bubble->AddRef();
        m_bubbles.push_back(bubble);
    }
    bubble->Release();
}

// Unlike the other callouts this one raises the count first and then uses it as the panel number.
// It draws no bubble line and needs no model view.
void CShipReportWnd::AddModuleCallout(const classStarbaseModule& module) {
    // Only four panels exist: a callout past the fourth is never shown.
    if (m_calloutCount >= kShipReportCallouts) {
        return;
    }
    ++m_calloutCount;
    SetFieldHidden(GetObjId(ReportControl("ShipCallout_Back_%lu", m_calloutCount).c_str()), 0, 0);
    SetFieldText(GetObjId(ReportControl("ShipCallout_Title_%lu", m_calloutCount).c_str()), module.szName.c_str());
    SetFieldText(GetObjId(ReportControl("ShipCallout_Description_Title_%lu", m_calloutCount).c_str()),
                 FormatText("%s: %+ld", GameString("StarbaseAbilities", module.szAbility.c_str()), module.nAbilityValue)
                     .c_str());
}

// Runs last in a refresh, because it needs the model and the fleet positions that the statistics
// methods have just set up. Hiding the panels and resetting the count come before any choice, so
// callouts of the previous object do not linger.
void CShipReportWnd::CreateDataBubbles() {
    for (int32_t k = 1; k <= kShipReportCallouts; ++k) {
        SetFieldHidden(GetObjId(ReportControl("ShipCallout_Back_%lu", k).c_str()), 1, 0);
    }
    ClearDataBubbles();
    if (m_ship == nullptr) {
        return;
    }
    if (m_ship->IsFleet() && m_ship->IsDestroyed() == 0) {
        // The fleet's display ships shown in its model, the last first, each with its figures.
        auto& fleet = static_cast<CFleet&>(*m_ship);
        for (uint32_t n = kShipReportFleetDisplayShips; n > 0; --n) {
            classStarShip* member = fleet.GetDisplayShip(n - 1);
            if (m_fleetShown[n - 1] && member != nullptr) {
                AddFleetShipBubble(*member, m_fleetPositions[n - 1]);
            }
            // The flag is used up here, so a fleet gets its bubbles again only after
            // BuildFleetModel has run once more.
            m_fleetShown[n - 1] = false;
        }
        return;
    }
    classStarbase* record = m_ship->GetStarbase();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (record != nullptr && galaxy != nullptr) {
        // The last four fitted modules in list order get callouts.
        int32_t remaining = record->CountModules();
        for (QVLinkedList* node = galaxy->starbaseModules; node != nullptr && remaining > 0; node = node->GetNext()) {
            const auto* module = static_cast<const classStarbaseModule*>(node);
            if (record->HasModule(module->nID)) {
                --remaining;
                // With six fitted modules, remaining falls to 5 and 4 for the first two, which are
                // passed over, and then to 3, 2, 1 and 0 for the four that get a panel.
                if (remaining < kShipReportCallouts) {
                    AddModuleCallout(*module);
                }
            }
        }
    }
    if (record != nullptr || m_ship->IsStarbase()) {
        return;
    }
    // A ship: the component of its first role, then its best weapon, defence, survey module,
    // engine, life support, sensor and fortitude module, the hull only when nothing else came.
    classStarShip& ship = *m_ship;
    // The first test that holds decides, so a ship that can both colonize and trade shows only its
    // colonizer here. With none, role stays null and AddComponentBubble ignores it.
    CComponentDef* role = SelectAtlasModule(ship);
    if (role != nullptr) {
        // An atlas ship: its atlas module.
    } else if (ship.HasDriverStrength() != 0) {
        role = SelectCheapestFleetDrive(ship);
    } else if (ship.CanColonize()) {
        role = SelectBestColonizer(ship);
    } else if (ship.IsSpaceTruck()) {
        role = SelectCheapestSpaceTruck(ship);
    } else if (ship.CanTrade()) {
        role = SelectCheapestTrader(ship);
    } else if (ship.IsSporeShip()) {
        role = SelectCheapestSpore(ship);
    } else if (ship.CanInvade()) {
        role = SelectBestTroopCarrier(ship);
    } else if (ship.CanConstructStarbase()) {
        role = SelectCheapestStarbaseBuilder(ship);
    }
    // The order of these calls is the priority for the four panels. If role, weapon, defence and
    // survey module all get one, the engine and everything after it are dropped.
    AddComponentBubble(role);
    if (ship.GetAttack(-1) != 0) {
        AddComponentBubble(SelectBestWeapon(ship));
    }
    if (ship.GetDefense(-1) != 0) {
        AddComponentBubble(SelectBestDefense(ship));
    }
    if (ship.HasAbility(0x20) != 0) {
        AddComponentBubble(SelectBestSurveyor(ship));
    }
    AddComponentBubble(SelectBestEngine(ship));
    AddComponentBubble(SelectBestRange(ship));
    AddComponentBubble(SelectBestSensor(ship));
    AddComponentBubble(SelectCheapestFortitude(ship));
    // Counts the callouts actually made, not the components found, since AddComponentBubble may
    // turn each of them down.
    if (m_calloutCount == 0) {
        AddComponentBubble(SelectFirstHitPoints(ship));
    }
}

void CShipReportWnd::AddComponentBubble(const CComponentDef* component) {
    if (component == nullptr || m_modelView == nullptr || m_calloutCount >= kShipReportCallouts) {
        return;
    }
    // The node comes with a reference that is released at the end, so no return may be put in
    // between.
    ISceneNode* node = m_modelView->GetModelNode();
    auto* graphic = dynamic_cast<CShipGraphic*>(node);
    std::string description;
    component->GetFlavorText(m_ship != nullptr ? static_cast<uint32_t>(m_ship->nModuleStyle) : 0u, description);
    gfx::Vec2 anchor;
    // A component the model does not show, or without a description, gets no callout.
    if ((component->GetClass() == kComponentHull || graphic == nullptr ||
         graphic->FindComponentHardpoint(component) != nullptr) &&
        !description.empty() && NextCalloutPanel(anchor) != nullptr) {
        const std::string title = component->GetString("DisplayName", component->GetName());
        SetFieldText(GetObjId(ReportControl("ShipCallout_Title_%lu", m_calloutCount + 1).c_str()), title.c_str());
        SetFieldText(GetObjId(ReportControl("ShipCallout_Description_Title_%lu", m_calloutCount + 1).c_str()),
                     description.c_str());
        ++m_calloutCount;
        // The bubble line needs the ship's model to find the component; the panel shows either way.
        if (graphic != nullptr && m_modelView->GetScene() != nullptr) {
            KeepBubble(CreateComponentDataBubbleGraphic(m_modelView->GetScene(), anchor, component, graphic));
        }
    }
    if (node != nullptr) {
        node->Release();
    }
}

// Each bubble is detached from its parent before this window's reference goes. Resetting the count
// makes panel 1 the next one, but hiding the panels is left to CreateDataBubbles.
void CShipReportWnd::ClearDataBubbles() {
    for (ISceneNode* bubble : m_bubbles) {
        if (ISceneNode* parent = bubble->GetParent()) {
            parent->RemoveChild(bubble);
        }
        bubble->Release();
    }
    m_bubbles.clear();
    m_calloutCount = 0;
}

void CShipReportWnd::Refresh() {
    CreateLayout();
    if (m_ship == nullptr) {
        if (m_modelView != nullptr) {
            m_modelView->RemoveModel();
        }
        for (int32_t i = 1; i <= 12; ++i) {
            SetFieldText(GetObjId(ReportControl("ShipReport_Value_%lu", i).c_str()), "");
        }
        SetPictureFrame(GetObjId("ShipReport_Race_Logo"), "");
        SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), "");
        SetFieldText(GetObjId("ShipReport_Name_Title"), "");
        return;
    }
    SetFieldText(GetObjId("ShipReport_Name_Title"), m_ship->GetName().c_str());
    // The fleet test comes first, and a destroyed fleet falls through to the starbase and ship
    // branches. CreateDataBubbles repeats these tests, so both have to change together.
    if (m_ship->IsFleet() && m_ship->IsDestroyed() == 0) {
        ShowFleetStats();
    } else if (m_ship->GetStarbase() != nullptr) {
        ShowStarbaseStats();
    } else {
        ShowShipStats();
    }
    CreateDataBubbles();
}

// The window is tinted only while a tint is pending, and the flag is cleared once that is done, so
// repeated calls cost nothing.
void CShipReportWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    TintShipScreen(*this);
    SetTintPending(0);
}

int32_t CShipReportWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    // The camera panel's buttons turn and zoom the model view.
    if (kind >= modelviewevent::YawLeft && kind <= modelviewevent::ToggleRotation) {
        return m_modelView != nullptr ? m_modelView->OnEvent(this, EventCode(kind, m_modelView->GetId()), 0, 0) : 0;
    }
    // Kinds that stop at a screen return 1 here, before the click table is reached. A dispatched
    // click still returns 0.
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind == wevent::ButtonClicked) {
        m_clicks.Dispatch(code);
    }
    return 0;
}
