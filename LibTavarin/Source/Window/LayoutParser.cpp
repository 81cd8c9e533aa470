// The layout parser: records from layout objects, size scripts, and laying live windows out again.
#include "Window/LayoutParser.h"

#include "Window/AppHooks.h"
#include "Window/MWin.h"

#include "Foundation/DebugLog.h"
#include "Foundation/ParseBuffer.h"
#include "Foundation/ZipPackage.h"

#include "Platform/Gfx/TextureIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <strings.h>

namespace {

// Turns a tree of layout objects into flat EditFieldDef records, and later uses the same records
// to lay live windows out again. Load or SetText fills the tree; ParseObjects then walks it
// breadth first and has MakeRecord fill one record per object. Finished records also go into
// m_definitions, where later records find their parent by ID for fonts and size scripts. A size
// script runs twice in different ways: EvaluateSizeScript works on records while parsing,
// ApplySizeScripts on the rectangles of real windows. The script text is kept in the record to
// make the second run possible.
struct Keyword {
    const char* text;
    int32_t type;
};

// Scanned from the top, whole word, any case. Checkbox shares its type with Button, and EFListBox
// shares with CustomListBox, so the type number alone cannot tell them apart; MakeRecord looks at
// the tag text where that matters.
constexpr Keyword kKeywords[] = {
    {"Tab", EF_TYPE_TAB},
    {"Long", EF_TYPE_LONG},
    {"Ulong", EF_TYPE_ULONG},
    {"SHORT", EF_TYPE_SHORT},
    {"Ushort", EF_TYPE_USHORT},
    {"Char", EF_TYPE_CHAR},
    {"Byte", EF_TYPE_BYTE},
    {"Float", EF_TYPE_FLOAT},
    {"Ulflag", EF_TYPE_ULFLAG},
    {"Usflag", EF_TYPE_USFLAG},
    {"Bflag", EF_TYPE_BFLAG},
    {"String", EF_TYPE_STRING},
    {"StaticString", EF_TYPE_STATIC_STRING},
    {"Button", EF_TYPE_BUTTON},
    {"Checkbox", EF_TYPE_BUTTON},
    {"ListBox", EF_TYPE_LISTBOX},
    {"ListBoxEntry", EF_TYPE_LISTBOX_ENTRY},
    {"Frame", EF_TYPE_FRAME},
    {"Slider", EF_TYPE_SLIDER},
    {"Scrollbar", EF_TYPE_SCROLLBAR},
    {"FormattedText", EF_TYPE_FORMATTED_TEXT},
    {"FormattedListBox", EF_TYPE_FORMATTED_LISTBOX},
    {"CustomListBox", EF_TYPE_CUSTOM_LISTBOX},
    {"EFListBox", EF_TYPE_CUSTOM_LISTBOX},
    {"ListGrid", EF_TYPE_LIST_GRID},
    {"StatusBar", EF_TYPE_STATUS_BAR},
    {"ComboBox", EF_TYPE_COMBOBOX},
    {"Font", EF_TYPE_FONT},
    {"PictureBox", EF_TYPE_PICTURE_BOX},
    {"PictureFrame", EF_TYPE_PICTURE_FRAME},
    {"SlideShow", EF_TYPE_SLIDESHOW},
    {"Spinner", EF_TYPE_SPINNER},
    {"ScaledImage", EF_TYPE_SCALED_IMAGE},
    {"ImageSelectWnd", EF_TYPE_IMAGE_SELECT},
    {"Pictograph", EF_TYPE_PICTOGRAPH},
    {"PieBar", EF_TYPE_PIE_BAR},
    {"PieGraph", EF_TYPE_PIE_GRAPH},
    {"Dial", EF_TYPE_DIAL},
};
// Adding or removing a keyword means changing this number too.
static_assert(sizeof kKeywords / sizeof kKeywords[0] == 38, "38 layout keywords");

// Names a size script may use, in the order a token is matched against them.
enum class ScriptName {
    // The order of these values has no effect; matching follows the order of kScriptNames, and
    // valueOf in EvaluateSizeScript maps each value to a number.
    ParentWidth,
    ParentHeight,
    ParentLeft,
    ParentRight,
    ParentTop,
    ParentBottom,
    Width,
    Height,
    Left,
    Right,
    Top,
    Bottom,
    ScreenWidth,
    ScreenHeight
};
struct ScriptNameText {
    const char* text;
    ScriptName name;
};
// The order matters because a token may be just the beginning of a name and the first fit wins.
// "Object.W" skips the parent names and lands on "Object.Width", but a bare "Object" takes the
// first entry, the parent's width.
constexpr ScriptNameText kScriptNames[] = {
    {"Object.Parent.Object.Width", ScriptName::ParentWidth},
    {"Object.Parent.Object.Height", ScriptName::ParentHeight},
    {"Object.Parent.Object.Left", ScriptName::ParentLeft},
    {"Object.Parent.Object.Right", ScriptName::ParentRight},
    {"Object.Parent.Object.Top", ScriptName::ParentTop},
    {"Object.Parent.Object.Bottom", ScriptName::ParentBottom},
    {"Object.Width", ScriptName::Width},
    {"Object.Height", ScriptName::Height},
    {"Object.Left", ScriptName::Left},
    {"Object.Right", ScriptName::Right},
    {"Object.Top", ScriptName::Top},
    {"Object.Bottom", ScriptName::Bottom},
    {"System.ScreenWidth", ScriptName::ScreenWidth},
    {"System.ScreenHeight", ScriptName::ScreenHeight},
};

// The scripts of an object in the order they run, with the target each sets.
struct ScriptKey {
    // The property that holds the script, and also the key under which its text is stored in the
    // record's sizeScripts.
    const char* key;
    const char* target;
};
// Width and height come before right and bottom, since those two targets subtract the size from
// the result to get x or y. The "Object.Parent." keys also write the object's own rectangle, not
// the parent's, and as they run last they override what the plain keys stored.
constexpr ScriptKey kScriptKeys[] = {
    {"Object.Width", "WIDTH"},
    {"Object.Height", "HEIGHT"},
    {"Object.Left", "LEFT"},
    {"Object.Right", "RIGHT"},
    {"Object.Top", "TOP"},
    {"Object.Bottom", "BOTTOM"},
    {"Object.Parent.Width", "WIDTH"},
    {"Object.Parent.Height", "HEIGHT"},
    {"Object.Parent.Left", "LEFT"},
    {"Object.Parent.Right", "RIGHT"},
    {"Object.Parent.Top", "TOP"},
    {"Object.Parent.Bottom", "BOTTOM"},
};
// The dot is left out on purpose of matching: a dotted name such as "Object.Parent.Object.Width"
// has to stay one token.
constexpr const char* kScriptDelimiters = "+-/*%()= ";

// Prints the 32 bits as unsigned, so -5 becomes "4294967291".
std::string Unsigned(int32_t v) {
    return std::to_string(static_cast<uint32_t>(v));
}

// Keeps the low 32 bits and reads them as signed. Callers add position and size in 64 bits first,
// so an edge past the 32-bit range wraps here instead of overflowing: 2147483647 + 1 gives
// "-2147483648".
std::string Signed(int64_t v) {
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))));
}

