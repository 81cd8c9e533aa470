// The research screen: its layout, the technology list and its sorting, the shown technology, the
// research status, the chart's building and the screen's events.
#include "Screens/Research/ResearchWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "MapView/GameScreen.h"
#include "Rules/TechTree.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Research/ResearchTechItemEntry.h"
#include "Screens/Research/ResearchTexts.h"
#include "Screens/Research/TechCategoryColours.h"
#include "Screens/Research/TechTreeNode.h"
#include "Screens/Research/TechTreeViewWindow.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/PopupManager.h"
#include "Shell/Preferences.h"
#include "Shell/ScreenCreation.h"

#include "Rendra/BackgroundNode.h"
#include "Rendra/InterfaceIds.h"
#include "Rendra/Scene.h"

#include "Window/AppHooks.h"
#include "Window/BinkMovieWin.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/LayoutParser.h"
#include "Window/SliderWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

#include <cstring>

namespace {
// Runs the research screen: it lists what the player can research, shows one technology in detail,
// draws the chart and sets the current research. LoadScreenLayout finds the controls once, Show
// builds a requested chart, and Refresh refills the list when m_listRebuild asks for it and renews
// the figures. OnEvent receives the clicks from buttons, list and chart. ShowTechnology fills the
// detail panel, and its result tells callers whether the technology may become the current
// research. State is read through GameView, while research is set through GameActions. Hide gives
// the player back the main screen.
const char* const kResearchTexts = "ResearchWnd";
constexpr uint32_t kNoCivilizationColour = 0xFF00CCFFu;
constexpr float kTreeSpinRate = 0.0001f;
constexpr float kTreeLeastDistance = 10.0f, kTreeGreatestDistance = 200.0f;
constexpr int32_t kMovieFramesPerSecond = 30;

// The plain sound of the screen's buttons, by its alignment.
void PlayResearchClick(int32_t click) {
    // The sounds are played through the galaxy, so without one the click stays silent.
    if (const classGalaxy* galaxy = GameView::Galaxy()) {
        galaxy->PlayAlignmentClick(click);
    }
}

gfx::Color ColourOf(uint32_t argb) {
    // Unpacks alpha, red, green and blue from the highest byte down and passes them on as red,
    // green, blue, alpha, each from 0 to 1: 0xFF00CCFF becomes 0, 0.8, 1, 1.
    return gfx::Color(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                      static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}

void SetNodeColour(ISceneNode* node, uint32_t argb) {
    IColoredNode* coloured = nullptr;
    // A node without the colour interface is left alone. A successful query hands out a reference
    // of its own, which the Release below gives back.
    if (node != nullptr && node->QueryInterface(IID_IColoredNode, reinterpret_cast<void**>(&coloured)) &&
        coloured != nullptr) {
        const gfx::Color colour = ColourOf(argb);
        coloured->SetColor(0, &colour);
        coloured->Release();
    }
}

// The zoom keys: command 1 moves the chart's camera out by 20, command 0 in by 20.
constexpr float kKeyZoomStep = 20.0f;
void ResearchKeyCallback(MWin* window, int32_t command, intptr_t pressed) {
    auto* screen = dynamic_cast<CResearchWnd*>(window);
    // Only a value of 1 acts, so the key's other notifications do not zoom a second time. The
    // chart pointer is null until the layout is loaded.
    if (screen == nullptr || pressed != 1 || screen->GetTreeView() == nullptr) {
        return;
    }
    if (command == 1 || command == 0) {
        screen->GetTreeView()->ZoomBy(command == 1 ? kKeyZoomStep : -kKeyZoomStep);
    }
}

WindowRect RectOfControl(classEditFieldWin& screen, const char* name) {
    MWin* control = screen.FindByName(name);
    // A control the layout does not have gives a default rectangle, so callers can do their
    // arithmetic without a null check.
    return control != nullptr ? control->GetRect() : WindowRect{};
}

// The sort keys of the technology list; equal technologies keep no defined order.
int32_t CompareTechs(int32_t kind, int32_t a, int32_t b) {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    // Returning 0 makes all entries equal when there is no tree to compare them by.
    if (tree == nullptr) {
        return 0;
    }
    // Ids are compared before the lookup, since this order needs nothing from the entries
    // themselves.
    if (kind == CResearchWnd::kSortId) {
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    const CTechTreeEntry* ta = tree->FindEntryByID(a, true);
    const CTechTreeEntry* tb = tree->FindEntryByID(b, true);
    if (ta == nullptr || tb == nullptr) {
        return 0;
    }
    // Compares instead of subtracting, so large costs cannot overflow. It also brings the result
    // of strcmp, which may be any positive or negative number, down to 1 or -1.
    auto order = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    switch (kind) {
    case CResearchWnd::kSortCost:
        return order(civ->GetResearchCost(ta), civ->GetResearchCost(tb));
    case CResearchWnd::kSortTurns:
        return order(civ->GetTurnsToResearch(a), civ->GetTurnsToResearch(b));
    case CResearchWnd::kSortCategory:
        return order(std::strcmp(ta->GetCategory(), tb->GetCategory()), 0);
    case CResearchWnd::kSortPrerequisite:
        // Only the first prerequisite slot decides; technologies that differ in later slots alone
        // count as equal.
        return order(ta->prerequisites[0], tb->prerequisites[0]);
    case CResearchWnd::kSortName:
        return order(std::strcmp(ta->displayName.c_str(), tb->displayName.c_str()), 0);
    default:
        return 0;
    }
}

// The research the civilization's colonies put in each turn, as the last count of expenses left
// it: the budget's research spending plus the research the colonies' buildings add on top. Both
// figures hold between turns, so the screen shows what the next turn will bring.
int32_t OwnResearchPerTurn(const classCivilization& civ) {
    return civ.colonyResearchSum + civ.researchPoints;
}
} // namespace

void RegisterResearchKeys() {
    RegisterScreenKeyCallback("CResearchWnd", &ResearchKeyCallback);
}

// Finds the window under the name its constructor registers and its destructor withdraws. Callers
// must expect null, as the screen may not exist.
CResearchWnd* GetResearchScreen() {
    return dynamic_cast<CResearchWnd*>(FindCreatedScreen("CResearchWnd"));
}

void ResearchScreenAddTechnology(int32_t techId) {
    if (CResearchWnd* screen = GetResearchScreen()) {
        screen->AddTechnologyToTree(techId);
    }
}

// Registers the movie and chart control types here because LoadScreenLayout, which runs later,
// looks for controls of just these classes in the loaded layout. The name given to
// SetCreatedScreen must match the one in GetResearchScreen.
CResearchWnd::CResearchWnd(MWin* parent) : classEditFieldWin(parent) {
    SetCreatedScreen("CResearchWnd", this);
    SetName("ResearchWnd");
    if (MWinEditFields* controls = GetControlSet()) {
        RegisterMovieWindowType(*controls);
        RegisterTechTreeViewType(*controls);
    }
    SetKeyMap("ResearchKeyCallback", ResearchKeyBindings(), &ResearchKeyCallback);
    TechCategoryColours();
    ReconcileTechCategoryColoursOnce(ShellPreferences());
}

CResearchWnd::~CResearchWnd() {
    // The screen owns the reference it got from CreateBackground in LoadScreenLayout and gives it
    // back here.
    if (m_background != nullptr) {
        m_background->Release();
        m_background = nullptr;
    }
    ForgetCreatedScreen(this);
}

void CResearchWnd::LoadScreenLayout() {
    // Create and FitToPanel both call this, whichever comes first. A second run would add the sort
    // options to the spinner again and replace the background without releasing the old one.
    if (m_layoutLoaded) {
        return;
    }
    // Set before the work starts, so a call that comes back here during loading returns at once.
    m_layoutLoaded = true;
    // The cache is kept in a member because SetTreeExpanded needs it again to size the frame's
    // children.
    LoadPackage(*this, "screens\\ResearchWnd.dxpack", nullptr, {.cache = &m_layoutCache});
    // The names are resolved against the loaded controls, so this must follow LoadPackage; OnEvent
    // passes button clicks to Dispatch. The actions read m_tree when the click comes, so it does
    // not matter that the member is assigned only further down.
    m_clicks.Resolve(*this, {{"Research_Done_Button",
                              [this] {
                                  PlayResearchClick(2);
                                  Hide(1);
                              }},
                             {"Research_Expand_Button",
                              [this] {
                                  PlayResearchClick(2);
                                  SetTreeExpanded(m_expanded == 0);
                              }},
                             {"Research_Details_Button",
                              [this] {
                                  PlayResearchClick(2);
                                  OpenDetails(m_shownTech);
                              }},
                             {"Research_Resarched_Button",
                              [this] {
                                  if (m_tree != nullptr) {
                                      // Flips the chart's filter; the Refresh after it brings the
                                      // check marks of the filter buttons into line with the new
                                      // state.
                                      m_tree->SetShowResearched(!m_tree->GetShowResearched());
                                      Refresh();
                                  }
                              }},
                             {"Research_Future_Button",
                              [this] {
                                  if (m_tree != nullptr) {
                                      m_tree->SetShowUnavailable(!m_tree->GetShowUnavailable());
                                      Refresh();
                                  }
                              }},
                             {"Research_All_Button", [this] {
                                  if (m_tree != nullptr) {
                                      // Unlike the two buttons before it, this one does not
                                      // toggle: pressing it again leaves both kinds of technology
                                      // visible.
                                      m_tree->SetShowResearched(true);
                                      m_tree->SetShowUnavailable(true);
                                      Refresh();
                                  }
                              }}});
    // A control that is missing or of another class leaves its member null, which is why the code
    // that uses these members checks them first.
    m_effectList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Research_Context_Bonus_List")));
    m_techList = dynamic_cast<CCustomListBox*>(FindByName("Research_List_Back"));
    m_tree = dynamic_cast<CTechTreeViewWindow*>(GetField(GetObjId("Research_Techs_List_Back")));
    m_spinner = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Tech_Sort_Spinner")));
    m_progress = dynamic_cast<SliderWin*>(GetField(GetObjId("Research_Current_Progress")));
    m_status = dynamic_cast<SliderWin*>(GetField(GetObjId("Research_Bottom_Status")));
    m_movie = dynamic_cast<BinkMovieWin*>(FindByName("Research_Selected_Bink"));
    const char* const fixedTexts[][2] = {
        {"Research_Spending_Title", "ResearchSpending"},
        {"Research_Treaties_Title", "ResearchTreaties"},
        {"Research_Total_Title", "ResearchTotal"},
        {"Research_Done_Button", "DoneBtn"},
        {"Research_Expand_Button", "ExpandBtn"},
        {"Research_Details_Button", "DetailsBtn"},
        {"Research_Screen_Title", "ScreenTitle"},
        {"Research_Selected_Tile", "CurrentlyResearching"},
        {"Research_Weeks_Title", "TimeToComplete"},
        {"Research_Screen_Discription_Title", "ScreenHeader"},
        {"Research_Bottom_Status_Title", "CurrentlyResearching"},
        // The filter buttons' own captions.
        {"Research_Resarched_Button", "ResearchedBtn"},
        {"Research_Future_Button", "FutureBtn"},
        {"Research_All_Button", "AllBtn"},
    };
    for (const auto& row : fixedTexts) {
        SetFieldText(GetObjId(row[0]), GameString(kResearchTexts, row[1]));
    }
    // The filter buttons' decorations let clicks through to the buttons under them.
    for (const char* name :
         {"Research_Future_Button_Image", "Research_Resarched_Button_Image", "Research_Future_Button_Font"}) {
        SetFieldTransparent(GetObjId(name), 1, 0);
    }
    if (m_spinner != nullptr) {
        // Options are added in the order of the sort kinds, with the keys "SortOption0",
        // "SortOption1" and so on. An option's position is therefore its kind, and OnEvent passes
        // the spinner's value straight to SortTechnologyList.
        for (int32_t kind = 0; kind < kSortKinds; ++kind) {
            std::string key;
            FormatString(key, "SortOption%lu", static_cast<uint32_t>(kind));
            m_spinner->AddTextItem(GameString(kResearchTexts, key.c_str()), 0);
        }
    }
    if (m_techList != nullptr) {
        // Turned off for the list as a whole, as FillTechnologyList gives each entry the colour of
        // its category.
        m_techList->SetTintEntries(0);
    }
    if (m_tree != nullptr) {
        m_tree->Show();
        m_tree->SetRotationSpeed(kTreeSpinRate);
        m_tree->SetZoomLimits(kTreeLeastDistance, kTreeGreatestDistance);
        if (IScene* scene = m_tree->GetScene()) {
            const WindowRect& r = m_tree->GetScreenRect();
            m_background =
                CreateBackground(scene, gfx::Rect{r.left, r.top, r.right, r.bottom}, "./gfx/", "TechGrid.png");
            if (m_background != nullptr) {
                m_background->SetName("TechTreeBackground");
                const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
                // The OR sets the alpha byte to full whatever raceColor holds there: 0x00336699
                // becomes 0xFF336699.
                SetNodeColour(m_background, civ != nullptr ? civ->raceColor | 0xFF000000u : kNoCivilizationColour);
                m_tree->SetBackgroundNode(m_background);
                SetBackgroundTransform();
            }
        }
    }
    const WindowRect back = RectOfControl(*this, "Research_Screen_Back");
    SetSize(static_cast<int16_t>(back.right - back.left), static_cast<int16_t>(back.bottom - back.top));
    // Both rectangles are read once, while the frame still has its size from the layout.
    // SetTreeExpanded moves the frame between them, so a later reading could take the large size
    // for the normal one.
    m_normalRect = RectOfControl(*this, "Research_Tree_Frame");
    m_largeRect = RectOfControl(*this, "Research_Tree_Frame_Large");
    ShowTechnology(-1);
    m_expanded = 0;
}

// Fits the background to the chart's present place on the screen. It has to run again after each
// change of the chart's size, as SetTreeExpanded does.
void CResearchWnd::SetBackgroundTransform() {
    if (m_tree == nullptr || m_background == nullptr) {
        return;
    }
    const WindowRect& r = m_tree->GetScreenRect();
    IBackground* background = nullptr;
    if (m_background->QueryInterface(IID_IBackground, reinterpret_cast<void**>(&background)) && background != nullptr) {
        const gfx::Rect rect{r.left, r.top, r.right, r.bottom};
        background->SetScreenRect(&rect);
        gfx::Matrix scaling = gfx::Matrix::Identity();
        // The scale is relative to 1024 by 768: a chart of 512 by 384 gets 0.5 on both axes.
        scaling.m[0][0] = static_cast<float>(r.right - r.left) / 1024.0f;
        scaling.m[1][1] = static_cast<float>(r.bottom - r.top) / 768.0f;
        background->SetTextureTransform(&scaling);
        background->Release();
        m_tree->SetBackgroundMatrix(&scaling.m[0][0]);
    }
}

int32_t CResearchWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // The controls must exist before the base class creates the window, and the filter buttons
    // update their mouse transparency only after that.
    LoadScreenLayout();
    const int32_t result = classEditFieldWin::Create();
    for (const char* name : {"Research_Resarched_Button", "Research_Future_Button", "Research_All_Button"}) {
        if (MWin* button = GetField(GetObjId(name))) {
            button->UpdateMouseTransparency();
        }
    }
    return result;
}

void CResearchWnd::Update() {
    // Before creation there is nothing to renew; a requested list rebuild stays noted in
    // m_listRebuild until a later Refresh.
    if (IsCreated() != 0) {
        Refresh();
    }
}

// Returns true only for a technology that can be researched now. False covers no technology, an
// unknown id, one already known and one whose prerequisites are missing, though the last two are
// still displayed. A technology with missing prerequisites does not change m_shownTech, so the
// details button and the selection made in Show keep to the earlier one.
bool CResearchWnd::ShowTechnology(int32_t techId) {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    if (civ == nullptr) {
        return false;
    }
    CTechTree* tree = civ->GetTechTree();
    if (tree == nullptr || techId == -1) {
        m_shownTech = -1;
        SetFieldText(GetObjId("Research_Context_Text"), "");
        if (m_effectList != nullptr) {
            m_effectList->RemoveAllEntries();
        }
        return false;
    }
    const CTechTreeEntry* tech = tree->FindEntryByID(techId, false);
    // An unknown id changes nothing: the panel keeps the technology it showed before.
    if (tech == nullptr) {
        return false;
    }
    if (civ->HasTech(techId)) {
        m_shownTech = techId;
        SetFieldText(GetObjId("Research_Context_Tech_Title"), tech->displayName.c_str());
        SetFieldText(GetObjId("Research_Context_Text"), tech->description.c_str());
        SetFieldText(GetObjId("Research_Weeks_Value"), GameString(kResearchTexts, "TechAlreadyKnown"));
        if (m_progress != nullptr) {
            m_progress->SetValue(0);
        }
        ShowMovie(tech, true);
        FillEffectList(tech);
        return false;
    }
    const bool researchable = civ->HasRequiredTechs(tech);
    std::string timeText;
    const int32_t percent = civ->GetResearchPercent(techId);
    if (researchable) {
        SetFieldText(GetObjId("Research_Selected_Tile"), GameString(kResearchTexts, "CurrentlyResearching"));
        m_shownTech = techId;
        FormatResearchTime(civ, techId, timeText);
        if (m_progress != nullptr) {
            // The branch for missing prerequisites leaves the slider with an empty range, so the
            // full range has to be restored before the value is set.
            m_progress->SetRange(100, 0);
            m_progress->SetValue(percent);
        }
    } else {
        SetFieldText(GetObjId("Research_Selected_Tile"), GameString(kResearchTexts, "HypotheticalTech"));
        if (m_progress != nullptr) {
            m_progress->SetRange(0, 0);
        }
        timeText = GameString(kResearchTexts, "Unknown");
    }
    SetFieldText(GetObjId("Research_Weeks_Value"), timeText.c_str());
    SetFieldText(GetObjId("Research_Context_Tech_Title"), tech->displayName.c_str());
    SetFieldText(GetObjId("Research_Context_Text"), tech->description.c_str());
    // The bottom line is written only for a technology that can be researched; for any other it
    // keeps its earlier text.
    if (researchable) {
        std::string status;
        FormatString(status, "%s (%s)", tech->displayName, timeText);
        SetFieldText(GetObjId("Research_Bottom_Status_Value"), status.c_str());
        if (m_status != nullptr) {
            m_status->SetRange(100, 0);
            m_status->SetValue(percent);
        }
    }
    ShowMovie(tech, false);
    FillEffectList(tech);
    return researchable;
}

// Plays the technology's movie. The stand-by movie "nanometal0" is used for known technologies
// only, both when they have no movie name and when theirs does not open; for the others the
// control then stays closed.
void CResearchWnd::ShowMovie(const CTechTreeEntry* tech, bool known) {
    if (m_movie == nullptr) {
        return;
    }
    std::string name = tech->model;
    if (known && name.empty()) {
        name = "nanometal0";
    }
    // Closing first matters when nothing is opened afterwards: otherwise the movie of the previous
    // technology would stay in the control.
    m_movie->Close();
    // The movie's name comes from the rule data and becomes a file name: it must stay in its folder.
    int32_t failed = 1;
    // The result starts out as failed, so a refused name reaches the stand-by movie in the same
    // way as a file that does not open. A name such as "laser" becomes "Movies\techs\laser.bik".
    if (!name.empty() && IsValidFileName(name.c_str())) {
        std::string path;
        FormatString(path, "Movies\\techs\\%s.bik", name);
        failed = m_movie->Open(path.c_str(), kMovieFramesPerSecond, 1, 1);
    } else if (!name.empty()) {
        DebugMessage("ResearchWnd: refused the movie name '%s'", name.c_str());
    }
    if (failed != 0 && known) {
        m_movie->Open("Movies\\techs\\nanometal0.bik", kMovieFramesPerSecond, 1, 1);
    }
}

// Shows the civilization's current research, whereas ShowTechnology shows the chosen one. Both
// write the weeks value and the progress slider, so the later call wins; Refresh and the handlers
// that set the research after ShowTechnology therefore call this one last.
void CResearchWnd::UpdateResearchStatus() {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    const CTechTreeEntry* target =
        tree != nullptr && civ->currentResearch != -1 ? tree->FindEntryByID(civ->currentResearch, true) : nullptr;
    if (target == nullptr) {
        SetFieldText(GetObjId("Research_Weeks_Value"), "");
        if (m_progress != nullptr) {
            m_progress->SetValue(0);
        }
        if (m_status != nullptr) {
            m_status->SetValue(0);
        }
        return;
    }
    const int32_t percent = civ->GetResearchPercent(target->id);
    std::string timeText;
    FormatResearchTime(civ, target->id, timeText);
    if (m_progress != nullptr) {
        m_progress->SetRange(100, 0);
        m_progress->SetValue(percent);
    }
    SetFieldText(GetObjId("Research_Weeks_Value"), timeText.c_str());
    std::string status;
    FormatString(status, "%s (%s)", target->displayName, timeText);
    SetFieldText(GetObjId("Research_Bottom_Status_Value"), status.c_str());
    if (m_status != nullptr) {
        m_status->SetRange(100, 0);
        m_status->SetValue(percent);
    }
}

void CResearchWnd::FillTechnologyList() {
    if (m_techList == nullptr) {
        return;
    }
    // Emptied before the checks, so without a civilization, tree or galaxy the list stays empty
    // and does not show old entries.
    m_techList->RemoveAllEntries();
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    const classGalaxy* galaxy = GameView::Galaxy();
    if (civ == nullptr) {
        _AssertMsg("Source\\Screens\\ResearchWnd", 1111);
        return;
    }
    CTechTree* tree = civ->GetTechTree();
    if (tree == nullptr || galaxy == nullptr) {
        return;
    }
    for (int32_t id = 0; id < galaxy->techCount; ++id) {
        CTechTreeEntry* tech = tree->FindEntryByID(id, false);
        // What remains can be started at once: it is in the tree, not known yet, has its
        // prerequisites met and is allowed to this civilization.
        if (tech == nullptr || civ->HasTech(id) || !civ->HasRequiredTechs(tech) || !civ->IsTechIDAllowed(id)) {
            continue;
        }
        // The entry gets no title here, because the remaining time changes more often than the
        // list; RetitleEntries adds it during Refresh.
        auto* entry = new CResearchTechItemEntry(m_techList, &m_entryLayoutCache);
        entry->SetInternalName(tech->internalName.c_str());
        entry->SetTechId(id);
        const char* category = tech->GetCategory();
        // The category becomes part of a file name, so it is checked first. If it is refused, the
        // entry has no picture but is still coloured and listed.
        if (IsValidFileName(category)) {
            std::string picture;
            FormatString(picture, "gfx\\Thumbnails\\tech_%s.png", category);
            entry->SetPicture(picture.c_str());
        }
        entry->SetTint(GetTechCategoryColour(category));
        entry->SetHoverFlag(1);
        entry->SetAuxFlag(1);
        entry->SetVisualState(1);
        m_techList->AppendEntry(entry, 0, 0);
    }
    m_techList->UpdateScrollRange();
}

void CResearchWnd::SortTechnologyList(int32_t kind) {
    // Remembered even when there is no list, so that Refresh can put a refilled list back into the
    // chosen order.
    m_sortKind = kind;
    if (m_techList == nullptr) {
        return;
    }
    m_techList->SortEntries(
        [kind](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
            const auto* ta = dynamic_cast<const CResearchTechItemEntry*>(&a);
            const auto* tb = dynamic_cast<const CResearchTechItemEntry*>(&b);
            // Entries of another class count as equal to everything, so the comparison never reads
            // a technology id they do not have.
            return ta != nullptr && tb != nullptr ? CompareTechs(kind, ta->GetTechId(), tb->GetTechId()) : 0;
        },
        m_sortAscending ? 1 : 0);
}

CResearchTechItemEntry* CResearchWnd::GetListEntry(int32_t index) const {
    return m_techList != nullptr ? dynamic_cast<CResearchTechItemEntry*>(m_techList->GetEntry(index)) : nullptr;
}

// The ids come in the order of the entries, so the result follows the current sorting.
std::vector<int32_t> CResearchWnd::ListedTechs() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; m_techList != nullptr && i < m_techList->GetEntryCount(); ++i) {
        if (const CResearchTechItemEntry* entry = GetListEntry(i)) {
            ids.push_back(entry->GetTechId());
        }
    }
    return ids;
}

