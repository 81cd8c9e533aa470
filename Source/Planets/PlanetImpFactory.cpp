// The improvement factories, the record iterator and the record operations that go through them:
// whether a civilization may build an improvement on a planet, and making placed improvements.
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Rules/TechTree.h"

#include <cstring>
#include <tuple>

namespace {
// Routes a record's build check and creation to a factory chosen by class identifier, and walks
// the database's records by position. CPlanetImpDBRecord::CanBuild and CreateImprovement resolve
// the factory through FactoryOf, which asks the database's GetFactory; that lookup map is ordered
// by CoreGuidLess and GuidKey. The default factory then applies the tech, kind and surface rules
// or makes the improvement. The iterator keeps a plain pointer to its database, so the database
// must outlive it, and Init must come before a walk.
auto GuidKey(const CoreGuid& guid) {
    return std::make_tuple(guid.data1, guid.data2, guid.data3,
                           std::string_view(reinterpret_cast<const char*>(guid.data4), sizeof guid.data4));
}
} // namespace

bool CoreGuidLess::operator()(const CoreGuid& a, const CoreGuid& b) const {
    // The last eight bytes take part as a view of fixed length, so a zero byte does not end the
    // comparison. Identifiers that differ only there stay separate map keys.
    return GuidKey(a) < GuidKey(b);
}

// ---------------------------------------------------------------------------------------------
// Records through their factory

bool CPlanetImpDBRecord::QueryInterface(const CoreGuid& iid, void** out) {
    if (out == nullptr) {
        return false;
    }
    *out = nullptr;
    // Each of the three identifiers yields the ICorePropertyHolder pointer, so the receiver must
    // convert from that base.
    if (iid == IID_ICoreUnknown || iid == IID_IPlanetImpDBRecord || iid == IID_ICorePropertyHolder) {
        *out = static_cast<ICorePropertyHolder*>(this);
        AddRef();
        return true;
    }
    return false;
}

namespace {
// The record's factory: its "G_Factory" class, falling back to the default class.
IPlanetImpFactory* FactoryOf(CPlanetImpDBRecord* record, CPlanetImpDatabase* database) {
    if (database == nullptr) {
        return nullptr;
    }
    // Starting from the default class lets a record without "G_Factory" go through the same
    // lookup; this relies on TryGetGUID leaving classId alone when it fails.
    CoreGuid classId = CLSID_CDefaultPlanetImpFactory;
    const bool named = record->TryGetGUID("G_Factory", classId);
    IPlanetImpFactory* factory = database->GetFactory(classId);
    // A named class that is not registered gives null here and falls back. An unnamed record has
    // already asked for the default, so a second lookup would add nothing.
    if (factory == nullptr && named) {
        factory = database->GetFactory(CLSID_CDefaultPlanetImpFactory);
    }
    return factory;
}
} // namespace

bool CPlanetImpDBRecord::CanBuild(classPlanet* planet, int32_t civSlot) {
    IPlanetImpFactory* factory = FactoryOf(this, m_database);
    return factory != nullptr && factory->CanBuild(this, planet, civSlot);
}

bool CPlanetImpDBRecord::CreateImprovement(IPlanetImprovement** out) {
    IPlanetImpFactory* factory = FactoryOf(this, m_database);
    return factory != nullptr && factory->CreateImprovement(this, out);
}

bool CPlanetImpDBRecord::UpgradeChainReachesImprovement(IPlanetImprovement* improvement) {
    return improvement != nullptr && UpgradeChainReaches(improvement->GetRecord());
}

// ---------------------------------------------------------------------------------------------
// The default factory

bool CDefaultPlanetImpFactory::CreateImprovement(CPlanetImpDBRecord* record, IPlanetImprovement** out) {
    if (out == nullptr || record == nullptr) {
        return false;
    }
    auto* improvement = new CPlanetImprovement();
    improvement->SetRecord(record);
    improvement->AddRef();
    *out = improvement;
    return true;
}

