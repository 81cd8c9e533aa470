// One layout as it reads: flat OBJECT blocks with "KEY value" property lines and EVENT blocks for the
// visual states (and custom images), put into a tree by their PARENTID as they close. The reader
// takes the text of a layout package's "package.ini" or of a plain layout file.
#pragma once

#include "Foundation/PropertyBucket.h"
#include "Rendra/Hierarchical.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The state names of event blocks.
inline constexpr const char* kStateDefault = "Default";
inline constexpr const char* kStateMouseAway = "Mouse away";
inline constexpr const char* kStateMouseOver = "Mouse over";
inline constexpr const char* kStateMouseDown = "Mouse down";
inline constexpr const char* kStateHide = "Hide";

class LayoutEvent {
public:
    CPropertyBucket properties; // "EVENTID" first
    std::vector<std::string> textLines;

    const char* GetName() const { return properties.GetString("EVENTID", ""); }
};

// Font settings of a look.
struct LayoutFont {
    int32_t size = 0;
    int32_t bold = 0, italic = 0, border = 0;
    uint32_t color = 0, borderColor = 0;
    int32_t align = 1;
    bool found = false;
};

class LayoutObject : public CHierarchical<LayoutObject*> {
public:
    LayoutObject() = default;
    // Deletes the children and event blocks.
    ~LayoutObject() override;

    CPropertyBucket properties;
    std::vector<std::unique_ptr<LayoutEvent>> events;

    // This object when its OBJID matches (any case), else the first match depth first; null text
    // finds nothing.
    LayoutObject* FindById(const char* id);
    // The first block with the name (any case), or null.
    LayoutEvent* FindEvent(const char* name) const;
    // The n-th block whose name is none of the five state names.
    LayoutEvent* GetCustomEvent(int32_t n) const;
    // "IMAGEFILE" of the block (null when missing); with fallback a missing block is replaced by
    // "Mouse away", then "Default".
    const char* GetEventImage(const char* name, bool fallback) const;
    // "ALPHAVALUE1" of the block, 0 when missing.
    int32_t GetEventAlpha(const char* name, bool fallback) const;
    // The normal look's block: "Mouse away", else "Default", else null.
    LayoutEvent* NormalLook() const;
    // Where the six tiling keys and the normal look's font keys are read: the normal look's block,
    // else the object block.
    const CPropertyBucket& LookProperties() const;
    LayoutFont GetFont(const char* state) const;
    void SetSource(const std::string& source, bool fromPackage) {
        m_source = source;
        m_fromPackage = fromPackage;
    }
    const std::string& GetSource() const { return m_source; }
    bool IsFromPackage() const { return m_fromPackage; }
    const char* GetId() const { return properties.GetString("OBJID", ""); }
    size_t ChildCount() const { return m_children.size(); }

private:
    std::string m_source;
    bool m_fromPackage = false;
};

// Reads a layout text; the root object (the first to close) or null when none closed. Damaged lines
// (control characters, a line longer than a layout ever needs) are skipped with an error naming the
// file and the line.
std::unique_ptr<LayoutObject> ReadLayoutObjects(std::string_view text, const char* fileName);
// Reads the layout at a path: a layout package's "package.ini", or a plain file. Null when neither
// can be read; a package that is damaged or holds no layout is refused with a logged error.
std::unique_ptr<LayoutObject> LoadLayoutPackage(const char* path);

// Colour value: red in the lowest byte, then green and blue; always opaque.
uint32_t LayoutColor(int32_t value);
// Percentage alpha turned into 0-255; exactly 50 gives 0.
int32_t LayoutAlpha(int32_t percent);
// True when a path has the ".dxpack" extension (any case).
bool IsLayoutPackagePath(const std::string& path);