// The folder part of a path without its drive, ending in its separator.
std::string FolderOf(const std::string& path) {
    std::string p = path;
    if (p.size() >= 2 && p[1] == ':') {
        p = p.substr(2);
    }
    size_t slash = p.find_last_of("/\\");
    // Without a separator the prefix is empty, and image names are used as they stand.
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

} // namespace

int32_t EvaluateSizeExpression(const std::string& text) {
    ParseBuffer buffer;
    // The length passed includes the terminating zero, hence the + 1.
    buffer.SetText(text.c_str(), static_cast<uint32_t>(text.size() + 1));
    return buffer.EvaluateExpression();
}

LayoutParser::LayoutParser() = default;
LayoutParser::~LayoutParser() = default;

// Null gives 0 as well. MakeRecord handles a missing tag itself, so there the lookup runs just for
// tags that exist.
int32_t LayoutParser::TypeOfKeyword(const char* tag) {
    if (tag == nullptr) {
        return 0;
    }
    for (const Keyword& k : kKeywords) {
        if (strcasecmp(k.text, tag) == 0) {
            return k.type;
        }
    }
    return 0;
}

// Each attempt stores its path before loading, because ParseObjects later judges from m_path
// whether the images come from a package or from a folder. When both attempts fail, the previous
// tree is gone and m_path holds the path as given.
gfx::Result LayoutParser::Load(const char* path) {
    if (path == nullptr) {
        return gfx::kFail;
    }
    std::string given = path;
    size_t slash = given.find_last_of("/\\");
    size_t dot = given.find_last_of('.');
    // A dot counts as the start of an extension only after the last separator. "ui/main.txt" gives
    // the stem "ui/main", while "ui.v2/main" is kept whole.
    std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? given.substr(0, dot) : given;
    m_path = stem + ".dxpack";
    m_root = LoadLayoutPackage(m_path.c_str());
    if (!m_root) {
        m_path = given;
        m_root = LoadLayoutPackage(m_path.c_str());
    }
    return m_root ? gfx::kOk : gfx::kFail;
}