bool CDefaultPlanetImpFactory::CanBuild(CPlanetImpDBRecord* record, classPlanet* planet, int32_t civSlot) {
    classGalaxy* galaxy = GetGalaxy();
    // Slot -1 stands for no civilization and is never passed to the galaxy.
    classCivilization* civ = galaxy && civSlot != -1 ? galaxy->GetCivilization(civSlot) : nullptr;
    if (record == nullptr || civ == nullptr) {
        return false;
    }
    const int32_t kind = record->GetType();
    const int32_t specialId = record->GetInt("SpecialID");
    const int32_t techId = record->GetInt("TechRequirementID");
    const std::string techName = record->GetString("S_TechRequirement");

    CTechTree* tree = civ->GetTechTree();
    // This lookup also runs for id 0, which GetInt gives when "TechRequirementID" is missing, so
    // the tree must answer an entry for 0 before such a record can pass.
    if (tree == nullptr || tree->FindEntryByID(techId, false) == nullptr) {
        return false;
    }
    if (techId != 0 && !civ->HasTech(techId)) {
        return false;
    }
    // The requirement by name adds to the one by id: a record that carries both needs both met.
    if (!techName.empty() && !civ->HasTechNamed(techName.c_str())) {
        return false;
    }
    if (techId != 0 && !civ->IsTechAllowed(tree->FindEntryByID(techId, false))) {
        return false;
    }
    // Super projects are limited per civilization. Achievements and trade goods are also limited
    // across the galaxy and need a major civilization; other kinds have no such limit.
    switch (kind) {
    case kImprovementSuperProject:
        if (civ->FindOwnImprovementNamed(record->GetInternalName()) != nullptr ||
            civ->HasBuiltSuperProject(specialId)) {
            return false;
        }
        break;
    case kImprovementGalacticAchievement:
        if (civ->civType != kCivTypeMajor || galaxy->IsWonderBuilt(specialId) ||
            civ->HasBuiltGalacticAchievement(specialId)) {
            return false;
        }
        break;
    case kImprovementTradeGood:
        if (civ->civType != kCivTypeMajor || galaxy->IsTradeGoodTaken(specialId) || civ->HasBuiltTradeGood(specialId)) {
            return false;
        }
        break;
    default:
        break;
    }
    std::string name;
    if (record->TryGetString("S_InternalName", name) && civ->IsImprovementBlocked(name.c_str())) {
        return false;
    }
    // Without a planet or its surface the answer is false, even when the checks above have passed.
    CPlanetSurface* surface = planet ? planet->GetSurface() : nullptr;
    return surface != nullptr && !surface->IsPlacementLimitReached(record);
}

// ---------------------------------------------------------------------------------------------
// The iterator and the database's factories

void CPlanetImpDBIterator::Init(const CPlanetImpDatabase* database) {
    m_database = database;
    m_cursor = 0;
}

CPlanetImpDBRecord* CPlanetImpDBIterator::First() {
    m_cursor = 0;
    return Current();
}

CPlanetImpDBRecord* CPlanetImpDBIterator::Current() const {
    return m_database ? m_database->GetRecordAt(m_cursor) : nullptr;
}

CPlanetImpDBRecord* CPlanetImpDBIterator::Next() {
    if (m_database == nullptr || m_cursor >= m_database->GetCount()) {
        return nullptr;
    }
    // The cursor stops at the count. With three records it runs 0, 1, 2, then 3, where Current
    // answers null and further calls no longer advance.
    ++m_cursor;
    return Current();
}

bool CPlanetImpDatabase::CreateIterator(CPlanetImpDBIterator** out) const {
    if (out == nullptr) {
        return false;
    }
    auto* iterator = new CPlanetImpDBIterator();
    iterator->Init(this);
    iterator->AddRef();
    *out = iterator;
    return true;
}

IPlanetImpFactory* CPlanetImpDatabase::GetFactory(const CoreGuid& classId) {
    auto found = m_factories.find(classId);
    if (found != m_factories.end()) {
        return found->second.Get();
    }
    if (classId == CLSID_CDefaultPlanetImpFactory) {
        CoreRef<IPlanetImpFactory> factory(new CDefaultPlanetImpFactory());
        // The plain pointer is taken before the move, because the map entry owns the factory
        // afterwards.
        IPlanetImpFactory* raw = factory.Get();
        m_factories.emplace(classId, std::move(factory));
        return raw;
    }
    return nullptr;
}