// Reads the lines back from the entries, so section titles and separators are part of the result,
// not only the effects.
std::vector<std::string> CResearchWnd::EffectLines() const {
    std::vector<std::string> lines;
    for (int32_t i = 0; m_effectList != nullptr && i < m_effectList->GetEntryCount(); ++i) {
        if (const auto* line = dynamic_cast<const CResearchBonusEntry*>(m_effectList->GetEntry(i))) {
            lines.push_back(line->GetText());
        }
    }
    return lines;
}

void CResearchWnd::FillEffectList(const CTechTreeEntry* tech) {
    if (m_effectList == nullptr) {
        return;
    }
    // The old entries go first, so a technology without effects shows an empty list and not the
    // lines of the one before it.
    m_effectList->RemoveAllEntries();
    std::vector<std::string> lines;
    ComposeTechEffectLines(tech, lines);
    for (const std::string& text : lines) {
        auto* line = new CResearchBonusEntry(m_effectList, &m_effectLayoutCache);
        line->SetText(text.c_str());
        m_effectList->AppendEntry(line, 0, 0);
    }
    m_effectList->UpdateScrollRange();
}

void CResearchWnd::SelectListEntry(int32_t techId) {
    if (m_techList == nullptr) {
        return;
    }
    // The lookup works because SetTechId also stores the id as the entry's data. An id that is not
    // listed leaves selection and scroll position as they are.
    if (CCustomListBoxEntry* entry = m_techList->FindEntryByData(techId)) {
        m_techList->SelectEntry(entry, 0);
        m_techList->ScrollToEntry(entry);
    }
}

