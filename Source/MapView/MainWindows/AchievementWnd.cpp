// The achievement popup: its layout and scene view, the texts by improvement kind, the star scene
// and Done.
#include "MapView/MainWindows/AchievementWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "Graphics/StarGraphic.h"
#include "Graphics/Starbox.h"
#include "Platform/Gfx/GfxMath.h"
#include "Foundation/Helpers.h"
#include "MapView/ModelViewWindow.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetImprovement.h"
#include "Rendra/BoundBox.h"
#include "Rendra/Camera.h"
#include "Rendra/Scene.h"
#include "Shell/ImprovementMessageData.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/PopupManager.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"
#include "Window/LayoutPackage.h"

namespace {
const char* const kAchievementLayout = "screens\\AchievementWnd.dxpack";
const char* const kAchievementTexts = "AchievementWnd";
const char* const kImprovementPictureFolder = "Gfx/Improvements/query/";
constexpr uint32_t kSceneViewType = 12348;
constexpr uint32_t kNoAchievementControl = 0xFFFF;
constexpr int32_t kAchievementStars = 2000;
constexpr int32_t kAchievementNebulae = 50;
constexpr float kSceneStarSize = 2.0f;
constexpr float kSceneExtent = 10000.0f;
constexpr float kScenePlanetSize = 10.0f;
// The length of (-50, 0, -50): the square root of 5000, about 70.71.
constexpr float kSceneCameraDistance = 70.71f;
constexpr float kScenePi = 3.14159265358979f;

std::string BuilderName(int32_t civIndex) {
    // A negative index or an unknown civilization gives an empty name, and the texts are then
    // formatted with that.
    const classCivilization* civ = civIndex >= 0 ? GameView::Civ(civIndex) : nullptr;
    if (civ == nullptr) {
        return std::string();
    }
    return civ->displayName.empty() ? civ->name : civ->displayName;
}
} // namespace

CAchievementWnd::CAchievementWnd(MWin* parent) : classEditFieldWin(parent) {
    // Registered in the constructor so that the type is known before Create loads the layout.
    if (MWinEditFields* controls = GetControlSet()) {
        controls->RegisterCustomType(kSceneViewType, &CreateSceneViewControl, nullptr, nullptr, "SceneViewWindow");
    }
    SetName("AchievementWnd");
}

CAchievementWnd::~CAchievementWnd() {
    // The window owns the record, whereas the planet is merely pointed to and must outlive its use
    // here.
    delete m_message;
}

classEditFieldWin* CreateAchievementWnd(MWin* parent) {
    return new CAchievementWnd(parent);
}

void CAchievementWnd::SetMessage(CImprovementMessageData* message, const classPlanet* planet) {
    // Passing the record already held must not delete it, or m_message would point to freed
    // memory. A null message drops the old record, and Refresh then blanks the fields.
    if (message != m_message) {
        delete m_message;
    }
    m_message = message;
    m_planet = planet;
}

bool CAchievementWnd::TakePopupRecord(CMessageData* message, const PopupRequest& request) {
    auto* record = dynamic_cast<CImprovementMessageData*>(message);
    if (record == nullptr) {
        // Ownership passes only when the answer is true; a refused record is left untouched.
        return false;
    }
    // The planet becomes null if the request carries none or an object of another type. The window
    // then has no planet name and builds no scene.
    SetMessage(record, dynamic_cast<classPlanet*>(request.Planet));
    return true;
}

bool CAchievementWnd::KindTexts(int32_t kind, std::string& titleKey, std::string& textKey) {
    switch (kind) {
    case kImprovementSuperProject:
        titleKey = "AchievementBuiltTitle";
        textKey = "AchievementBuilt";
        return true;
    // Galactic achievements use the Wonder keys, while the Achievement keys belong to super
    // projects.
    case kImprovementGalacticAchievement:
        titleKey = "WonderBuiltTitle";
        textKey = "WonderBuilt";
        return true;
    case kImprovementTradeGood:
        titleKey = "TradeGoodBuiltTitle";
        textKey = "TradeGoodBuilt";
        return true;
    default:
        // Cleared so that a caller reusing its strings does not keep the keys of an earlier kind.
        titleKey.clear();
        textKey.clear();
        return false;
    }
}

