// Improvements on the surface: where an improvement may stand, the choice of a tile, setting and
// removing improvements, the per-name counts behind placement limits, and the operations on every
// improvement at once (loss of technology, owner bonuses, the capital swap).
#include "Civs/Civilization.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Rules/TechTree.h"
#include "Planets/PlanetsShared.h"
#include "Rules/SuperAbilities.h"

#include <algorithm>
#include <strings.h>

namespace {
// FindWeakestImprovement starts above any yield.
constexpr int32_t kNoYield = 2000000000;
// A chain of target records can be no deeper than the records there are; this bounds a loop.
constexpr int32_t kMaxTargetDepth = 256;

// What the placement rules read of an object: its property holder's values.
class PropertyView {
public:
    // QueryInterface hands over a reference of its own, so the pointer is adopted and not counted
    // a second time. A null object, or one without properties, leaves the view empty.
    explicit PropertyView(ICoreUnknown* object) {
        void* out = nullptr;
        if (object != nullptr && object->QueryInterface(IID_ICorePropertyHolder, &out)) {
            m_holder = CoreRef<ICorePropertyHolder>::Adopt(static_cast<ICorePropertyHolder*>(out));
        }
    }
    // The readers below use the holder without checking it, so test the view first.
    explicit operator bool() const { return static_cast<bool>(m_holder); }
    bool Has(std::string_view key) const { return m_holder->HasProperty(key); }
    // Accepts signed and unsigned integers. For a value of another type it answers false and
    // leaves out as it was.
    bool Int(std::string_view key, int32_t& out) const {
        CCorePropertyValue value;
        m_holder->GetProperty(value, key);
        if (value.GetType() != CCorePropertyValue::kInt && value.GetType() != CCorePropertyValue::kUInt) {
            return false;
        }
        out = value.GetScalar<int32_t>();
        return true;
    }
    bool Text(std::string_view key, std::string& out) const {
        CCorePropertyValue value;
        m_holder->GetProperty(value, key);
        return value.GetString(out);
    }
    std::string Name() const {
        std::string name;
        Text("S_InternalName", name);
        return name;
    }
    // Only the first letter of the type is looked at, in either case.
    bool IsDemolition() const {
        std::string type;
        return Text("S_Type", type) && !type.empty() && (type[0] == 'D' || type[0] == 'd');
    }

private:
    CoreRef<ICorePropertyHolder> m_holder;
};

// A null improvement gives an empty name, which the placement rules treat as unknown and not as a
// match.
std::string InternalNameOf(IPlanetImprovement* improvement) {
    std::string name;
    if (improvement != nullptr) {
        improvement->GetInternalName(name);
    }
    return name;
}

classCivilization* OwnerCivilization(classPlanet* planet) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy && planet ? galaxy->GetCivilization(planet->GetOwner()) : nullptr;
}

// Gives the civilization's own set, so inserting or erasing through the pointer changes it
// directly. Other kinds are not tracked per civilization and give null.
std::set<int32_t>* BuiltSetOf(classCivilization* civ, int32_t kind) {
    switch (kind) {
    case kImprovementSuperProject:
        return &civ->builtSuperProjects;
    case kImprovementGalacticAchievement:
        return &civ->builtGalacticAchievements;
    case kImprovementTradeGood:
        return &civ->builtTradeGoods;
    default:
        return nullptr;
    }
}

// The demolition rule: a built improvement that is not protected, or may be destroyed by hand.
bool CanDemolish(IPlanetImprovement* improvement) {
    return improvement != nullptr && improvement->GetState() == kImprovementBuilt &&
           (!improvement->IsProtected() || improvement->CanDestroyManually());
}