// Runs on every Refresh, even when the list itself is kept, because the turns left depend on the
// civilization's research and change while the same technologies stay listed.
void CResearchWnd::RetitleEntries() {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    for (int32_t i = 0; m_techList != nullptr && i < m_techList->GetEntryCount(); ++i) {
        CResearchTechItemEntry* entry = GetListEntry(i);
        const CTechTreeEntry* tech =
            entry != nullptr && tree != nullptr ? tree->FindEntryByID(entry->GetTechId(), true) : nullptr;
        // An entry without a technology is reported and skipped, and the remaining entries still
        // get their titles.
        if (tech == nullptr) {
            _AssertMsg("Source\\Screens\\ResearchWnd", 1223);
            continue;
        }
        std::string timeText;
        FormatResearchTime(civ, tech->id, timeText);
        entry->SetTitle(tech->displayName.c_str(), ("(" + timeText + ")").c_str());
    }
}

void CResearchWnd::Refresh() {
    for (const auto& [name, node] : m_builder.Categories()) {
        if (node != nullptr) {
            node->ResetSubtree();
        }
    }
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    // The order of the steps counts: fill, sort, then choose, as the choice may fall on the first
    // entry of the sorted list. Titles and status follow further down because they read the new
    // entries and the research that was just set.
    if (m_listRebuild != 0) {
        FillTechnologyList();
        SortTechnologyList(m_sortKind);
        int32_t target = civ != nullptr ? civ->currentResearch : -1;
        // Without a current research the first listed technology is taken. If the list is empty,
        // the target stays -1 and ShowTechnology clears the panel.
        if (target == -1) {
            if (const CResearchTechItemEntry* first = GetListEntry(0)) {
                target = first->GetTechId();
            }
        }
        // The research is set only if the technology can be researched now, so a target that has
        // become known since is displayed but not chosen again.
        if (ShowTechnology(target) && civ != nullptr) {
            GameActions::Civ(civ->GetSlot())->SetCurrentResearch(target);
            SelectListEntry(target);
        }
        m_listRebuild = 0;
    }
    RetitleEntries();
    UpdateResearchStatus();
    if (m_tree != nullptr) {
        // The check marks are the reverse of the filter: an image is checked while the chart
        // leaves that kind of technology out.
        SetFieldChecked(GetObjId("Research_Resarched_Button_Image"), m_tree->GetShowResearched() ? 0 : 1);
        SetFieldChecked(GetObjId("Research_Future_Button_Font"), m_tree->GetShowUnavailable() ? 0 : 1);
    }
    const char* money = GameString("Units", "Money");
    // Own research and the treaties' share are shown apart and then as a sum: 120 and 30 give a
    // total of 150. Without a civilization all three are 0.
    const int32_t spending = civ != nullptr ? OwnResearchPerTurn(*civ) : 0;
    const int32_t treaties = civ != nullptr ? civ->GetShareTreatyBonus(kTreatyShareResearch) : 0;
    std::string text;
    FormatString(text, "%ld %s", spending, money);
    SetFieldText(GetObjId("Research_Spending_Value"), text.c_str());
    FormatString(text, "%ld %s", treaties, money);
    SetFieldText(GetObjId("Research_Treaties_Value"), text.c_str());
    FormatString(text, "%ld %s", spending + treaties, money);
    SetFieldText(GetObjId("Research_Total_Value"), text.c_str());
    ShowNoMoneyHint();
}