int32_t CAchievementWnd::Create() {
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, kAchievementLayout, "Achievement_Window_Back", {.tooltips = 1, .fit = BackFit::AtBack});
        m_titleId = GetObjId("Achievement_Title");
        // Null if the control is missing or of another type, so each use of m_sceneView has to
        // check it first.
        m_sceneView = dynamic_cast<CSceneViewWnd*>(GetField(GetObjId("Achievement_Model")));
        m_iconId = GetObjId("Achievement_Icon");
        m_textId = GetObjId("Achievement_FText");
        m_headlineId = GetObjId("Achievement_Headline_Title");
        m_doneId = GetObjId("Achievement_Done_Button");
        // The fields stay blank until Refresh fills them from the record.
        SetFieldText(m_titleId, "");
        SetFieldFormattedText(m_textId, "");
        SetFieldText(m_headlineId, "");
        SetPictureFrame(m_iconId, nullptr);
        if (MWin* done = GetField(m_doneId)) {
            done->SetText(GameString(kAchievementTexts, "DoneBtn"));
        }
        if (m_sceneView != nullptr) {
            m_sceneView->Show();
            m_sceneView->SetupCamera();
            m_sceneView->SetRotationSpeed(0.0f);
            // The sky is made once per window. BuildScene hangs the star under it by way of
            // GetBackgroundNode.
            if (CStarbox* sky = CreateStarbox(m_sceneView->GetScene(), kAchievementStars, kAchievementNebulae, false)) {
                m_sceneView->SetBackgroundNode(sky);
                // Gives up this function's own reference once the view has been handed the node;
                // sky must not be used after this.
                sky->Release();
            }
        }
    }
    return classEditFieldWin::Create();
}

void CAchievementWnd::Refresh() {
    // A missing record and a record without an improvement are treated alike: both take the
    // blanking branch.
    IPlanetImprovement* improvement = m_message != nullptr ? m_message->GetImprovement() : nullptr;
    if (improvement != nullptr) {
        std::string titleKey, textKey, title, text;
        const std::string builder = BuilderName(m_message->raceNumber);
        const std::string name = improvement->GetDisplayName();
        const int32_t kind = improvement->GetType();
        // For a kind without keys the title and text stay empty, but the headline and picture are
        // still set.
        if (KindTexts(kind, titleKey, textKey)) {
            title = GameString(kAchievementTexts, titleKey.c_str());
            const char* format = GameString(kAchievementTexts, textKey.c_str());
            if (kind == kImprovementGalacticAchievement) {
                // This text takes the improvement's name twice, the others once. The number and
                // order of values must stay in step with the placeholders in the text section.
                FormatString(text, format, builder, name, name);
            } else {
                FormatString(text, format, builder, name);
            }
        }
        const std::string planetName = m_planet != nullptr ? m_planet->GetName() : std::string();
        const std::string headline = FormatText(GameString(kAchievementTexts, "BreakingNews"), planetName);
        // The picture is named by the improvement data: a plain name inside the query pictures only.
        const std::string pictureName = improvement->GetQueryGraphicName();
        // A name such as "dome.png" becomes "Gfx/Improvements/query/dome.png". A name that is not
        // a plain file name gives an empty path, and the picture field is then set to null.
        const std::string picture =
            IsPlainFileName(pictureName) ? std::string(kImprovementPictureFolder) + pictureName : std::string();
        SetFieldText(m_titleId, title.c_str());
        SetPictureFrame(m_iconId, picture.empty() ? nullptr : picture.c_str());
        SetFieldFormattedText(m_textId, text.c_str());
        SetFieldText(m_headlineId, headline.c_str());
    } else {
        SetFieldText(m_titleId, "");
        SetPictureFrame(m_iconId, nullptr);
        SetFieldFormattedText(m_textId, "");
        SetFieldText(m_headlineId, "");
    }
    // The scene is kept across refreshes. Done resets the flag through ClearScene, so the next
    // Refresh builds it for the planet held then. If BuildScene gives up early the flag stays
    // false and a later Refresh tries again.
    if (!m_sceneBuilt) {
        BuildScene();
    }
    uint32_t colour = GetInterfaceColor();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (m_planet != nullptr && galaxy != nullptr) {
        if (const classCivilization* owner = GameView::Civ(m_planet->GetOwner())) {
            // A colour of 0 counts as unset and leaves the interface colour in place. Otherwise
            // the top byte is forced to full alpha: 0x00336699 becomes 0xFF336699.
            if (owner->interfaceColor != 0) {
                colour = owner->interfaceColor | 0xFF000000u;
            }
        }
    }
    SetTint(colour);
}