// Replaces the current tree without reporting a result; if no root comes out of it, ParseObjects
// returns 0. A null path is stored as an empty one.
void LayoutParser::SetText(std::string_view text, const char* path) {
    m_path = path != nullptr ? path : "";
    m_root = ReadLayoutObjects(text, m_path.c_str());
}

// Fills in only the dimensions that are still 0, from the image of the normal look. A record of
// 200 x 0 with an image of 64 x 32 becomes 200 x 32. Without an image, or with one that cannot be
// read, the record stays as it is.
void LayoutParser::ReadImageSize(const LayoutObject& object, const std::string& imagePrefix, EditFieldDef& record) {
    LayoutEvent* look = object.NormalLook();
    const char* image = look != nullptr ? look->properties.GetValue("IMAGEFILE") : nullptr;
    if (image == nullptr) {
        return;
    }
    gfx::ImageInfo info;
    // Stays false when the package manager, the package or the image is missing, so info is used
    // only after a successful read.
    bool read = false;
    if (object.IsFromPackage()) {
        IZipPackageManager* packages = GetAppHooks()->GetPackageFileSystem();
        IZipPackage* package = packages != nullptr ? packages->GetPackage(object.GetSource().c_str(), true) : nullptr;
        if (package != nullptr) {
            const uint8_t* data = package->GetFileData(image);
            uint32_t size = package->GetFileSize(image);
            // The image header is read before Release, because the data pointer was obtained from
            // the package.
            read = data != nullptr && gfx::Succeeded(gfx::GetImageInfoFromFileInMemory(data, size, &info));
            package->Release();
        }
    } else {
        read = gfx::Succeeded(gfx::GetImageInfoFromFile(imagePrefix + image, &info));
    }
    if (!read) {
        return;
    }
    if (record.width == 0) {
        record.width = static_cast<int32_t>(info.width);
    }
    if (record.height == 0) {
        record.height = static_cast<int32_t>(info.height);
    }
}

// Starts its own map and count afresh but appends to out, so a caller that reuses the vector keeps
// the earlier records in it.
int32_t LayoutParser::ParseObjects(std::vector<EditFieldDef>& out) {
    m_definitions.clear();
    m_count = 0;
    if (!m_root) {
        return 0;
    }
    bool package = IsLayoutPackagePath(m_path);
    // For a package the source is the package's own path, which ReadImageSize uses to open it; for
    // a loose layout it is the folder that goes in front of image names.
    std::string source = package ? m_path : FolderOf(m_path);
    // A queue rather than recursion gives the breadth-first order. A root A with children B and C,
    // where B has a child D, yields A, B, C, D with layout IDs 1 to 4, so an object's record
    // exists before those of its children are made.
    std::deque<LayoutObject*> queue{m_root.get()};
    int32_t layoutId = 1;
    while (!queue.empty()) {
        LayoutObject* object = queue.front();
        queue.pop_front();
        for (int i = 0; LayoutObject* child = object->GetChild(i); ++i) {
            queue.push_back(child);
        }
        // Must precede MakeRecord, which reads the source to build the image prefix.
        object->SetSource(source, package);
        EditFieldDef record;
        MakeRecord(*object, layoutId++, record);
        out.push_back(record);
        // Stored after MakeRecord, so a record cannot find itself as its parent. With a repeated
        // ID the later record replaces the earlier one for lookups, while out keeps both.
        m_definitions[record.objectId] = record;
        ++m_count;
    }
    return m_count;
}