void CResearchWnd::ShowNoMoneyHint() {
    // Without any research money every technology says "Never": the screen says why and where the
    // budget is changed.
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    // Uses the same sum as the total in Refresh, so the hint appears exactly when that total is
    // zero or negative.
    const bool noMoney =
        civ != nullptr && OwnResearchPerTurn(*civ) + civ->GetShareTreatyBonus(kTreatyShareResearch) <= 0;
    const uint32_t hint = GetObjId("Research_No_Money_Text");
    SetFieldText(hint, noMoney ? GameString(kResearchTexts, "NoResearchMoney") : "");
    SetFieldHidden(hint, noMoney ? 0 : 1, 0);
}

void CResearchWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    // The request is dropped only after a rebuild has been carried out; without a chart control it
    // stays pending.
    if (m_treeRebuild != 0 && m_tree != nullptr) {
        RebuildTechnologyTree();
        m_treeRebuild = 0;
    }
    classEditFieldWin::Show();
    // The panel is filled again with the last shown technology, and only then is the chart's
    // selection set, since ShowTechnology may change m_shownTech.
    ShowTechnology(m_shownTech);
    if (m_tree != nullptr) {
        m_tree->SelectTech(m_shownTech);
    }
}

void CResearchWnd::SetTintPending(int32_t value) {
    classEditFieldWin::SetTintPending(value);
    // The chart is marked as well, because ApplyTint later calls the chart's own ApplyTint besides
    // colouring this window.
    if (m_tree != nullptr) {
        m_tree->SetTintPending(value);
    }
}