// The level rules shared by CanBuildAt and CanReplaceAt; answers whether they settle the question.
bool LevelRuleDecides(const PropertyView& object, int32_t level, bool& answer) {
    // A negative level refuses everything. A tile at level 2 takes only an object whose
    // EnhanceLevel is 2. At level 0 the mere presence of the property refuses the object. Only an
    // object without it on a level 0 tile leaves the question open, and answer is then not set.
    int32_t enhance = 0;
    const bool hasEnhance = object.Int("EnhanceLevel", enhance);
    if (level < 0) {
        answer = false;
        return true;
    }
    if (level > 0) {
        answer = hasEnhance && enhance == level;
        return true;
    }
    if (object.Has("EnhanceLevel")) {
        answer = false;
        return true;
    }
    return false;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Placement rules

bool CPlanetSurface::CanBuildAt(ICoreUnknown* object, SurfacePos pos) {
    // Depth 0 starts the walk down the upgrade targets.
    return CanBuildAtDepth(object, pos, 0);
}

// The tests run from general to specific: demolition, the queue, the tile's level, then the
// upgrade rules. On an empty tile the placement limit decides. On an occupied tile the object must
// upgrade what stands there, directly or through its chain of targets.
bool CPlanetSurface::CanBuildAtDepth(ICoreUnknown* object, SurfacePos pos, int32_t depth) {
    const PropertyView view(object);
    if (!view || !InGrid(pos.x, pos.y)) {
        return false;
    }
    IPlanetImprovement* onTile = GetImprovement(pos);
    // Demolition is judged before the queue test, so a queued entry at the position does not
    // prevent it.
    if (view.IsDemolition()) {
        return CanDemolish(onTile);
    }
    if (IsQueuedAt(pos)) {
        return false;
    }
    bool answer = false;
    // An answer from the level rule is final: neither the improvement on the tile nor the
    // placement limits are looked at after it.
    if (LevelRuleDecides(view, GetTileLevel(pos), answer)) {
        return answer;
    }
    CPlanetImpDatabase* database = ImprovementDatabase();
    std::string target;
    const bool hasTarget = view.Text("S_UpgradeTarget", target);
    if (onTile == nullptr) {
        const std::string name = view.Name();
        // A target of * upgrades whatever stands on the tile, so it needs something there.
        if (hasTarget && target == "*") {
            return false;
        }
        if (!hasTarget || name.empty()) {
            return true;
        }
        const int32_t limit = database ? database->GetPlacementLimit(name.c_str()) : 0;
        // A limit of 0 or less means unlimited. The counts tested are those of the target and its
        // chain; the object's own count is the business of IsPlacementLimitReached.
        return limit <= 0 || !ChainAtLimit(target, limit);
    }
    const std::string onName = InternalNameOf(onTile);
    // Only a finished improvement can be upgraded, and only by an object that names a target.
    if (onTile->GetState() != kImprovementBuilt || !hasTarget || onName.empty()) {
        return false;
    }
    // A protected improvement gives way only to an upgrade that names it, not to one that fits
    // anything.
    if (onTile->IsProtected() && target == "*") {
        return false;
    }
    if (onName == target || target == "*") {
        return true;
    }
    // The target's own record must be buildable here, down the chain of targets; a chain that
    // loops is followed no further than the records there are.
    CPlanetImpDBRecord* next = database ? database->FindRecord(target.c_str()) : nullptr;
    // Suppose A targets B, B targets C, and C stands on the tile. A does not match, so B's record
    // is tried in its place; its target is C, and the answer is true.
    return next != nullptr && depth < kMaxTargetDepth && CanBuildAtDepth(next, pos, depth + 1);
}

// The caller's limit is held against the target and every link of its chain, not against each
// link's own limit. With a limit of 1, a target count of 0 and a link count of 1, the answer is
// true.
bool CPlanetSurface::ChainAtLimit(const std::string& target, int32_t limit) const {
    if (GetImprovementCount(target) >= limit) {
        return true;
    }
    CPlanetImpDatabase* database = ImprovementDatabase();
    for (const std::string& link : database ? database->GetUpgradeChain(target) : std::vector<std::string>()) {
        if (GetImprovementCount(link) >= limit) {
            return true;
        }
    }
    return false;
}

// Judges putting an object in place of what stands there, not upgrading it. That is why a match
// between the object's target and the improvement on the tile is refused here but accepted by
// CanBuildAt. Entries in the build queue are not considered.
bool CPlanetSurface::CanReplaceAt(ICoreUnknown* object, SurfacePos pos) {
    const PropertyView view(object);
    if (!view || !InGrid(pos.x, pos.y)) {
        return false;
    }
    IPlanetImprovement* onTile = GetImprovement(pos);
    if (view.IsDemolition()) {
        return CanDemolish(onTile);
    }
    bool answer = false;
    if (LevelRuleDecides(view, GetTileLevel(pos), answer)) {
        return answer;
    }
    std::string target;
    const bool hasTarget = view.Text("S_UpgradeTarget", target);
    const std::string name = view.Name();
    // An object that upgrades anything is never a replacement.
    if (hasTarget && target == "*") {
        return false;
    }
    if (onTile != nullptr) {
        const std::string onName = InternalNameOf(onTile);
        // Refuses a protected improvement, the same improvement again, and the very one the object
        // would upgrade.
        if (onTile->IsProtected() || (!onName.empty() && onName == name) || (hasTarget && onName == target)) {
            return false;
        }
    }
    CPlanetImpDatabase* database = ImprovementDatabase();
    if (hasTarget && !name.empty() && database != nullptr) {
        const int32_t limit = database->GetPlacementLimit(name.c_str());
        return limit <= 0 || !ChainAtLimit(target, limit);
    }
    return true;
}

// Looks at the object's own count only, not at its upgrade chain. Without a database, a name or a
// positive limit the answer is false.
bool CPlanetSurface::IsPlacementLimitReached(ICoreUnknown* object) {
    const PropertyView view(object);
    CPlanetImpDatabase* database = ImprovementDatabase();
    if (!view || database == nullptr) {
        return false;
    }
    const std::string name = view.Name();
    const int32_t limit = name.empty() ? 0 : database->GetPlacementLimit(name.c_str());
    return limit > 0 && GetImprovementCount(name) >= limit;
}

// Scores every tile where the object may stand and keeps the highest. A plain tile scores 1, and a
// bonus tile scores its multiplier times the object's value for that resource. A value of 3 on a
// multiplier of 2 scores 6 and beats any plain tile. Bonus tiles that do not raise the best score
// are kept aside as fallbacks. An object without properties gets the default position.
SurfacePos CPlanetSurface::FindBestTile(ICoreUnknown* object) {
    const PropertyView view(object);
    if (!view) {
        return {};
    }
    struct Fallback {
        float multiplier;
        SurfacePos pos;
    };
    int32_t best = 0;
    SurfacePos result;
    std::vector<Fallback> fallbacks;
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            const SurfacePos pos{x, y};
            if (!CanBuildAt(object, pos)) {
                continue;
            }
            const PlanetTile& tile = *Tile(x, y);
            int32_t enhance = 0;
            // A raised tile that matches the object's enhancement level ends the search at once,
            // whatever the other tiles would score.
            if (tile.level > 0 && view.Int("EnhanceLevel", enhance) && enhance == tile.level) {
                return pos;
            }
            float multiplier = tile.bonusMultiplier;
            const int32_t code = tile.bonusCode;
            const bool plain = code == 0;
            int32_t score = 0;
            if (plain) {
                score = 1;
            } else if (code > 0 && code < kDistrictBonusCount) {
                int32_t value = 0;
                if (view.Int(kDistrictBonusResourceKeys[code], value)) {
                    // The multiplier is cut to a whole number before it is multiplied: 2.5 with a
                    // value of 3 gives 6, not 7.
                    score = static_cast<int32_t>(multiplier) * value;
                } else if (std::string_view(kDistrictBonusResourceKeys[code]) == "Food") {
                    multiplier = 1.0f;
                }
            }
            // The comparison is strict, so among equal scores the first tile found wins, going
            // down each column from the left.
            if (score > best) {
                best = score;
                result = pos;
            } else if (!plain) {
                fallbacks.push_back({multiplier, pos});
            }
        }
    }
    // Used only when the scan chose no tile. The bonus tile with the smallest multiplier is then
    // given up first, and the stable sort keeps scan order among equals.
    if (result == SurfacePos{} && !fallbacks.empty()) {
        std::stable_sort(fallbacks.begin(), fallbacks.end(),
                         [](const Fallback& a, const Fallback& b) { return a.multiplier < b.multiplier; });
        result = fallbacks.front().pos;
    }
    return result;
}

