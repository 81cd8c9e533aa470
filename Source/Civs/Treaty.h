// Treaties between two civilizations: the source grants or performs, the target receives. Two
// kinds last (a share of the source's economy or research); four are one-shot actions carried out
// when activated (break an alliance, declare war, break a share treaty of either kind). Both
// civilizations hold a counted reference; the last release destroys the treaty.
#pragma once

#include "Foundation/CoreRefCount.h"

#include <cstdint>

class MemBuffer;
class classCivilization;

enum TreatyKind : int32_t {
    kTreatyBreakAlliance = 1,
    kTreatyDeclareWar = 2,
    kTreatyShareEconomy = 3,
    kTreatyShareResearch = 4,
    kTreatyBreakShareEconomy = 5,
    kTreatyBreakShareResearch = 6,
};

class ITreaty {
public:
    virtual int32_t GetType() const = 0;
    virtual classCivilization* GetSourceCiv() const = 0;
    virtual classCivilization* GetTargetCiv() const = 0;
    virtual void SetActive(bool on) = 0;
    virtual bool IsActive() const = 0;
    virtual void Recalculate() = 0;
    // Appends the treaty's image as one length-prefixed chunk.
    virtual uint32_t Save(MemBuffer& buffer) const = 0;
    // Reads an image (the bytes after its length word); the indexes are resolved to the galaxy's
    // civilizations. False when the image is cut short.
    virtual bool Load(const uint8_t* bytes, uint32_t count, int32_t version) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

protected:
    ~ITreaty() = default;
};

// The two share treaties.
class IShareBonusTreaty {
public:
    virtual int32_t GetSharePercent() const = 0;
    virtual int32_t GetBonus() const = 0;
    // A bonus as a saved game counted it (the load's own count could differ from the turn's).
    virtual void RestoreBonus(int32_t bonus) = 0;

protected:
    ~IShareBonusTreaty() = default;
};

// The count comes first, so that the last release deletes the treaty from its own start.
class CTreaty : public CCoreRefCount, public ITreaty {
public:
    int32_t AddRef() override { return CCoreRefCount::AddRef(); }
    int32_t Release() override { return CCoreRefCount::Release(); }
    int32_t GetType() const override { return m_kind; }
    classCivilization* GetSourceCiv() const override { return m_source; }
    classCivilization* GetTargetCiv() const override { return m_target; }
    bool IsActive() const override { return m_active; }
    void Recalculate() override {}
    uint32_t Save(MemBuffer& buffer) const override;
    bool Load(const uint8_t* bytes, uint32_t count, int32_t version) override;
    // The share treaty view, or null for the one-shot kinds.
    virtual IShareBonusTreaty* AsShareTreaty() { return nullptr; }

protected:
    CTreaty(int32_t kind, classCivilization* source, classCivilization* target);
    // The fields after the common ones.
    virtual void SaveExtra(class ImageWriter&) const {}
    virtual bool LoadExtra(class ImageReader&) { return true; }

    int32_t m_kind;
    bool m_active = false;
    classCivilization* m_source;
    classCivilization* m_target;
};

class CBreakAllianceTreaty : public CTreaty {
public:
    static CBreakAllianceTreaty* Create(classCivilization* source, classCivilization* target);
    void SetActive(bool on) override;

private:
    using CTreaty::CTreaty;
};

class CDeclareWarTreaty : public CTreaty {
public:
    static CDeclareWarTreaty* Create(classCivilization* source, classCivilization* target);
    void SetActive(bool on) override;

private:
    using CTreaty::CTreaty;
};

class CBreakShareEconomyTreaty : public CTreaty {
public:
    static CBreakShareEconomyTreaty* Create(classCivilization* source, classCivilization* target);
    void SetActive(bool on) override;

private:
    using CTreaty::CTreaty;
};

class CBreakShareResearchTreaty : public CTreaty {
public:
    static CBreakShareResearchTreaty* Create(classCivilization* source, classCivilization* target);
    void SetActive(bool on) override;

private:
    using CTreaty::CTreaty;
};

// The base of the two share treaties: a percentage of the source's gross income or research.
class CShareTreaty : public CTreaty, public IShareBonusTreaty {
public:
    void SetActive(bool on) override;
    int32_t GetSharePercent() const override { return m_sharePercent; }
    int32_t GetBonus() const override { return m_shareBonus; }
    void RestoreBonus(int32_t bonus) override { m_shareBonus = bonus; }
    IShareBonusTreaty* AsShareTreaty() override { return this; }

protected:
    CShareTreaty(int32_t kind, classCivilization* source, classCivilization* target, int32_t percent)
        : CTreaty(kind, source, target), m_sharePercent(percent) {}
    void SaveExtra(class ImageWriter& out) const override;
    bool LoadExtra(class ImageReader& in) override;

    int32_t m_sharePercent;
    int32_t m_shareBonus = 0;
};

class CShareEconomyTreaty : public CShareTreaty {
public:
    static CShareEconomyTreaty* Create(classCivilization* source, classCivilization* target, int32_t percent);
    void Recalculate() override;

private:
    using CShareTreaty::CShareTreaty;
};

class CShareResearchTreaty : public CShareTreaty {
public:
    static CShareResearchTreaty* Create(classCivilization* source, classCivilization* target, int32_t percent);
    void Recalculate() override;

private:
    using CShareTreaty::CShareTreaty;
};

// A new inactive treaty of a kind 1-6 holding one reference for the caller (the saved-game
// reader makes treaties this way before it loads them); null for another kind.
ITreaty* CreateTreatyOfKind(int32_t kind, classCivilization* source, classCivilization* target);
// The share bonus of a treaty, 0 for the one-shot kinds.
int32_t GetTreatyShareBonus(ITreaty* treaty);
// The share treaty view of a treaty, or null for the one-shot kinds and null.
IShareBonusTreaty* AsShareBonusTreaty(ITreaty* treaty);

// The name of a kind (string section "Treaties"; "Generic" for another kind).
const char* GetTreatyName(int32_t kind);
bool IsTreatyAvailable(int32_t kind, classCivilization* a, classCivilization* b);
// What computer player a asks of b for a share treaty.
int32_t GetTreatyPrice(int32_t kind, classCivilization* a, classCivilization* b);