// Does more than colour the screen: it asks for a new list, rebuilds the chart, clears the shown
// technology and sets m_firstShowing, so that the next closing looks for the capital. It does all
// this only while a tint is pending and takes the mark away at the end.
void CResearchWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // This only asks for the new list; the next Refresh fills it.
    m_listRebuild = 1;
    if (IsCreated() == 0) {
        Create();
    }
    const uint32_t colour = GetInterfaceColor();
    SetTint(colour);
    SetNodeColour(m_background, colour);
    if (m_tree != nullptr) {
        m_tree->ApplyTint();
        RebuildTechnologyTree();
        // Comes after the rebuild so that it reaches the nodes just made and not the ones they
        // replaced.
        m_tree->InvalidateNodeStates();
    }
    m_firstShowing = 1;
    ShowTechnology(-1);
    classEditFieldWin::SetTintPending(0);
}

int32_t CResearchWnd::Hide(int32_t alsoParent) {
    // A screen already hidden returns here, so that a second call does not change the main
    // screen's mode or open the capital's window.
    if (IsHiddenInTree() != 0) {
        return 0;
    }
    const int32_t result = classEditFieldWin::Hide(alsoParent);
    GiveBackMainScreen();
    return result;
}

void CResearchWnd::GiveBackMainScreen() {
    // A main screen hidden already (every screen put away for the title screen or the game's end)
    // is not shown again by a panel that goes with it.
    CGameScreen* main = GetGameScreen();
    if (main == nullptr || main->IsHiddenInTree() != 0) {
        return;
    }
    // The first closing after a game starts or loads opens the capital's planet window; every
    // other closing gives the main screen its map back.
    classPlanet* capital = nullptr;
    if (m_firstShowing != 0) {
        // Used up by this closing, whether or not a capital is found. The return above comes
        // earlier, so closing while the main screen is hidden saves the flag for a later closing.
        m_firstShowing = 0;
        // Finding the capital moves it to another planet when the old one was lost.
        classCivilization* civ = GameActions::Civ(GameView::PlayerSlot());
        capital = civ != nullptr ? civ->GetCapitalPlanet(0) : nullptr;
    }
    // Null stands for two cases that end alike: this is not the first closing, or the civilization
    // has no capital to show.
    if (capital == nullptr) {
        main->SetPanelMode(panelmode::None, false);
        return;
    }
    // A planet window that exists already gets its colours before it is opened.
    if (classEditFieldWin* planetWindow = FindCreatedScreen("CPlanetWnd")) {
        planetWindow->ApplyTint();
    }
    PlanetScreens().OpenPlanetScreen(capital, panelmode::None);
}

