// Reading layout texts into object trees.
#include "Window/LayoutObject.h"

#include "Window/AppHooks.h"

#include "Foundation/DebugLog.h"
#include "Foundation/ZipPackage.h"

#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"

#include <strings.h>

namespace {

// Turns layout text into a tree of objects and answers questions about their looks.
// LoadLayoutPackage fetches the text from a package or a plain file and hands it to
// ReadLayoutObjects, which reads it in one pass and hangs each object under its parent as its
// block closes. The lookups then work on the finished tree: the image, alpha and font getters find
// an event block by name, and NormalLook supplies the block to use when no particular state is
// wanted. The caller owns the root, and the root owns everything below it.
constexpr size_t kMaxLineLength = 64 * 1024;
const char* const kStateNames[] = {kStateDefault, kStateMouseAway, kStateMouseOver, kStateMouseDown, kStateHide};

bool IsStateName(const char* name) {
    for (const char* s : kStateNames) {
        if (strcasecmp(s, name) == 0) {
            return true;
        }
    }
    return false;
}

// What is wrong with a line, or null when it can be read.
const char* DamageOf(std::string_view line) {
    // A line of exactly 65536 bytes still passes.
    if (line.size() > kMaxLineLength) {
        return "line too long";
    }
    for (char c : line) {
        // Where char is signed, bytes from 128 up would be negative and count as control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        if (u < 32 && u != '\t') {
            return "control character in line";
        }
    }
    return nullptr;
}

} // namespace

uint32_t LayoutColor(int32_t value) {
    auto v = static_cast<uint32_t>(value);
    // The value has red lowest and the result has it highest: 0x004080FF splits into red FF, green
    // 80 and blue 40 and gives 0xFFFF8040. The top byte of the input is dropped.
    uint32_t red = v & 0xFF, green = (v >> 8) & 0xFF, blue = (v >> 16) & 0xFF;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

int32_t LayoutAlpha(int32_t percent) {
    if (percent == 50) {
        return 0;
    }
    // The product is formed in 64 bits so that a large percent cannot overflow. Division
    // truncates: 25 gives 6375 / 100 = 63, and 100 gives 255.
    return static_cast<int32_t>(static_cast<int64_t>(percent) * 255 / 100);
}

bool IsLayoutPackagePath(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("/\\");
    // The dot has to come after the last slash, so a dot in a folder name, as in
    // "a.dxpack/readme", is not taken for an extension.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
           strcasecmp(path.c_str() + dot, ".dxpack") == 0;
}

LayoutObject::~LayoutObject() {
    // Children are raw pointers that the reader released into the tree, so they are deleted here,
    // each taking its own subtree along. The event blocks free themselves.
    for (LayoutObject* child : m_children) {
        delete child;
    }
    m_children.clear();
}

LayoutObject* LayoutObject::FindById(const char* id) {
    if (id == nullptr) {
        return nullptr;
    }
    if (strcasecmp(GetId(), id) == 0) {
        return this;
    }
    for (LayoutObject* child : m_children) {
        if (LayoutObject* found = child->FindById(id)) {
            return found;
        }
    }
    return nullptr;
}

LayoutEvent* LayoutObject::FindEvent(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& e : events) {
        if (strcasecmp(e->GetName(), name) == 0) {
            return e.get();
        }
    }
    return nullptr;
}

LayoutEvent* LayoutObject::GetCustomEvent(int32_t n) const {
    for (const auto& e : events) {
        // The count goes down only on custom names, because the state test comes first. With
        // blocks Default, Glow, Hide, Spark, n = 1 skips Default, counts Glow, skips Hide and
        // returns Spark.
        if (!IsStateName(e->GetName()) && n-- == 0) {
            return e.get();
        }
    }
    return nullptr;
}

LayoutEvent* LayoutObject::NormalLook() const {
    LayoutEvent* e = FindEvent(kStateMouseAway);
    return e != nullptr ? e : FindEvent(kStateDefault);
}

const CPropertyBucket& LayoutObject::LookProperties() const {
    LayoutEvent* e = NormalLook();
    return e != nullptr ? e->properties : properties;
}

const char* LayoutObject::GetEventImage(const char* name, bool fallback) const {
    LayoutEvent* e = FindEvent(name);
    // The fallback replaces a missing block only; a block that exists but has no image is still
    // the one asked.
    if (e == nullptr && fallback) {
        e = NormalLook();
    }
    return e != nullptr ? e->properties.GetValue("IMAGEFILE") : nullptr;
}

int32_t LayoutObject::GetEventAlpha(const char* name, bool fallback) const {
    LayoutEvent* e = FindEvent(name);
    if (e == nullptr && fallback) {
        e = NormalLook();
    }
    // This is the number as written in the layout, not passed through LayoutAlpha.
    return e != nullptr ? e->properties.GetInt("ALPHAVALUE1", 0) : 0;
}

LayoutFont LayoutObject::GetFont(const char* state) const {
    LayoutFont f;
    const CPropertyBucket* look = nullptr;
    // A null state means the normal look, which exists even without event blocks. A named state
    // without a block gets no fallback and returns with found false.
    if (state == nullptr) {
        look = &LookProperties();
    } else if (LayoutEvent* e = FindEvent(state)) {
        look = &e->properties;
    }
    if (look == nullptr) {
        return f;
    }
    f.found = true;
    f.size = look->GetInt("FONTSIZE", -11);
    // These three switches go by the key being present; its value is not read.
    f.bold = look->HasProperty("FONTBOLD");
    f.italic = look->HasProperty("FONTITALIC");
    f.border = look->HasProperty("TEXTBORDER");
    f.color = LayoutColor(look->GetInt("FONTCOLOR", 0));
    f.borderColor = LayoutColor(look->GetInt("TEXTBORDERCOLOR", 0));
    // Alignment alone falls back to the object's own properties when the look does not set it.
    int32_t align = look->HasProperty("TEXTALIGN") ? look->GetInt("TEXTALIGN", 1) : properties.GetInt("TEXTALIGN", 1);
    // 0 and 2 are kept and every other value becomes 1.
    f.align = align == 0 ? 0 : align == 2 ? 2 : 1;
    return f;
}

