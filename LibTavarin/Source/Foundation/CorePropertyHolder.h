// A name-to-value map with an optional parent holder that answers the names it lacks, so that
// an object built from a definition inherits every property it does not override.
#pragma once

#include "Foundation/CorePropertyValue.h"
#include "Foundation/CoreRefCount.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// {D4EF30EF-FBAD-4CA0-B4EF-047526824AB4}
inline constexpr CoreGuid IID_ICorePropertyHolder = CoreGuid::FromString("D4EF30EF-FBAD-4CA0-B4EF-047526824AB4");

using CorePropertyVisitor = void (*)(const std::string& name, const CCorePropertyValue& value, void* userData);

class ICorePropertyHolder : public ICoreUnknown {
public:
    // Own properties first, then each holder up the parent chain.
    virtual bool HasProperty(std::string_view name) = 0;
    virtual bool HasOwnProperty(std::string_view name) = 0;
    // A copy of the own value, else of the first holder up the chain that has it, else empty.
    virtual void GetProperty(CCorePropertyValue& out, std::string_view name) = 0;
    // The own entry; one missing is made first, as a copy of what the parent chain answers.
    virtual CCorePropertyValue& GetPropertyRef(std::string_view name) = 0;
    virtual uint32_t GetPropertyCount() = 0;
    // Stores a copy of what the source answers for the name; false when it has nothing.
    virtual bool CopyPropertyFrom(std::string_view name, ICorePropertyHolder* source) = 0;
    // Stores a copy under the name, replacing, and answers the stored entry.
    virtual CCorePropertyValue& SetProperty(std::string_view name, const CCorePropertyValue& value) = 0;
    virtual void RemoveProperty(std::string_view name) = 0;
    virtual void RemoveAll() = 0;
    // The parent with a reference for the caller, or null.
    virtual ICorePropertyHolder* GetParent() = 0;
    // Holds a reference on the new parent (null for none) and gives up the old one.
    virtual void SetParent(ICorePropertyHolder* parent) = 0;
    // Calls visit for every own property in ascending name order.
    virtual void ForEach(CorePropertyVisitor visit, void* userData) = 0;
    // Drops the parent and every own property, then copies the source's own properties.
    virtual bool CopyAllFrom(ICorePropertyHolder* source) = 0;

protected:
    virtual ~ICorePropertyHolder() = default;
};

class CCorePropertyHolder : public CoreRefCounted<ICorePropertyHolder> {
public:
    CCorePropertyHolder() = default;
    ~CCorePropertyHolder() override = default;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    bool HasProperty(std::string_view name) override;
    bool HasOwnProperty(std::string_view name) override;
    void GetProperty(CCorePropertyValue& out, std::string_view name) override;
    CCorePropertyValue& GetPropertyRef(std::string_view name) override;
    uint32_t GetPropertyCount() override { return static_cast<uint32_t>(m_properties.size()); }
    bool CopyPropertyFrom(std::string_view name, ICorePropertyHolder* source) override;
    CCorePropertyValue& SetProperty(std::string_view name, const CCorePropertyValue& value) override;
    void RemoveProperty(std::string_view name) override;
    void RemoveAll() override { m_properties.clear(); }
    ICorePropertyHolder* GetParent() override;
    void SetParent(ICorePropertyHolder* parent) override;
    void ForEach(CorePropertyVisitor visit, void* userData) override;
    bool CopyAllFrom(ICorePropertyHolder* source) override;

private:
    // The first holder up the parent chain that has the name as its own, with a reference for
    // the caller, or null. The walk ends at a holder met before, so a chain that loops back on
    // itself cannot hold it up.
    ICorePropertyHolder* FindOwnerUpChain(std::string_view name);

    CoreRef<ICorePropertyHolder> m_parent;
    std::map<std::string, CCorePropertyValue, std::less<>> m_properties;
};