CTechTreeNode* CResearchWnd::AddTechnologyToTree(int32_t techId) {
    return m_builder.AddTechnology(techId);
}

void CResearchWnd::RebuildTechnologyTree() {
    // Builder and chart are both emptied before the first technology is added, so that no node of
    // the old tree is mixed with the new ones.
    m_builder.Clear();
    if (m_tree != nullptr) {
        m_tree->ResetTree();
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    for (int32_t id = 0; galaxy != nullptr && id < galaxy->techCount; ++id) {
        m_builder.AddTechnology(id);
    }
    // The chart gets its root only after all technologies have been added. If the builder has made
    // no root, the chart stays as ResetTree left it.
    if (m_tree != nullptr && m_builder.GetRoot() != nullptr) {
        m_tree->SetRoot(m_builder.GetRoot());
    }
}

void CResearchWnd::SetTreeExpanded(bool expanded) {
    // Asking for the present state again returns before anything is moved, so the view is not
    // centred anew without need.
    if ((m_expanded != 0) == expanded) {
        return;
    }
    m_expanded = expanded ? 1 : 0;
    // These three areas are hidden while the chart is large and come back when it shrinks.
    for (const char* name : {"Research_List_Frame", "Research_Selected_Outer_Back", "Research_Spending_Container"}) {
        SetFieldHidden(GetObjId(name), expanded ? 1 : 0, 0);
    }
    SetFieldText(GetObjId("Research_Expand_Button"),
                 GameString(kResearchTexts, expanded ? "ContractBtn" : "ExpandBtn"));
    if (MWin* frame = FindByName("Research_Tree_Frame")) {
        const WindowRect& r = expanded ? m_largeRect : m_normalRect;
        frame->SetPosition(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top));
        frame->SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
        for (int i = 0; i < frame->ChildCount(); ++i) {
            if (MWin* child = frame->GetChildLocked(i)) {
                // The children were laid out for the frame's old size, so their sizes are taken
                // from the cached layout again once the frame has its new one.
                ReapplyLayoutSizes(m_layoutCache, child);
            }
        }
    }
    // Must follow the resizing above, because it reads the chart's rectangle. Centring the view
    // comes last, when size and anchor are both settled.
    SetBackgroundTransform();
    if (m_tree != nullptr) {
        m_tree->SetCentredAnchor(expanded);
        m_tree->Recentre();
    }
}