std::unique_ptr<LayoutObject> ReadLayoutObjects(std::string_view text, const char* fileName) {
    const char* file = fileName != nullptr ? fileName : "";
    std::unique_ptr<LayoutObject> root;
    std::unique_ptr<LayoutObject> current;
    std::unique_ptr<LayoutEvent> event;
    bool textMode = false;
    bool anyOpened = false;
    uint32_t lineNumber = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
            if (at == end) {
                // Text ending in a line feed leaves at equal to the size, and stopping here keeps
                // an extra empty line from being read. Empty text also ends here.
                break; // nothing after the last line feed
            }
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // The carriage return has to go before the damage check, which would reject it as a
        // control character.
        size_t cr = line.rfind('\r');
        if (cr != std::string_view::npos) {
            line = line.substr(0, cr);
        }
        if (const char* damage = DamageOf(line)) {
            DebugError("Error parsing file %s line %u: %s; line skipped", file, lineNumber, damage);
            continue;
        }
        if (line == "OBJECT") {
            current = std::make_unique<LayoutObject>();
            anyOpened = true;
        } else if (line == "!OBJECT") {
            // The first block to close becomes the root, whatever its PARENTID says.
            if (!root) {
                root = std::move(current);
                if (!root) {
                    root = std::make_unique<LayoutObject>();
                }
            } else if (current) {
                // The parent is looked up among objects already in the tree, so it has to close
                // before its children. An object whose parent is not found is dropped.
                LayoutObject* parent = root->FindById(current->properties.GetValue("PARENTID"));
                if (parent != nullptr) {
                    parent->AddChild(current.release());
                } else {
                    current.reset();
                }
            }
            current.reset();
        } else if (line.substr(0, line.find(' ')) == "EVENT") {
            event = std::make_unique<LayoutEvent>();
            size_t blank = line.find(' ');
            // The name is everything after the first blank, since state names contain blanks:
            // "EVENT Mouse over" gives "Mouse over". A bare "EVENT" is named "EVENT".
            std::string name =
                blank == std::string_view::npos ? std::string("EVENT") : std::string(line.substr(blank + 1));
            event->properties.AddProperty("EVENTID", name);
        } else if (line == "!EVENT") {
            // A block that closes while no object is open is discarded.
            if (current && event) {
                current->events.push_back(std::move(event));
            }
            event.reset();
        } else if (line == "TEXT") {
            textMode = true;
        } else if (line == "!TEXT") {
            textMode = false;
        } else {
            std::string l(line);
            // An open event takes the line before the object does, which keeps state properties
            // apart from the object's own. Lines outside both are ignored.
            if (event) {
                if (textMode) {
                    event->textLines.push_back(l);
                } else {
                    event->properties.AddPropertyLine(l.c_str());
                }
            } else if (current) {
                current->properties.AddPropertyLine(l.c_str());
            }
        }
    }
    // Only the unclosed object is lost; the tree built so far is still returned.
    if (current) {
        DebugError("Error parsing file %s line %u: object %s not closed; dropped", file, lineNumber, current->GetId());
    }
    if (!root && anyOpened) {
        DebugError("Error parsing file %s line %u: no object was closed", file, lineNumber);
    }
    return root;
}

namespace {

IZipPackageManager* LayoutPackages() {
    if (IZipPackageManager* fs = GetAppHooks()->GetPackageFileSystem()) {
        return fs;
    }
    // Without the program's package file system the library keeps its own.
    static IZipPackageManager* own = [] {
        // Runs once, on the first call that finds no file system in the hooks; the manager is then
        // kept for later calls.
        IZipPackageManager* m = nullptr;
        CreateZipPackageManager(&m);
        return m;
    }();
    return own;
}

} // namespace

std::unique_ptr<LayoutObject> LoadLayoutPackage(const char* path) {
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    std::string p = path;
    if (IsLayoutPackagePath(p)) {
        // A missing file returns null without a log entry, unlike one that exists but cannot be
        // opened.
        if (!os::FileExists(p)) {
            return nullptr;
        }
        IZipPackageManager* packages = LayoutPackages();
        IZipPackage* package = packages != nullptr ? packages->GetPackage(path, true) : nullptr;
        if (package == nullptr) {
            DebugError("Error parsing file %s: the layout package cannot be opened as a zip archive", path);
            return nullptr;
        }
        const uint8_t* data = package->GetFileData("package.ini");
        uint32_t size = package->GetFileSize("package.ini");
        // The bytes are copied while the package is still held. After its release, data is only
        // compared with null, so both outcomes give the reference back.
        std::string text = data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
        package->Release();
        if (data == nullptr) {
            DebugError("Error parsing file %s: the layout package holds no package.ini", path);
            return nullptr;
        }
        return ReadLayoutObjects(text, path);
    }
    std::string text;
    if (!os::ReadWholeFile(p, text)) {
        return nullptr;
    }
    return ReadLayoutObjects(text, path);
}