// Fills the record in an order the steps rely on: type and flags, then the size from properties or
// image, the tiling checked against that size, the size scripts, and last the images and alphas.
void LayoutParser::MakeRecord(LayoutObject& object, int32_t layoutId, EditFieldDef& r) {
    const char* file = m_path.c_str();
    // Inside a package images are looked up by their bare name, so nothing is put in front of
    // them.
    const std::string imagePrefix = object.IsFromPackage() ? std::string() : object.GetSource();
    const CPropertyBucket& props = object.properties;
    LayoutEvent* away = object.FindEvent(kStateMouseAway);
    LayoutEvent* normal = object.NormalLook();

    r.Reset();
    r.file = m_path;
    r.objectId = props.GetString("OBJID", "");
    r.parentId = props.GetString("PARENTID", "");
    // Presence of the key is enough; its value is not read. HUESHIFT works the same way.
    r.childFlag = props.HasProperty("CHILD") ? 1 : 0;
    r.hueShift = away != nullptr && away->properties.HasProperty("HUESHIFT") ? 1 : 0;
    // Exactly 50 turns the image off. A missing key does not count, whatever the default passed to
    // GetInt.
    if (normal != nullptr && normal->properties.HasProperty("ALPHAVALUE1") &&
        normal->properties.GetInt("ALPHAVALUE1", 100) == 50) {
        r.flags = EF_FLAG_NO_IMAGE;
    }
    const char* tag = props.GetValue("TAG");
    // A missing tag makes a frame, whereas an unknown tag gives type 0.
    r.type = tag == nullptr ? EF_TYPE_FRAME : TypeOfKeyword(tag);
    r.tag = tag != nullptr ? tag : "";
    switch (r.type) {
    case EF_TYPE_STRING:
    case EF_TYPE_STATIC_STRING:
    case EF_TYPE_FORMATTED_TEXT:
        r.flags |= EF_FLAG_NO_IMAGE | EF_FLAG_DIRECT_DATA;
        break;
    case EF_TYPE_BUTTON:
        // Both keywords arrive here as the button type, so the tag text decides.
        if (strcasecmp(r.tag.c_str(), "Checkbox") == 0) {
            r.flags |= EF_FLAG_CHECKBOX | EF_FLAG_DIRECT_DATA;
        }
        break;
    case EF_TYPE_LISTBOX_ENTRY:
        r.flags |= EF_FLAG_NO_IMAGE;
        break;
    case EF_TYPE_SLIDER:
    case EF_TYPE_SCROLLBAR:
    case EF_TYPE_STATUS_BAR:
        r.flags |= EF_FLAG_DIRECT_DATA;
        break;
    case EF_TYPE_PICTURE_BOX:
        r.flags |= EF_FLAG_NO_IMAGE | EF_FLAG_DIRECT_DATA;
        // Takes Image01, Image02 and so on until the first block that is missing or has no image;
        // with 01 and 03 present, only 01 is used. Image01 goes to slot 6, Image02 to slot 7.
        for (uint32_t n = 1;; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "Image%02u", n);
            LayoutEvent* e = object.FindEvent(name);
            const char* image = e != nullptr ? e->properties.GetValue("IMAGEFILE") : nullptr;
            if (image == nullptr) {
                break;
            }
            r.AddImage(imagePrefix + image, 5 + n, true);
            // The value is stored as written, without LayoutAlpha, and is 0 when the key is
            // missing.
            r.SetAlpha(e->properties.GetInt("ALPHAVALUE1", 0), 5 + n);
        }
        r.tiling[10] = 1;
        break;
    case EF_TYPE_PICTURE_FRAME:
    case EF_TYPE_SLIDESHOW:
    case EF_TYPE_SCALED_IMAGE:
        r.flags |= EF_FLAG_NO_IMAGE | EF_FLAG_DIRECT_DATA;
        r.tiling[10] = 1;
        break;
    case EF_TYPE_FONT: {
        LayoutFont font = object.GetFont(nullptr);
        LayoutFont hover = object.GetFont(kStateMouseOver);
        // Without a font of its own for the hover state, the normal font also supplies the hover
        // color.
        if (!hover.found) {
            hover = font;
        }
        r.fontName = r.hoverFontName = props.GetString("FONTNAME", "Arial");
        r.fontSize = font.size;
        r.bold = font.bold;
        r.italic = font.italic;
        r.textBorder = font.border;
        r.fontColor = font.color;
        r.textBorderColor = font.borderColor;
        r.hoverColor = hover.color;
        r.textAlign = font.align;
        auto parent = m_definitions.find(r.parentId);
        // A font placed in a list box entry is moved up to the entry's parent: for a font under
        // entry E in list L, parentId changes from E to L. The size scripts below look the parent
        // up by this ID, so they then measure L, not E.
        if (parent != m_definitions.end() && parent->second.type == EF_TYPE_LISTBOX_ENTRY) {
            r.parentId = parent->second.parentId;
        }
        break;
    }
    default:
        break;
    }
    r.layoutId = layoutId;
    r.minimum = props.GetInt("MinValue", 0);
    // The default upper limit is 20 for a string and 100 for the other types.
    r.maximum = props.GetInt("MaxValue", r.type == EF_TYPE_STRING ? 20 : 100);

    r.x = props.GetInt("X", 0);
    r.y = props.GetInt("Y", 0);
    r.width = props.GetInt("EXPANDEDW", 0);
    r.height = props.GetInt("EXPANDEDH", 0);
    // A zero here means the layout gave no size, so the image supplies it.
    if (r.width == 0 || r.height == 0) {
        ReadImageSize(object, imagePrefix, r);
    }
    // Only reported, since the size scripts further down may still set the missing value. Fonts
    // are exempt from this message.
    if (r.type != EF_TYPE_FONT && (r.width == 0 || r.height == 0)) {
        DebugMessage("Error parsing file %s. Object of type %s with OBJID %s has wrong size before parsing scripts "
                     "%d x %d",
                     file, r.tag.c_str(), r.objectId.c_str(), r.width, r.height);
    }

    const CPropertyBucket& look = object.LookProperties();
    int32_t* t = r.tiling;
    t[0] = look.GetInt("TILESTARTX", 0);
    t[1] = look.GetInt("TILESTARTY", 0);
    t[2] = look.GetInt("TILEENDX", 0);
    t[3] = look.GetInt("TILEENDY", 0);
    // Compared with the size as it is before the scripts run. If either end is out of range both
    // are cleared: with a width of 64, a start of 10 and an end of 70 both become 0.
    if (t[0] >= r.width || t[2] >= r.width) {
        if (r.type != EF_TYPE_FONT && GetAppHooks()->IsDebugMode()) {
            DebugMessage("Error parsing file %s. Object of type %s with OBJID %s has out of bounds tiling info. "
                         "TileStartX: %d, TileEndX: %d, Width: %d",
                         file, r.tag.c_str(), r.objectId.c_str(), t[0], t[2], r.width);
        }
        t[0] = t[2] = 0;
    }
    if (t[1] >= r.height || t[3] >= r.height) {
        t[1] = t[3] = 0;
    }
    t[6] = look.HasProperty("TILEX") ? 1 : 0;
    t[7] = look.HasProperty("TILEY") ? 1 : 0;
    // Set when the tiling has an end of at least 1 and the axis lacks its TILEX flag, so t[4] and
    // t[6] are never both 1. t[5] and t[7] follow the same rule for y.
    t[4] = t[2] >= 1 && !t[6] ? 1 : 0;
    t[5] = t[3] >= 1 && !t[7] ? 1 : 0;

    // The flag holds back just the normal image; the state images below are added regardless of
    // it.
    if ((r.flags & EF_FLAG_NO_IMAGE) == 0) {
        if (const char* image = object.GetEventImage(kStateMouseAway, true)) {
            r.AddImage(imagePrefix + image, imageslot::Normal, false);
        }
    }

    bool sizeKeyRan = false;
    for (const ScriptKey& k : kScriptKeys) {
        const char* script = props.GetValue(k.key);
        if (script == nullptr) {
            continue;
        }
        // Works on the record directly, so each script sees what the ones before it stored.
        EvaluateSizeScript(k.target, script, r);
        r.sizeScripts[k.key] = script;
        std::string key = k.key;
        // Also matches the "Object.Parent." width and height keys, since the test is on a part of
        // the key.
        if (key.find("Width") != std::string::npos || key.find("Height") != std::string::npos) {
            sizeKeyRan = true;
        }
    }
    if (r.type != EF_TYPE_FONT) {
        if (!r.objectId.empty() && (r.width == 0 || r.height == 0)) {
            DebugMessage("Error parsing file %s. Object with OBJID %s has wrong size after parsing scripts %d x %d",
                         file, r.objectId.c_str(), r.width, r.height);
        } else if (r.objectId.empty()) {
            DebugMessage("Error parsing file %s. Object of type without OBJID found. Size %d x %d", file, r.width,
                         r.height);
        }
    }
    // Needs a width or height script and no tiling on either axis.
    if (sizeKeyRan && !t[4] && !t[5] && !t[6] && !t[7]) {
        t[10] = 1;
    }

    // Slot 1: "Mouse away" (a value of 0 or no block passes to "Default"), 100 when the key is missing.
    int32_t normalAlpha = 0;
    if (away != nullptr) {
        normalAlpha = away->properties.GetInt("ALPHAVALUE1", 100);
    }
    if (away == nullptr || normalAlpha == 0) {
        LayoutEvent* def = object.FindEvent(kStateDefault);
        normalAlpha = def != nullptr ? def->properties.GetInt("ALPHAVALUE1", 100) : 0;
    }
    r.SetAlpha(LayoutAlpha(normalAlpha), imageslot::Normal);
    // Indexed by slot number; the two nulls fill the places before Down, which the loop never
    // reads.
    const char* stateNames[] = {nullptr, nullptr, kStateMouseDown, kStateMouseOver, kStateHide};
    for (uint32_t slot = imageslot::Down; slot <= imageslot::Hide; ++slot) {
        LayoutEvent* block = object.FindEvent(stateNames[slot]);
        const char* image = object.GetEventImage(stateNames[slot], true);
        if (image != nullptr) {
            r.AddImage(imagePrefix + image, slot, false);
        }
        // A state without an image gets 0. With an image it takes the value from its own block,
        // 100 if the key is missing, or 0 if the image was found without such a block.
        int32_t alpha = 0;
        if (image != nullptr) {
            alpha = block != nullptr ? LayoutAlpha(block->properties.GetInt("ALPHAVALUE1", 100)) : 0;
        }
        // Without a hide block the slot gets 255 and not 0, whether or not an image was found.
        if (slot == imageslot::Hide && block == nullptr) {
            alpha = 255;
        }
        r.SetAlpha(alpha, slot);
    }
    // Picture boxes have already taken their extra images from the numbered blocks above.
    if (r.type != EF_TYPE_PICTURE_BOX) {
        for (int32_t k = 0;; ++k) {
            LayoutEvent* e = object.GetCustomEvent(k);
            const char* image = e != nullptr ? e->properties.GetValue("IMAGEFILE") : nullptr;
            // The first custom event without an image ends the list, so images after a gap are not
            // added.
            if (image == nullptr) {
                break;
            }
            uint32_t slot = imageslot::FirstCustom + static_cast<uint32_t>(k);
            r.AddImage(imagePrefix + image, slot, true);
            r.SetAlpha(LayoutAlpha(e->properties.GetInt("ALPHAVALUE1", 100)), slot);
        }
    }
    bool framed = r.type == EF_TYPE_PICTURE_BOX || r.type == EF_TYPE_PICTURE_FRAME || r.type == EF_TYPE_SLIDESHOW;
    // Withheld only when images are off, the type is not one of the three picture types and no
    // image was added. A plain string gets no painter, but a string with a mouse-over image does.
    if (!((r.flags & EF_FLAG_NO_IMAGE) && !framed && r.images.empty())) {
        r.flags |= EF_FLAG_PAINTER;
    }
}