void CResearchWnd::FitToPanel(bool panel) {
    // May run before Create, so the layout is loaded here; without it there would be no
    // "Research_Screen_Back" to take the panel's size from.
    LoadScreenLayout();
    if (panel) {
        const WindowRect back = RectOfControl(*this, "Research_Screen_Back");
        SetSize(static_cast<int16_t>(back.right - back.left), static_cast<int16_t>(back.bottom - back.top));
    } else if (ITavarinAppHooks* hooks = GetAppHooks()) {
        SetSize(static_cast<int16_t>(hooks->GetScreenWidth()), static_cast<int16_t>(hooks->GetScreenHeight()));
    }
}

bool CResearchWnd::TakePopupRecord(CMessageData* /*message*/, const PopupRequest& request) {
    // A flag of 1 asks for the full screen, any other value for the panel size. Only the size is
    // taken from the request, and the result is false in both cases.
    FitToPanel(request.Flag != 1);
    return false;
}

void CResearchWnd::OpenDetails(int32_t techId) {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    // No popup opens if the id leads to no entry, for instance when there is no tree to search.
    if (CTechTreeEntry* tech = tree != nullptr ? tree->FindEntryByID(techId, true) : nullptr) {
        ShowTechDetailsPopup(tech);
    }
}

void CResearchWnd::LeaveScreen() {
    // Closing gives the main screen back its map (or the capital's planet window the first time).
    Hide(1);
}