void CAchievementWnd::BuildScene() {
    if (m_planet == nullptr || m_sceneView == nullptr || m_sceneView->GetScene() == nullptr) {
        return;
    }
    // Empties the view first, so a rebuild does not add a second star and planet.
    m_sceneView->ClearScene();
    IScene* scene = m_sceneView->GetScene();
    // The star stands off to one side, up and behind; the planet's light comes from it.
    gfx::Vec3 light{-1.0f, 0.0f, 0.0f};
    if (classStar* star = m_planet->GetStar()) {
        if (CStarGraphic* graphic = CreatePlanetSceneStar(scene, *star, kSceneStarSize, {1.0f, 1.0f, 1.0f, 1.0f})) {
            const float r = RandomRange(0.0f, 100.0f);
            const float s = RandomRange(15.0f, 25.0f);
            // Below 50 the star goes to the negative side at half of s, otherwise to the positive
            // side at twice s. With s = 20 that is x = -10 or x = 40; over the whole range x is
            // -12.5 to -7.5 or 30 to 50.
            const float x = r < 50.0f ? -0.5f * s : 2.0f * s;
            gfx::Matrix place;
            gfx::MatrixTranslation(&place, x, 7.5f, 15.0f);
            graphic->SetLocalTransform(&place);
            m_sceneView->AddSceneNode(graphic, m_sceneView->GetBackgroundNode());
            graphic->Release();
            // The star's position negated, which points from the star to the planet at the origin:
            // x = -10 gives (10, -7.5, -15). Without a star graphic the default direction set
            // above remains.
            light = {-x, -7.5f, -15.0f};
        }
    }
    // The planet as the map draws it, at the display size of the announcement, named after it and
    // turned by chance about the vertical axis; under the root, where the camera looks.
    PlanetSceneLook look;
    look.lightDirection = light;
    look.radius = kScenePlanetSize;
    // The light direction is part of the look passed in here, which is why the star has to be
    // placed before the planet is created.
    if (ISceneNode* graphic = CreatePlanetSceneGraphic(scene, *m_planet, look)) {
        graphic->SetName(m_planet->GetName().c_str());
        gfx::Matrix spin;
        // The range from minus pi to pi covers one full turn.
        gfx::MatrixRotationY(&spin, RandomRange(-kScenePi, kScenePi));
        graphic->SetLocalTransform(&spin);
        m_sceneView->AddSceneNode(graphic, nullptr);
        graphic->Release();
    }
    // The view's own light has a fixed direction. The one that depends on the star went into the
    // planet's look.
    m_sceneView->SetLight({-1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    // The view keeps the orbit camera SetupCamera aimed at the origin: a fixed eye and direction
    // on that camera smears the star box's points into streaks. It stands as far from the planet
    // as the eye at (-50, 0, -50).
    if (ICamera* camera = m_sceneView->GetCamera()) {
        camera->SetDistance(kSceneCameraDistance, true);
    }
    if (ISceneNode* root = scene->GetRoot()) {
        CBoundBox box;
        // A cube 20000 units wide around the origin, far larger than the star's greatest offset of
        // 50 on an axis.
        box.Set({-kSceneExtent, -kSceneExtent, -kSceneExtent}, {kSceneExtent, kSceneExtent, kSceneExtent});
        root->SetLocalBounds(&box);
    }
    // Set last, after the early return above, so the flag is true only once the building steps
    // have run.
    m_sceneBuilt = true;
}

void CAchievementWnd::ClearScene() {
    if (m_sceneView != nullptr) {
        m_sceneView->ClearScene();
    }
    // Reset even without a scene view, so the flag does not claim a scene that is gone.
    m_sceneBuilt = false;
}

int32_t CAchievementWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    // Depends on the numeric order of the event constants. Kinds inside the range that the switch
    // below does not list still answer 0.
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    const uint32_t control = code & 0xFFFF;
    // m_doneId is 0xFFFF until Create looks it up, and the low 16 bits of a code can have that
    // same value. The last test keeps such an event from closing the window.
    if (kind == wevent::ButtonClicked && control == m_doneId && m_doneId != kNoAchievementControl) {
        Hide(1);
        // Only the scene goes; the record is kept until SetMessage replaces it or the window is
        // destroyed.
        ClearScene();
    }
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case wevent::ButtonClicked:
        // Clicks and mouse moves are answered as handled wherever they fall in the window, not
        // just on Done.
        return 1;
    default:
        return 0;
    }
}
