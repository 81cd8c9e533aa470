// Font files by family, weight and slant, with stand-ins for families that are not installed.
#include "Platform/Gfx/FontFaces.h"

#include "Platform/Gfx/FontAliases.h"
#include "Platform/Gfx/FreeTypeShared.h"
#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace gfx {

namespace {

struct FaceEntry {
    std::string path;
    int32_t index = 0;
    std::string family; // as the file names it
    std::string style;
    bool bold = false;
    bool italic = false;
    bool installedByProgram = false;
};

// The families the stand-ins come from, from these Debian packages.
constexpr std::array<const char*, 2> kSystemFontFolders = {"/usr/share/fonts/truetype/dejavu",
                                                           "/usr/share/fonts/truetype/liberation"};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes from 0x80 up become where char is signed.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// The first m_programFaces entries are the program's faces in the order they were installed, and
// the system's follow. Insertion and removal must both keep that count right. Either can also move
// the entries, so a pointer to one holds only while the lock is held.
class FaceRegistry {
public:
    // Call with the FreeType mutex held.
    std::vector<FaceEntry>& Faces() {
        if (!m_scanned) {
            // Set before the scan, so the folders are read once even when they yield no face.
            m_scanned = true;
            for (const char* folder : kSystemFontFolders) {
                std::vector<std::string> files = os::ListFolder(folder, "*.ttf");
                // Sorting makes the list independent of the order the folder is listed in, which
                // matters because equal scores go to the earlier entry.
                std::sort(files.begin(), files.end());
                for (const std::string& file : files) {
                    Read(std::string(folder) + "/" + file, false);
                }
            }
        }
        return m_faces;
    }

    // Adds each usable face of a file and returns how many were added. A file that cannot be
    // opened adds none.
    int32_t Read(const std::string& path, bool byProgram) {
        FT_Library library = FreeTypeLibrary();
        if (library == nullptr) {
            return 0;
        }
        int32_t added = 0;
        // The real count is known only once a face is open, so 1 lets the first pass run. For a
        // collection of three, face 0 raises the count to 3 and the loop goes on to faces 1 and 2.
        FT_Long count = 1;
        for (FT_Long i = 0; i < count; ++i) {
            FT_Face face = nullptr;
            if (FT_New_Face(library, path.c_str(), i, &face) != 0) {
                break;
            }
            count = face->num_faces;
            // Faces without a family name could not be matched, and those without scalable
            // outlines are left out too.
            if (face->family_name != nullptr && (face->face_flags & FT_FACE_FLAG_SCALABLE) != 0) {
                FaceEntry e;
                e.path = path;
                e.index = static_cast<int32_t>(i);
                e.family = face->family_name;
                e.style = face->style_name != nullptr ? face->style_name : "";
                e.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
                e.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
                e.installedByProgram = byProgram;
                // A program's own fonts are preferred to the system's of the same family.
                if (byProgram) {
                    m_faces.insert(m_faces.begin() + static_cast<ptrdiff_t>(m_programFaces++), e);
                } else {
                    m_faces.push_back(e);
                }
                ++added;
            }
            // Reached for skipped faces as well, so none leaks. The entry holds its own copies of
            // the names and does not need the open face.
            FT_Done_Face(face);
        }
        return added;
    }