// Swaps the names in the script for numbers, evaluates the text and stores the result in one
// field. The text keeps its length during the swap. With a width of 200, "Object.Width/2" becomes
// "200", nine blanks and "/2", which gives 100.
void LayoutParser::EvaluateSizeScript(const char* target, const char* script, EditFieldDef& record) {
    // Stands in when the parent ID is not among the records made so far.
    static const EditFieldDef kNoParent;
    auto found = m_definitions.find(record.parentId);
    const EditFieldDef& parent = found != m_definitions.end() ? found->second : kNoParent;
    std::string text = script != nullptr ? script : "";
    ITavarinAppHooks* hooks = GetAppHooks();
    auto valueOf = [&](ScriptName name) -> std::string {
        switch (name) {
        case ScriptName::ParentWidth:
            return Unsigned(parent.width);
        case ScriptName::ParentHeight:
            return Unsigned(parent.height);
        case ScriptName::ParentLeft:
            return Signed(parent.x);
        case ScriptName::ParentRight:
            // Added in 64 bits and wrapped by Signed, which avoids signed overflow.
            return Signed(static_cast<int64_t>(parent.x) + parent.width);
        case ScriptName::ParentTop:
            return Signed(parent.y);
        case ScriptName::ParentBottom:
            return Signed(static_cast<int64_t>(parent.y) + parent.height);
        case ScriptName::Width:
            return Unsigned(record.width);
        case ScriptName::Height:
            return Unsigned(record.height);
        case ScriptName::Left:
            return Signed(record.x);
        case ScriptName::Right:
            return Signed(static_cast<int64_t>(record.x) + record.width);
        case ScriptName::Top:
            return Signed(record.y);
        case ScriptName::Bottom:
            return Signed(static_cast<int64_t>(record.y) + record.height);
        case ScriptName::ScreenWidth:
            // Only the low 16 bits of the screen size are used here; ApplySizeScripts takes the
            // value without that cut.
            return Signed(static_cast<uint16_t>(hooks->GetScreenWidth()));
        case ScriptName::ScreenHeight:
            return Signed(static_cast<uint16_t>(hooks->GetScreenHeight()));
        }
        return {};
    };
    // Each token is replaced in place: the value's characters over the token's, blanks for the rest,
    // and what does not fit is dropped.
    size_t at = 0;
    while (at < text.size()) {
        at = text.find_first_not_of(kScriptDelimiters, at);
        if (at == std::string::npos) {
            break;
        }
        size_t end = text.find_first_of(kScriptDelimiters, at);
        if (end == std::string::npos) {
            end = text.size();
        }
        size_t length = end - at;
        for (const ScriptNameText& n : kScriptNames) {
            // The token may be shorter than the name but not longer, so "Object.Wid" still counts
            // as "Object.Width". Plain numbers match no name and stay.
            if (length <= std::strlen(n.text) && strncasecmp(text.c_str() + at, n.text, length) == 0) {
                std::string value = valueOf(n.name);
                // Padding or cutting to the token's length keeps end correct for the next round.
                value.resize(length, ' ');
                text.replace(at, length, value);
                break;
            }
        }
        at = end;
    }
    int32_t result = EvaluateSizeExpression(text);
    std::string t = target != nullptr ? target : "";
    if (t == "WIDTH") {
        record.width = result;
    } else if (t == "HEIGHT") {
        record.height = result;
    } else if (t == "LEFT") {
        record.x = result;
    } else if (t == "RIGHT") {
        // Moves the object so that its right edge lands on the result: 500 with a width of 120
        // gives x = 380. Done unsigned so that an overflow wraps. BOTTOM does the same with y and
        // the height.
        record.x = static_cast<int32_t>(static_cast<uint32_t>(result) - static_cast<uint32_t>(record.width));
    } else if (t == "TOP") {
        record.y = result;
    } else if (t == "BOTTOM") {
        record.y = static_cast<int32_t>(static_cast<uint32_t>(result) - static_cast<uint32_t>(record.height));
    }
}