// Handles a choice in the chart. Each click is heard, and a second sound follows only when the
// technology becomes the current research. With thenClose the screen closes even if it did not,
// whereas a double click in the list closes it only after setting the research.
void CResearchWnd::ChooseFromTree(int32_t techId, bool thenClose) {
    PlayResearchClick(1);
    if (ShowTechnology(techId)) {
        if (const classCivilization* civ = GameView::Civ(GameView::PlayerSlot())) {
            GameActions::Civ(civ->GetSlot())->SetCurrentResearch(techId);
        }
        // Must come after SetCurrentResearch, because it reads the civilization's current research
        // and not techId.
        UpdateResearchStatus();
        SelectListEntry(techId);
        PlayResearchClick(3);
    }
    if (thenClose) {
        LeaveScreen();
    }
}

// Returns 1 for an event that is dealt with here, even if it had no effect, and 0 for one it does
// not know. The switch looks only at the kind, while button clicks pass on the whole code so that
// Dispatch can find the button.
int32_t CResearchWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    auto techEntryOf = [this](EventParam p) -> CResearchTechItemEntry* {
        auto* entry = reinterpret_cast<CCustomListBoxEntry*>(p);
        // Both lists send the same kinds of event. Entries of the effect list are turned away
        // here, and without an effect list every entry is.
        if (entry == nullptr || m_effectList == nullptr || entry->GetList() == m_effectList) {
            return nullptr;
        }
        return dynamic_cast<CResearchTechItemEntry*>(entry);
    };
    switch (kind) {
    case wevent::ButtonClicked:
        m_clicks.Dispatch(code);
        return 1;
    case wevent::SpinnerDisplayClicked:
        PlayResearchClick(2);
        // A click on the spinner's display reverses the direction and keeps the sort key; stepping
        // the spinner does the opposite.
        m_sortAscending = !m_sortAscending;
        SortTechnologyList(m_sortKind);
        return 1;
    case wevent::SpinnerStepped:
        PlayResearchClick(2);
        SortTechnologyList(static_cast<int32_t>(p1));
        return 1;
    case wevent::EntryActivated:
        if (CResearchTechItemEntry* entry = techEntryOf(p2)) {
            // A listed technology may have become unavailable since the list was filled, so the
            // result of ShowTechnology decides before the research is set.
            if (ShowTechnology(entry->GetTechId())) {
                PlayResearchClick(3);
                if (m_tree != nullptr) {
                    // Keeps the chart's selection in step with the list; ChooseFromTree does the
                    // same the other way round through SelectListEntry.
                    m_tree->SelectTech(entry->GetTechId());
                }
                if (const classCivilization* civ = GameView::Civ(GameView::PlayerSlot())) {
                    GameActions::Civ(civ->GetSlot())->SetCurrentResearch(entry->GetTechId());
                }
                UpdateResearchStatus();
            }
        }
        return 1;
    case wevent::EntryDoubleClicked:
        if (CResearchTechItemEntry* entry = techEntryOf(p2)) {
            const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
            CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
            const CTechTreeEntry* tech = tree != nullptr ? tree->FindEntryByID(entry->GetTechId(), true) : nullptr;
            // Tests the same two conditions under which ShowTechnology returns true, but without
            // filling the panel, as the screen closes right afterwards.
            if (tech != nullptr && !civ->HasTech(tech->id) && civ->HasRequiredTechs(tech)) {
                GameActions::Civ(civ->GetSlot())->SetCurrentResearch(tech->id);
                UpdateResearchStatus();
                LeaveScreen();
            }
        }
        return 1;
    case wevent::EntryRightClicked:
        if (CResearchTechItemEntry* entry = techEntryOf(p2)) {
            OpenDetails(entry->GetTechId());
        }
        return 1;
    case techtreeevent::Chosen:
        ChooseFromTree(static_cast<int32_t>(p1), false);
        return 1;
    case techtreeevent::DoubleClicked:
        ChooseFromTree(static_cast<int32_t>(p1), true);
        return 1;
    case techtreeevent::SelectionHidden:
        if (const classCivilization* civ = GameView::Civ(GameView::PlayerSlot())) {
            // The panel goes back to the current research when the chart's selection is hidden.
            // This has to come first, because the chart is then told to select whatever
            // m_shownTech holds.
            ShowTechnology(civ->currentResearch);
        }
        if (m_tree != nullptr) {
            m_tree->SelectTech(m_shownTech);
        }
        return 1;
    case techtreeevent::DetailsAsked:
        OpenDetails(static_cast<int32_t>(p1));
        return 1;
    case 0x400:
    case 0x401:
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case wevent::ValueChanged:
        // A scroll notification has nothing to move in a technology entry: consumed.
        return 1;
    default:
        return 0;
    }
}