    // The path is resolved as AddFontFile does, so both compare in the same form. System faces are
    // not removed, even when the path is theirs.
    bool Remove(std::string_view path) {
        std::string resolved = os::ResolvePath(path);
        size_t before = m_faces.size();
        m_faces.erase(std::remove_if(m_faces.begin(), m_faces.end(),
                                     [&](const FaceEntry& e) {
                                         // std::remove_if applies the predicate exactly once to
                                         // each element, so the count drops by one for each face
                                         // removed.
                                         bool match = e.installedByProgram && e.path == resolved;
                                         if (match) {
                                             --m_programFaces;
                                         }
                                         return match;
                                     }),
                      m_faces.end());
        return m_faces.size() != before;
    }

private:
    std::vector<FaceEntry> m_faces;
    size_t m_programFaces = 0;
    bool m_scanned = false;
};

// Created on the first call and not deleted, so it can still be used while static objects are
// destroyed at exit.
FaceRegistry& Registry() {
    static FaceRegistry* registry = new FaceRegistry();
    return *registry;
}

// Style names that describe nothing but weight and slant; any other word (Condensed, Light,
// Narrow, ...) makes a face a worse match for a plain request.
int32_t StylePenalty(const std::string& style) {
    static const char* const kPlain[] = {"regular", "book", "normal", "roman", "bold", "italic", "oblique"};
    std::string lower = Lower(style);
    int32_t penalty = 0;
    size_t at = 0;
    // Adds 5 for each word outside the plain list: "Condensed Bold" costs 5, "Bold Oblique" 0.
    // Repeated spaces give empty words, which cost nothing.
    while (at < lower.size()) {
        size_t end = lower.find(' ', at);
        if (end == std::string::npos) {
            end = lower.size();
        }
        std::string word = lower.substr(at, end - at);
        if (!word.empty() && std::find_if(std::begin(kPlain), std::end(kPlain),
                                          [&](const char* p) { return word == p; }) == std::end(kPlain)) {
            penalty += 5;
        }
        at = end + 1;
    }
    return penalty;
}

// The lowest score wins. For a bold upright request "Bold" scores 0, "Condensed Bold" 5, "Book" 10
// and "Bold Oblique" 40, so a condensed bold is taken before a regular face that would need
// emboldening.
const FaceEntry* BestOfFamily(std::vector<FaceEntry>& faces, std::string_view family, bool bold, bool italic) {
    const FaceEntry* best = nullptr;
    int32_t bestScore = 0;
    for (const FaceEntry& e : faces) {
        if (Lower(e.family) != Lower(family)) {
            continue;
        }
        // A face with the weight or slant missing can be made from one without; the reverse cannot.
        int32_t score = StylePenalty(e.style);
        score += e.bold == bold ? 0 : (e.bold ? 40 : 10);
        score += e.italic == italic ? 0 : (e.italic ? 40 : 10);
        // The strict comparison keeps the earlier face on a tie, which is how the program's fonts
        // win over the system's.
        if (best == nullptr || score < bestScore) {
            best = &e;
            bestScore = score;
        }
    }
    return best;
}

// Stand-ins by the kind of family a name suggests, best first.
std::vector<std::string_view> StandIns(std::string_view family) {
    std::string f = Lower(family);
    if (Contains(f, "mono") || Contains(f, "courier") || Contains(f, "console") || Contains(f, "fixed") ||
        Contains(f, "typewriter") || Contains(f, "terminal")) {
        return {"Liberation Mono", "DejaVu Sans Mono"};
    }
    // Tested before the serif words, because "MS Sans Serif" contains "serif" yet should get a
    // sans face.
    bool sans = Contains(f, "sans");
    if (!sans && (Contains(f, "serif") || Contains(f, "times") || Contains(f, "roman") || Contains(f, "georgia") ||
                  Contains(f, "garamond") || Contains(f, "palatino") || Contains(f, "antiqua") ||
                  Contains(f, "cambria") || Contains(f, "bookman") || Contains(f, "century"))) {
        return {"Liberation Serif", "DejaVu Serif"};
    }
    // Must come before the Arial test, or "Arial Narrow" would get the normal width.
    if (Contains(f, "narrow") || Contains(f, "condensed")) {
        return {"Liberation Sans Narrow", "DejaVu Sans", "Liberation Sans"};
    }
    if (Contains(f, "arial") || Contains(f, "helvetica") || Contains(f, "arimo")) {
        return {"Liberation Sans", "DejaVu Sans"};
    }
    return {"DejaVu Sans", "Liberation Sans"};
}

// The face of a shipped file the program installed, by the file's name (any case).
const FaceEntry* ShippedFace(const std::vector<FaceEntry>& faces, std::string_view file) {
    std::string wanted = Lower(file);
    for (const FaceEntry& e : faces) {
        size_t slash = e.path.find_last_of('/');
        // Without a slash, npos + 1 wraps to 0 and the whole path is compared.
        if (e.installedByProgram && Lower(std::string_view(e.path).substr(slash + 1)) == wanted) {
            return &e;
        }
    }
    return nullptr;
}

// Bold or slant is synthesised only when asked for and absent from the face.
void Fill(const FaceEntry& e, bool bold, bool italic, bool substitute, FaceMatch* out) {
    out->path = e.path;
    out->index = e.index;
    out->family = e.family;
    out->embolden = bold && !e.bold;
    out->oblique = italic && !e.italic;
    out->substitute = substitute;
}

} // namespace