// Finds the improvement that gives least of the resource named by key, for instance to choose what
// to give up. Only normal, unprotected ones with a nonzero value count, and on equal yields the
// first found stays. If none qualifies, the default position is returned.
SurfacePos CPlanetSurface::FindWeakestImprovement(std::string_view key) {
    int32_t best = kNoYield;
    SurfacePos result;
    const int32_t zero = 0;
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            const PlanetTile& tile = *Tile(x, y);
            IPlanetImprovement* improvement = tile.improvement.Get();
            if (improvement == nullptr || improvement->GetType() != kImprovementNormal || improvement->IsProtected()) {
                continue;
            }
            IPlanetImprovement* queued = FindQueuedAt({x, y});
            const int32_t value = improvement->GetInt(key, &zero);
            // A tile with a different improvement waiting in the queue is already due to change
            // and is passed over. An improvement that is itself the queued one stays in the
            // search.
            if ((queued != nullptr && queued != improvement) || value == 0) {
                continue;
            }
            // An unfinished improvement yields nothing yet. Against built ones yielding 4 and 6 it
            // counts as 0 and is chosen.
            const int32_t yield = improvement->GetState() == kImprovementBuilt
                                      ? DistrictBonusYield(value, key, tile.bonusCode, tile.bonusMultiplier)
                                      : 0;
            if (yield < best) {
                best = yield;
                result = {x, y};
            }
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Setting, counting and removing

bool CPlanetSurface::SetImprovementAt(SurfacePos pos, IPlanetImprovement* improvement, int32_t state) {
    // Sets the cost, places the improvement, attaches it and updates the counts, in that order.
    // The limits are not tested here, so the caller must have asked the placement rules first.
    if (improvement == nullptr || !InGrid(pos.x, pos.y)) {
        return false;
    }
    classCivilization* civ = OwnerCivilization(m_planet);
    const int32_t zero = 0;
    // A Hive owner pays a quarter for industry, but at least 1: a cost of 100 becomes 25, and a
    // cost of 3 becomes 1 because the division gives 0.
    if (civ != nullptr && civ->GetSuperAbility() == kSuperAbilityHive && improvement->GetInt("Industry", &zero) > 0) {
        improvement->SetCost(std::max(improvement->GetCost() / 4, 1));
    }
    PlanetTile& tile = *Tile(pos.x, pos.y);
    if (IPlanetImprovement* existing = tile.improvement.Get()) {
        // The existing improvement is asked for the new cost before the tile changes hands, since
        // the assignment below may release it.
        improvement->SetCost(existing->UpdateCostForOwner(improvement->GetCost(), civ, true));
        // A built improvement keeps the tile, and the new one is only attached to the position. An
        // unfinished one is replaced straight away.
        if (existing->GetState() != kImprovementBuilt) {
            tile.improvement = CoreRef<IPlanetImprovement>(improvement);
        }
    } else {
        tile.improvement = CoreRef<IPlanetImprovement>(improvement);
    }
    improvement->Attach(this, pos, state);
    // Counted in whatever state it is placed, so queued improvements use up the placement limit as
    // well.
    CountPlacement(improvement);
    if (civ != nullptr) {
        // Special kinds enter the owner's set on placement. UncountPlacement takes them out again.
        if (std::set<int32_t>* built = BuiltSetOf(civ, improvement->GetType())) {
            built->insert(improvement->GetSpecialID());
        }
    }
    return true;
}

// Raises the count of the improvement and of each limited record that its upgrade chain reaches,
// so that an upgraded improvement still uses up the limit of what it came from or leads through.
// Improvements without a limit of their own are not counted. Whatever is raised here must be
// lowered once in UncountPlacement.
void CPlanetSurface::CountPlacement(IPlanetImprovement* improvement) {
    const int32_t zero = 0;
    const std::string name = InternalNameOf(improvement);
    if (improvement == nullptr || improvement->GetInt("PlacementLimit", &zero) <= 0 || name.empty()) {
        return;
    }
    ++m_improvementCounts[name];
    CPlanetImpDatabase* database = ImprovementDatabase();
    CPlanetImpDBRecord* own = improvement->GetRecord();
    if (database == nullptr || own == nullptr) {
        return;
    }
    for (int32_t i = 0; i < database->GetCount(); ++i) {
        CPlanetImpDBRecord* record = database->GetRecordAt(i);
        if (own->UpgradeChainReaches(record) && record->GetInt("PlacementLimit") > 0) {
            ++m_improvementCounts[record->GetInternalName()];
        }
    }
}

// Lowers the links of the chain only; the count of the name itself is left to the caller. A link
// that was never counted gets no entry, and no count falls below 0.
void CPlanetSurface::LowerChainCounts(const std::string& name) {
    CPlanetImpDatabase* database = ImprovementDatabase();
    if (database == nullptr || name.empty() || database->GetPlacementLimit(name.c_str()) <= 0) {
        return;
    }
    for (const std::string& link : database->GetUpgradeChain(name)) {
        auto found = m_improvementCounts.find(link);
        if (found != m_improvementCounts.end()) {
            found->second = std::max(found->second - 1, 0);
        }
    }
}

// Undoes both things SetImprovementAt recorded: the placement counts and the entry in the owner's
// set. The set is cleaned even when the improvement has no placement limit.
void CPlanetSurface::UncountPlacement(IPlanetImprovement* improvement) {
    if (improvement == nullptr) {
        return;
    }
    const int32_t zero = 0;
    const std::string name = InternalNameOf(improvement);
    if (improvement->GetInt("PlacementLimit", &zero) >= 1 && !name.empty()) {
        // Each count that placing raised is lowered once: the name's own and its chain's.
        int32_t& count = m_improvementCounts[name];
        count = std::max(count - 1, 0);
        LowerChainCounts(name);
    }
    classCivilization* civ = OwnerCivilization(m_planet);
    if (civ != nullptr) {
        if (std::set<int32_t>* built = BuiltSetOf(civ, improvement->GetType())) {
            built->erase(improvement->GetSpecialID());
        }
    }
}

// An unforced removal leaves a protected improvement alone unless it may be destroyed by hand. A
// forced one ignores protection, as the capital swap needs.
void CPlanetSurface::RemoveImprovement(SurfacePos pos, bool forced) {
    IPlanetImprovement* improvement = GetImprovement(pos);
    if (improvement == nullptr) {
        if (!forced) {
            ReleaseTileImprovement(pos);
        }
        return;
    }
    if (!forced && improvement->IsProtected() && !improvement->CanDestroyManually()) {
        return;
    }
    const int32_t zero = 0;
    // A forced removal of a limited improvement (an upgrade taking its place) keeps the counts.
    // Any other removal lowers each count its placing raised once, and no more: lowering the
    // name's and its chain's counts again here would let a planet build past its placement limit.
    if (!(forced && improvement->GetInt("PlacementLimit", &zero) >= 1)) {
        UncountPlacement(improvement);
    }
    // The release comes last because it may free the improvement that the steps above still read.
    ReleaseTileImprovement(pos);
}

// The queue entry is dropped first. It goes even when the improvement on the tile is protected and
// stays.
void CPlanetSurface::RemoveImprovementAt(SurfacePos pos) {
    if (IPlanetImprovement* queued = FindQueuedAt(pos)) {
        RemoveFromQueue(queued);
    }
    RemoveImprovement(pos, false);
}

// ---------------------------------------------------------------------------------------------
// Operations on every improvement

int32_t CPlanetSurface::RemoveImprovementsWithoutTech() {
    // Clears the build queue first, then the tiles. The number returned covers built improvements
    // only, not dropped queue entries. Without a colony or a tech tree nothing is changed.
    classColony* colony = m_planet ? m_planet->GetColony() : nullptr;
    classCivilization* civ = OwnerCivilization(m_planet);
    CTechTree* tree = civ ? civ->GetTechTree() : nullptr;
    if (colony == nullptr || tree == nullptr) {
        return 0;
    }
    auto lacksTech = [tree](IPlanetImprovement* improvement) {
        CPlanetImpDBRecord* record = improvement->GetRecord();
        int32_t id = 0;
        // A record that names no required technology never counts as lacking one.
        return record != nullptr && record->TryGetInt("TechRequirementID", id) &&
               tree->FindEntryByID(id, false) == nullptr;
    };
    // The index moves on only past entries that stay, since erasing one brings the next into its
    // place.
    for (size_t i = 0; i < m_buildQueue.size();) {
        // The local reference keeps the entry alive while the tile and the queue let go of it.
        CoreRef<IPlanetImprovement> entry = m_buildQueue[i];
        if (!lacksTech(entry.Get())) {
            ++i;
            continue;
        }
        const SurfacePos pos = entry->GetPosition();
        IPlanetImprovement* onTile = GetImprovement(pos);
        // If the tile holds the same record, the queued improvement is the one standing there and
        // is removed with its counts. Otherwise it was waiting over an older improvement, so only
        // its own counts are taken back and the older one stays.
        if (onTile != nullptr && onTile->GetRecord() == entry->GetRecord()) {
            RemoveImprovement(pos, false);
        } else {
            UncountPlacement(entry.Get());
        }
        m_buildQueue.erase(m_buildQueue.begin() + static_cast<std::ptrdiff_t>(i));
    }
    int32_t removed = 0;
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            // Holds a reference because the improvement is still needed while it is being removed.
            CoreRef<IPlanetImprovement> built(GetImprovement(x, y));
            if (!built || built->GetState() != kImprovementBuilt || built->IsProtected()) {
                continue;
            }
            CPlanetImpDBRecord* record = built->GetRecord();
            const int32_t id = record ? record->GetInt("TechRequirementID") : 0;
            if (tree->FindEntryByID(id, false) != nullptr) {
                continue;
            }
            // The colony takes the effects back while the improvement is still on its tile.
            colony->RemoveImprovementEffects(built.Get());
            RemoveImprovementAt({x, y});
            ++removed;
        }
    }
    // The current construction may be an entry just dropped from the queue, so it is forgotten.
    // The call that follows is made for its effect, as its result is not used.
    m_currentConstruction.Reset();
    GetCurrentConstruction();
    return removed;
}