// Reads the old rectangles once, runs the six plain "Object." scripts and then moves and sizes the
// window. Unlike during parsing, a script does not see what an earlier one changed, because the
// values are fixed at the start. Scripts under the "Object.Parent." keys are not run here.
void ApplySizeScripts(const EditFieldDef& record, MWin* window) {
    if (window == nullptr) {
        return;
    }
    WindowRect own = window->GetRect();
    WindowRect parent = window->GetParent() != nullptr ? window->GetParent()->GetRect() : WindowRect();
    ITavarinAppHooks* hooks = GetAppHooks();
    std::map<std::string, std::string> values = {
        {"Object.Parent.Object.Left", std::to_string(parent.left)},
        {"Object.Parent.Object.Right", std::to_string(parent.right)},
        {"Object.Parent.Object.Top", std::to_string(parent.top)},
        {"Object.Parent.Object.Bottom", std::to_string(parent.bottom)},
        {"Object.Parent.Object.Width", std::to_string(parent.right - parent.left)},
        {"Object.Parent.Object.Height", std::to_string(parent.bottom - parent.top)},
        {"Object.Left", std::to_string(own.left)},
        {"Object.Right", std::to_string(own.right)},
        {"Object.Top", std::to_string(own.top)},
        {"Object.Bottom", std::to_string(own.bottom)},
        {"Object.Width", std::to_string(own.right - own.left)},
        {"Object.Height", std::to_string(own.bottom - own.top)},
        {"System.ScreenWidth", std::to_string(static_cast<int32_t>(hooks->GetScreenWidth()))},
        {"System.ScreenHeight", std::to_string(static_cast<int32_t>(hooks->GetScreenHeight()))},
    };
    // Longest names first, so a name is never replaced inside a longer one.
    std::vector<std::string> names;
    for (const auto& [name, value] : values) {
        names.push_back(name);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    // Returns false and leaves the result untouched when the record has no script for the key, so
    // that edge keeps its current value.
    auto evaluate = [&](const char* key, int32_t* result) {
        auto it = record.sizeScripts.find(key);
        if (it == record.sizeScripts.end()) {
            return false;
        }
        ParseBuffer buffer;
        buffer.SetText(it->second.c_str(), static_cast<uint32_t>(it->second.size() + 1));
        buffer.ReplaceTokens(values, &names);
        *result = buffer.EvaluateExpression();
        return true;
    };
    int32_t v = 0;
    if (evaluate("Object.Left", &v)) {
        own.left = v;
    }
    if (evaluate("Object.Right", &v)) {
        // Shifts the left edge by the same distance as the right one, which keeps the width: from
        // 10..110 a result of 200 gives 100..200.
        own.left += v - own.right;
        own.right = v;
    }
    // Runs after left and right so that the width is laid off from the final left edge.
    if (evaluate("Object.Width", &v)) {
        own.right = own.left + v;
    }
    if (evaluate("Object.Height", &v)) {
        own.bottom = own.top + v;
    }
    if (evaluate("Object.Top", &v)) {
        own.top = v;
    }
    if (evaluate("Object.Bottom", &v)) {
        // As with the right edge, the window moves and keeps its height, including one set just
        // above.
        own.top += v - own.bottom;
        own.bottom = v;
    }
    window->SetPosition(static_cast<int16_t>(own.left), static_cast<int16_t>(own.top));
    window->SetSize(static_cast<int16_t>(own.right - own.left), static_cast<int16_t>(own.bottom - own.top));
}

// The window is laid out before its children, because their scripts measure the parent's new
// rectangle.
void ReapplyLayoutSizes(const std::vector<EditFieldDef>& records, MWin* window) {
    if (window == nullptr) {
        return;
    }
    // The first record with a fitting ID wins if several share it.
    auto it = std::find_if(records.begin(), records.end(), [&](const EditFieldDef& r) {
        return strcasecmp(r.objectId.c_str(), window->GetName()) == 0;
    });
    if (it == records.end()) {
        return;
    }
    ApplySizeScripts(*it, window);
    for (int i = 0;; ++i) {
        MWin* child = window->GetChildLocked(i);
        if (child == nullptr) {
            break;
        }
        ReapplyLayoutSizes(records, child);
    }
}