std::mutex& FreeTypeMutex() {
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

// The result of the first call is kept, so a failed start is not tried again and later calls also
// return null.
FT_Library FreeTypeLibrary() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            os::DebugOutput("Fonts: FreeType could not be started\n");
            return static_cast<FT_Library>(nullptr);
        }
        return lib;
    }();
    return library;
}

int32_t AddFontFile(std::string_view path) {
    std::string resolved = os::ResolvePath(path);
    std::lock_guard<std::mutex> lock(FreeTypeMutex());
    FaceRegistry& r = Registry();
    r.Faces();
    return r.Read(resolved, true);
}

bool RemoveFontFile(std::string_view path) {
    std::lock_guard<std::mutex> lock(FreeTypeMutex());
    return Registry().Remove(path);
}

// The entry pointers stay valid because the lock is held until Fill has copied what the caller
// needs. On false, out is left untouched.
bool MatchFontFace(std::string_view family, uint32_t weight, bool italic, FaceMatch* out) {
    if (out == nullptr) {
        return false;
    }
    bool bold = weight >= 600;
    std::lock_guard<std::mutex> lock(FreeTypeMutex());
    std::vector<FaceEntry>& faces = Registry().Faces();
    if (const FaceEntry* e = BestOfFamily(faces, family, bold, italic)) {
        Fill(*e, bold, italic, false, out);
        return true;
    }
    // A face the game names but does not ship is drawn by the shipped file its alias names, once
    // the program installed that file.
    std::string_view aliasFile = FontAliasFile(family);
    if (!aliasFile.empty()) {
        if (const FaceEntry* e = ShippedFace(faces, aliasFile)) {
            // An alias does not count as a substitute, though the family reported is the one the
            // file itself names.
            Fill(*e, bold, italic, false, out);
            return true;
        }
    }
    for (std::string_view standIn : StandIns(family)) {
        if (const FaceEntry* e = BestOfFamily(faces, standIn, bold, italic)) {
            Fill(*e, bold, italic, true, out);
            return true;
        }
    }
    if (faces.empty()) {
        return false;
    }
    // Nothing of the kind is installed: any face draws the text rather than none.
    Fill(faces.front(), bold, italic, true, out);
    return true;
}

std::vector<std::string> InstalledFontFamilies() {
    std::lock_guard<std::mutex> lock(FreeTypeMutex());
    std::vector<std::string> families;
    for (const FaceEntry& e : Registry().Faces()) {
        // Compares exact case, unlike matching, and keeps the order of the list.
        if (std::find(families.begin(), families.end(), e.family) == families.end()) {
            families.push_back(e.family);
        }
    }
    return families;
}

// Only 0x80 to 0x9F need the table: 0x80 becomes 0x20AC, while 0xE9 stays 0xE9 because the rest
// agrees with Latin-1.
uint32_t Cp1252ToUnicode(uint8_t c) {
    static constexpr uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

} // namespace gfx