// The replacement is created before anything is removed, so a missing record or a failed creation
// leaves the surface as it was. SetHomeworld calls this when its flag changes. The answer is 1
// after a swap and 0 otherwise.
int32_t CPlanetSurface::SwapCapitalImprovement(bool toCapital) {
    CPlanetImpDatabase* database = ImprovementDatabase();
    const char* oldName = toCapital ? "InitialColony" : "CapitalCity";
    const char* newName = toCapital ? "CapitalCity" : "InitialColony";
    IPlanetImprovement* old = FindImprovement(oldName, kImprovementBuilt);
    CPlanetImpDBRecord* record = database ? database->FindRecord(newName) : nullptr;
    IPlanetImprovement* made = nullptr;
    if (old == nullptr || record == nullptr || !record->CreateImprovement(&made)) {
        return 0;
    }
    CoreRef<IPlanetImprovement> replacement = CoreRef<IPlanetImprovement>::Adopt(made);
    // The position is copied now, because the old improvement may be gone after the removal.
    const SurfacePos pos = old->GetPosition();
    RemoveImprovement(pos, true);
    return SetImprovementAt(pos, replacement.Get(), kImprovementBuilt) ? 1 : 0;
}

// For a built improvement the owner's records are asked first, and the tiles are scanned only if
// they know nothing of it. Any other state goes straight to the scan, where names match without
// regard to case.
IPlanetImprovement* CPlanetSurface::FindImprovement(std::string_view name, int32_t state) {
    const std::string wanted(name);
    if (state == kImprovementBuilt) {
        if (classCivilization* civ = OwnerCivilization(m_planet)) {
            IPlanetImprovement* found = civ->FindOwnImprovementNamed(wanted.c_str());
            if (found == nullptr) {
                found = civ->FindOwnedObjectByName(wanted.c_str());
            }
            if (found != nullptr) {
                // One that the owner has on another surface answers null here, without a scan of
                // the tiles.
                return found->GetSurface() == this ? found : nullptr;
            }
            static const std::set<std::string> kEmpireWide = {"OrbitalFleetCommandCenter", "OmegaDefenseSystem",
                                                              "SecretPoliceCenter", "ReeducationCenter",
                                                              "HyperionShipyard"};
            // For these names the owner's answer is final, so not finding one ends the search.
            if (kEmpireWide.count(wanted) != 0) {
                return nullptr;
            }
        }
    }
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            IPlanetImprovement* improvement = GetImprovement(x, y);
            if (improvement != nullptr && improvement->GetState() == state &&
                strcasecmp(InternalNameOf(improvement).c_str(), wanted.c_str()) == 0) {
                return improvement;
            }
        }
    }
    return nullptr;
}

// The terraforming call goes to the civilization, so it is not limited to this planet. The rest
// concerns only Hive owners and the tiles of queued positions.
void CPlanetSurface::ApplyOwnerBonuses() {
    classCivilization* civ = OwnerCivilization(m_planet);
    if (civ == nullptr) {
        return;
    }
    if (civ->FindOwnedObjectByName("OrbitalTerraformer") != nullptr) {
        civ->ApplyTerraformingToColonies();
    }
    if (civ->GetSuperAbility() != kSuperAbilityHive) {
        return;
    }
    const int32_t zero = 0;
    for (const CoreRef<IPlanetImprovement>& entry : m_buildQueue) {
        IPlanetImprovement* onTile = GetImprovement(entry->GetPosition());
        if (onTile != nullptr && onTile->GetInt("Industry", &zero) > 0) {
            // Starting again from the base cost keeps repeated calls from piling up. A base cost
            // of 80 gives 20 every time, not 20 and then 5.
            onTile->SetCost(onTile->GetBaseCost());
            onTile->SetCost(std::max(onTile->GetCost() / 4, 1));
        }
    }
}

// Adds to the list without clearing it. The pointers carry no reference, so they hold only while
// the improvements stay on their tiles.
void CPlanetSurface::GetBuiltImprovements(std::vector<IPlanetImprovement*>& list, bool includeProtected) {
    for (const PlanetTile& tile : m_tiles) {
        IPlanetImprovement* improvement = tile.improvement.Get();
        if (improvement != nullptr && improvement->GetState() == kImprovementBuilt &&
            (includeProtected || !improvement->IsProtected())) {
            list.push_back(improvement);
        }
    }
}

// Compares the record itself, not its name. Only what stands on the tiles is counted, so an
// upgrade waiting over a built improvement is left out.
int32_t CPlanetSurface::CountImprovementsOfRecord(CPlanetImpDBRecord* record, bool includeUnfinished) {
    int32_t count = 0;
    for (const PlanetTile& tile : m_tiles) {
        IPlanetImprovement* improvement = tile.improvement.Get();
        if (improvement != nullptr && improvement->GetRecord() == record &&
            (includeUnfinished || improvement->GetState() == kImprovementBuilt)) {
            ++count;
        }
    }
    return count;
}

// Adds to the set without clearing it. With a limit of 2, a name counted twice goes in and one
// counted once does not.
void CPlanetSurface::CollectImprovementsAtLimit(std::set<std::string>& names) {
    CPlanetImpDatabase* database = ImprovementDatabase();
    for (const auto& [name, count] : m_improvementCounts) {
        if (count >= (database ? database->GetPlacementLimit(name.c_str()) : 0)) {
            names.insert(name);
        }
    }
}
