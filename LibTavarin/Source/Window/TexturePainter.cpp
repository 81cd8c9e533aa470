// The texture painter: images per visual state, pieces, quads, colours and drawing.
#include "Window/TexturePainter.h"

#include "Window/AppHooks.h"
#include "Window/EditFieldDef.h"
#include "Window/QV3DLib3.h"
#include "Window/RenderStateStack.h"
#include "Window/TextureCache.h"

#include "Foundation/DebugLog.h"
#include "Foundation/ZipPackage.h"

#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/TextureIO.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cstring>

namespace {

// Settings shared by the painters in the process: the setters below change them, and image lookup,
// piece naming and SetImage read them at each use, so a change affects images set afterwards and
// leaves textures already made as they are.
struct PainterModule {
    bool forceUpdate = false;
    bool savePieces = false;
    std::string pieceFolder;
    ResourceFileFinder finder;
};

// The state is created on first use and is not deleted, so painters destroyed late in program
// shutdown can still reach it.
PainterModule& PainterModuleState() {
    static auto* module = new PainterModule();
    return *module;
}

// A texture of a piece's size in the picture's own format, or in plain texels when that format
// cannot be made (compressed sources are cut into plain texels).
gfx::Result MakePieceTexture(gfx::Device* device, gfx::Format format, int32_t pieceWidth, int32_t pieceHeight,
                             gfx::Ref<gfx::Texture>& texture) {
    const uint32_t w = static_cast<uint32_t>(pieceWidth), h = static_cast<uint32_t>(pieceHeight);
    gfx::Result r = device->CreateTexture(w, h, 1, 0, format, gfx::Pool::Managed, texture.Out());
    // A failure of any kind leads to the second try, so a caller that sees an error knows that
    // plain 32-bit texels could not be made either.
    if (gfx::Failed(r)) {
        r = device->CreateTexture(w, h, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, texture.Out());
    }
    return r;
}

// One piece of a large picture cut from the picture decoded once for all its pieces: a texture of
// the piece's size (plain texels when the picture's own format cannot be made), the part of the
// picture it covers copied into its top-left corner and the rest left transparent.
gfx::Result CutPiece(gfx::Device* device, const gfx::ArgbImage& whole, gfx::Format format, int32_t x, int32_t y,
                     int32_t pieceWidth, int32_t pieceHeight, gfx::Texture** out) {
    gfx::Ref<gfx::Texture> texture;
    gfx::Result r = MakePieceTexture(device, format, pieceWidth, pieceHeight, texture);
    if (gfx::Failed(r)) {
        return r;
    }
    // The piece may reach past the picture, so the copied part is cut at its edge. With x = 512, a
    // piece 128 wide and a picture 600 wide, right is min(640, 600) = 600, so 88 columns are
    // copied and the last 40 of the piece are not written.
    const int32_t right = std::min(x + pieceWidth, static_cast<int32_t>(whole.width));
    const int32_t bottom = std::min(y + pieceHeight, static_cast<int32_t>(whole.height));
    // A piece that starts at or beyond the picture's edge covers nothing and is refused before an
    // empty or inverted rectangle reaches the copy.
    if (right <= x || bottom <= y) {
        return gfx::kInvalidCall;
    }
    const gfx::Rect src{x, y, right, bottom};
    const gfx::Rect dest{0, 0, right - x, bottom - y};
    gfx::Ref<gfx::Surface> level;
    texture->GetSurfaceLevel(0, level.Out());
    // The source rectangle is in picture coordinates, so the whole pixel block is passed with the
    // picture's row pitch, four bytes per texel, and not the pitch of the piece.
    r = gfx::LoadSurfaceFromMemory(level.Get(), &dest, whole.pixels.data(), gfx::Format::A8R8G8B8, whole.width * 4,
                                   &src, gfx::imagefilter::None, 0);
    if (gfx::Failed(r)) {
        return r;
    }
    *out = texture.Detach();
    return gfx::kOk;
}

struct PathParts {
    std::string drive, folder, base, extension;
};

// The folder keeps its trailing separator and the extension its dot, so joining the four parts
// gives the path back. "C:/ui/back.old.png" becomes "C:", "/ui/", "back.old" and ".png". Without a
// dot in the file name the extension is empty; a dot in a folder name does not count.
PathParts Split(const std::string& path) {
    PathParts p;
    std::string rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        p.drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    size_t slash = rest.find_last_of("/\\");
    std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);
    p.folder = slash == std::string::npos ? "" : rest.substr(0, slash + 1);
    size_t dot = file.find_last_of('.');
    p.base = dot == std::string::npos ? file : file.substr(0, dot);
    p.extension = dot == std::string::npos ? "" : file.substr(dot);
    return p;
}

// A DDS beside the image is preferred; a DDS asked for but missing falls back to a PNG beside it.
std::string PreferredForm(const std::string& name) {
    // Only the ending is exchanged, so both candidates lie in the image's own folder. When neither
    // exists the name comes back unchanged and the caller's read reports the failure.
    PathParts p = Split(name);
    std::string dds = p.drive + p.folder + p.base + ".dds";
    if (os::FileExists(dds)) {
        return dds;
    }
    if (p.extension == ".dds") {
        std::string png = p.drive + p.folder + p.base + ".png";
        if (os::FileExists(png)) {
            return png;
        }
    }
    return name;
}

// Rounds up, so a remainder of one texel still gets a piece of its own. A size of 0 gives 0
// pieces, and SetImage's loops then do nothing.
int32_t CeilPieces(int32_t size) {
    return size / TexturePainter::kPieceSize + (size % TexturePainter::kPieceSize != 0 ? 1 : 0);
}

// One axis of a quad request: one span, or with a three-slice the fixed start cap, the stretched
// middle and the fixed end cap, with their texture coordinates.
struct AxisRequest {
    bool slice, explicitRect;
    // tileStart is the length of the start cap and tileEnd the length of the end cap, measured
    // back from the image's end. requestStart is the request's edge before any carry or painter
    // offset, because texture coordinates count from the piece's own start.
    int32_t start, end, painterStart, span, image, tileStart, tileEnd, requestStart, texture;
    // An unsliced span is cut at screenLimit, the last edge of a sliced one at screenSize.
    int32_t screenLimit, screenSize;
    float coordStart, coordEnd;
    // Receives the growth caused by stretching; null when the caller does not chain requests.
    int32_t* carry;
};

// Gives one more edge than there are spans, with one coordinate per edge. A 64-texel image with
// caps of 10 and 12, in a painter at 100 that is 300 wide, has start 100 and end 164. The edges
// are 100, 110, 388 and 400 with coordinates 0, 10/64, 52/64 and coordEnd: both caps keep their
// size and the middle takes the stretch.
void SliceAxis(const AxisRequest& a, std::vector<int32_t>& edges, std::vector<float>& coords) {
    if (!a.slice) {
        edges = {a.start, std::min(a.end, a.screenLimit)};
        coords = {a.coordStart, a.coordEnd};
        return;
    }
    int32_t middleEnd = a.explicitRect ? a.end - a.tileEnd : a.painterStart + a.span - a.tileEnd;
    int32_t last = a.explicitRect ? a.end : a.end + a.span - a.image;
    // With a painter at 100 that is 40 wide and a 64-texel image, end was already cut from 164 to
    // 140. The general formula would give 140 + 40 - 64 = 116, which lies before middleEnd at 128
    // for an end cap of 12; keeping 140 leaves the cap its full 12 pixels.
    if (!a.explicitRect && a.image > a.span && a.end == a.painterStart + a.span) {
        // A painter shorter than its image: the request was cut at the painter's end, which is
        // where the end cap belongs (else the cap would be pulled up by the cut-off part).
        last = a.end;
    }
    last = std::min(last, a.screenSize);
    // Later requests that share this counter start further on by the amount the axis grew, 300 -
    // 64 = 236 in the example above. A painter shorter than its image gives 0, so nothing is
    // pulled back.
    if (a.carry != nullptr) {
        *a.carry = std::max(0, a.span - a.image);
    }
    auto tex = static_cast<float>(a.texture);
    edges = {a.start, a.painterStart + a.tileStart, middleEnd, last};
    coords = {0.0f, static_cast<float>(a.tileStart - a.requestStart) / tex,
              static_cast<float>(a.image - a.tileEnd - a.requestStart) / tex, a.coordEnd};
}

uint32_t WithAlpha(uint32_t color, uint8_t alpha) {
    return (color & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

} // namespace

// An empty finder is allowed: each use tests for it and falls back to the plain name.
void SetResourceFileFinder(ResourceFileFinder finder) {
    PainterModuleState().finder = std::move(finder);
}

// The finder's answer is returned without a check that the file exists; a name it does not know
// must exist as given. An empty result means not found, unlike ResolveImageName, which then hands
// back the name itself.
std::string ResolveResourceFile(const char* name) {
    if (name == nullptr || *name == '\0') {
        return {};
    }
    if (PainterModuleState().finder) {
        std::string found = PainterModuleState().finder(name);
        if (!found.empty()) {
            return found;
        }
    }
    return os::FileExists(name) ? std::string(name) : std::string();
}

// Makes SetImage cut large pictures again although piece files are on disk. Pictures of one piece
// and pictures found in the texture cache do not use piece files, so they are unaffected.
void SetForceTextureUpdate(bool force) {
    PainterModuleState().forceUpdate = force;
}

// Turning saving off also turns the forced update on, so pieces are cut from the picture and files
// left from an earlier run are not read. Turning saving on again does not undo that;
// SetForceTextureUpdate(false) does.
void SetSaveTileTextures(bool save) {
    PainterModuleState().savePieces = save;
    if (!save) {
        PainterModuleState().forceUpdate = true;
    }
}

// On a null or missing folder the earlier setting stays in force and false is returned.
bool SetTileTextureFolder(const char* folder) {
    if (folder == nullptr || !os::FolderExists(folder)) {
        return false;
    }
    PainterModuleState().pieceFolder = folder;
    return true;
}

TexturePainter::TexturePainter() {
    Reset();
    m_initialised = true;
}

// Dropping the texture map gives up the painter's references; textures that were also cached live
// on through the reference the cache took.
TexturePainter::~TexturePainter() {
    Reset();
}

// Names are cut after 260 characters, and the bounded length count means the scan does not run
// further than that. The name is used in Render's log message.
void TexturePainter::SetName(const char* name) {
    if (name == nullptr || *name == '\0') {
        m_name.clear();
    } else {
        m_name.assign(name, strnlen(name, 260));
    }
}

// Set this before the images: with a package, names are not passed through the finder or the DDS
// preference, and each read tries the package first and the disk second. Null or an empty path
// goes back to files alone.
void TexturePainter::SetPackage(const char* packagePath) {
    m_package.clear();
    if (packagePath != nullptr) {
        m_package = packagePath;
    }
}

// The values are assigned by position, so the order of the definition's eleven tiling numbers must
// stay in step with the order of PainterTiling's members.
void TexturePainter::CopyTiling(const EditFieldDef& def) {
    const int32_t* t = def.tiling;
    m_tiling = {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10]};
}

// Drops images, quads and colours but keeps the rectangle, tiling, state mask and stored image
// sizes, which Reset clears. Opaque white is put back for the normal state at once, so that state
// has a colour when the next quads are built.
void TexturePainter::Clear() {
    m_colors.clear();
    m_colors[painterstate::Normal] = 0xFFFFFFFFu;
    m_textures.clear();
    m_imageNames.clear();
    m_quadCounts.clear();
    m_vertices.clear();
    m_textureCounter = 0;
}

// Returns the painter to its starting state. The rectangle goes too, so SetRect has to be called
// again before images are set, because quads are built from it.
void TexturePainter::Reset() {
    Clear();
    m_state = painterstate::Normal;
    m_imageWidth = m_imageHeight = 0;
    m_imageWidths.clear();
    m_imageHeights.clear();
    // A stored size of 0 means not known yet: BuildQuads then reads the size from the state's
    // image file.
    for (uint32_t s = 0; s <= 5; ++s) {
        m_imageWidths[s] = 0;
        m_imageHeights[s] = 0;
    }
    m_rows = m_columns = 1;
    // These three tiling values outlive a reset, so they are held aside while the rest goes back
    // to its defaults.
    int32_t spare1 = m_tiling.spare1, spare2 = m_tiling.spare2, scale = m_tiling.scale;
    m_tiling = PainterTiling();
    m_tiling.spare1 = spare1, m_tiling.spare2 = spare2, m_tiling.scale = scale;
    m_stateMask = 0;
    m_rect = WindowRect();
    m_singleTexture = false;
}

// Null gives an empty string, which makes SetImage and SetTexture return early. With a package the
// finder is left out, since it could turn a name inside the package into a path on disk;
// LoadTexture asks it later if the package read fails.
std::string TexturePainter::ResolveImageName(const char* name) {
    if (name == nullptr) {
        return {};
    }
    if (!m_package.empty() || !PainterModuleState().finder) {
        return name;
    }
    m_resolved = PainterModuleState().finder(name);
    return m_resolved.empty() ? std::string(name) : m_resolved;
}

// Returns false when there is no package, no package manager, or no data for the name, and bytes
// is then left untouched. Callers treat false as a signal to read from disk, not as an error.
bool TexturePainter::ReadPackageFile(const std::string& name, std::vector<uint8_t>* bytes) {
    IZipPackageManager* packages = GetAppHooks()->GetPackageFileSystem();
    if (m_package.empty() || packages == nullptr) {
        return false;
    }
    IZipPackage* package = packages->GetPackage(m_package.c_str(), true);
    if (package == nullptr) {
        return false;
    }
    const uint8_t* data = package->GetFileData(name.c_str());
    uint32_t size = package->GetFileSize(name.c_str());
    bool found = data != nullptr && size > 0;
    if (found) {
        // The data is copied out before the package is released, so the result does not depend on
        // the package staying open.
        bytes->assign(data, data + size);
    }
    package->Release();
    return found;
}

// A package entry that exists but cannot be understood as an image also falls through to the file
// on disk.
gfx::Result TexturePainter::GetImageInfo(const std::string& name, gfx::ImageInfo* info) {
    std::vector<uint8_t> bytes;
    if (ReadPackageFile(name, &bytes) &&
        gfx::Succeeded(gfx::GetImageInfoFromFileInMemory(bytes.data(), bytes.size(), info))) {
        return gfx::kOk;
    }
    return gfx::GetImageInfoFromFile(PreferredForm(name), info);
}

// Loads a picture that fits in one texture, with its own size, format and mip levels and without
// filtering. The order is package, then the finder's path, then the name as given.
gfx::Result TexturePainter::LoadTexture(gfx::Device* device, const std::string& name, gfx::Texture** out) {
    std::vector<uint8_t> bytes;
    if (ReadPackageFile(name, &bytes) &&
        gfx::Succeeded(gfx::CreateTextureFromFileInMemoryEx(
            device, bytes.data(), bytes.size(), gfx::kDefaultNonPow2, gfx::kDefaultNonPow2, gfx::kFromFile, 0,
            gfx::Format::Unknown, gfx::Pool::Managed, gfx::imagefilter::None, gfx::imagefilter::None, 0, nullptr,
            out))) {
        return gfx::kOk;
    }
    // With a package set, the name has not been through the finder yet, so it is asked here. For a
    // name already resolved, an empty answer simply keeps it.
    std::string path = PainterModuleState().finder ? PainterModuleState().finder(name.c_str()) : std::string();
    if (path.empty()) {
        path = name;
    }
    if (!os::FileExists(path)) {
        return gfx::kFail;
    }
    return gfx::CreateTextureFromFileEx(device, path, gfx::kDefaultNonPow2, gfx::kDefaultNonPow2, gfx::kFromFile, 0,
                                        gfx::Format::Unknown, gfx::Pool::Managed, gfx::imagefilter::None,
                                        gfx::imagefilter::None, 0, nullptr, out);
}

// The slower way to make a piece, used when the picture could not be decoded once for all pieces:
// each call reads and decodes the file again and copies one rectangle of it. It writes the piece
// file itself, so SetImage must not save the same piece again.
gfx::Result TexturePainter::CreatePieceTexture(gfx::Device* device, const std::string& name, const gfx::ImageInfo& info,
                                               int32_t x, int32_t y, int32_t pieceWidth, int32_t pieceHeight,
                                               const std::string& pieceFile, gfx::Texture** out) {
    gfx::Format format = info.format == gfx::Format::Unknown ? gfx::Format::A8R8G8B8 : info.format;
    gfx::Ref<gfx::Texture> texture;
    gfx::Result r = MakePieceTexture(device, format, pieceWidth, pieceHeight, texture);
    if (gfx::Failed(r)) {
        return r;
    }
    // The source rectangle stops at the image's edge; the rest of the piece stays transparent.
    int32_t right = std::min(x + pieceWidth, static_cast<int32_t>(info.width));
    int32_t bottom = std::min(y + pieceHeight, static_cast<int32_t>(info.height));
    gfx::Rect src{x, y, right, bottom};
    gfx::Rect dest{0, 0, right - x, bottom - y};
    gfx::Ref<gfx::Surface> level;
    texture->GetSurfaceLevel(0, level.Out());
    std::vector<uint8_t> bytes;
    // The bytes must come from the same place GetImageInfo prefers, the package first, because the
    // rectangles were worked out from that picture's size.
    if (ReadPackageFile(name, &bytes)) {
        r = gfx::LoadSurfaceFromFileInMemory(level.Get(), &dest, bytes.data(), bytes.size(), &src,
                                             gfx::imagefilter::None, 0, nullptr);
    } else {
        r = gfx::LoadSurfaceFromFile(level.Get(), &dest, PreferredForm(name), &src, gfx::imagefilter::None, 0, nullptr);
    }
    if (gfx::Failed(r)) {
        return r;
    }
    if (PainterModuleState().savePieces) {
        gfx::SaveTextureToFile(pieceFile, gfx::ImageFileFormat::Dds, texture.Get());
    }
    *out = texture.Detach();
    return gfx::kOk;
}

// The painter's own folder wins over the shared one, and the image's folder is the last choice.
// The number is the painter's running counter, not the piece's place in its image, so saved files
// match only while images are set in the same order. With folder "D:\pieces\", image "ui/back.png"
// and counter 3 the result is "D:\pieces\back3.dds".
std::string TexturePainter::PieceFileName(const std::string& imageName) const {
    PathParts p = Split(imageName);
    std::string folder = !m_pieceFolder.empty()                      ? m_pieceFolder
                         : !PainterModuleState().pieceFolder.empty() ? PainterModuleState().pieceFolder
                                                                     : p.folder;
    // One separator is added below, so those at the end of the folder are removed first.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    return folder + "\\" + p.base + std::to_string(m_textureCounter) + ".dds";
}

// Adds one image for a state. The name is resolved to a key, the picture's size is read, and the
// picture is walked row by row in pieces, each giving a texture and, unless quads are shared, a
// quad request. Rectangle, tiling and the state's colour must be set beforehand, since the
// vertices take them over as they are built. An empty name or null device changes nothing.
void TexturePainter::SetImage(gfx::Device* device, const char* fileName, uint32_t state, bool addToCache) {
    std::string resolved = ResolveImageName(fileName);
    if (resolved.empty() || device == nullptr) {
        return;
    }
    // This one key serves the cache, the stored name and the file reads, so they agree on which
    // form of the picture is meant. DDS preference looks at the disk, so it is left out for
    // package names.
    std::string key = m_package.empty() ? PreferredForm(resolved) : resolved;
    // Asked once, before the loop adds anything. Asked for each piece, the answer would turn true
    // after the first one was cached, and the remaining pieces would be skipped.
    bool cached = IsTextureCached(key.c_str());
    // An existing name for the state is kept, as emplace does not overwrite. It is stored before
    // the picture is read, so an unreadable image can be tried again by Reload.
    m_imageNames.emplace(state, key);
    gfx::ImageInfo info;
    if (gfx::Failed(GetImageInfo(key, &info))) {
        GetAppHooks()->ReportUnreadableFile(ITavarinAppHooks::UnreadableFile::Picture, key.c_str());
        return;
    }
    auto width = static_cast<int32_t>(info.width), height = static_cast<int32_t>(info.height);
    m_columns = CeilPieces(width);
    m_rows = CeilPieces(height);
    m_imageWidth = m_imageWidthOut = width;
    m_imageHeight = m_imageHeightOut = height;
    m_imageWidths[state] = width;
    m_imageHeights[state] = height;
    bool single = m_rows == 1 && m_columns == 1;
    // The flag lets HitTestPixel look at real texels; it stays set until Reset.
    if (single && !m_tiling.threeSliceX && !m_tiling.threeSliceY) {
        m_singleTexture = true;
    }
    // Painter size over image size: a 200-pixel painter with a 100-texel image gives 2. BuildQuads
    // uses the factor when scaling is on and no three-slice is active; a width of 0 keeps 1 and
    // avoids a division by zero.
    float scaleX = width != PainterWidth() && width != 0 ? static_cast<float>(PainterWidth()) / width : 1.0f;
    float scaleY = height != PainterHeight() && height != 0 ? static_cast<float>(PainterHeight()) / height : 1.0f;
    // Equal start and end mean that no range was given, so the whole image becomes the range. The
    // values stay in the tiling, and images set later for other states find them filled in.
    if (m_tiling.tileX && m_tiling.tileEndX == m_tiling.tileStartX) {
        m_tiling.tileStartX = 0;
        m_tiling.tileEndX = width;
    }
    if (m_tiling.tileY && m_tiling.tileEndY == m_tiling.tileStartY) {
        m_tiling.tileStartY = 0;
        m_tiling.tileEndY = height;
    }
    // A picture of several pieces is decoded once for all of them (each piece would otherwise
    // decode the whole file again); when that fails each piece reads the file itself.
    gfx::DecodedImage whole;
    // Decoding waits until a piece really has to be cut, since a cached picture, a single piece or
    // saved piece files do without it. The first flag keeps a failed decode from being repeated
    // for every piece.
    bool wholeTried = false, wholeDecoded = false;
    auto decodeWhole = [&] {
        wholeTried = true;
        std::vector<uint8_t> bytes;
        if (!ReadPackageFile(key, &bytes) && gfx::Failed(gfx::ReadFileBytes(PreferredForm(key), &bytes))) {
            return false;
        }
        // The decoded size must equal the size read earlier, because the piece grid was laid out
        // from that one.
        return gfx::Succeeded(gfx::DecodeImage(bytes.data(), bytes.size(), &whole)) && !whole.levels.empty() &&
               whole.levels[0].width == info.width && whole.levels[0].height == info.height;
    };
    int32_t carryX = 0, carryY = 0;
    // These states draw with quads that already exist, usually those of the normal state, and
    // differ in texture and colour. Four vertices make a quad, so 2 rows of 3 pieces need at least
    // 24 vertices; with fewer, the state builds its own.
    bool reuseQuads = (state == 0 || state == 2 || state == 3 || state == 4) &&
                      m_vertices.size() >= static_cast<size_t>(m_rows) * m_columns * 4;
    for (int32_t y = 0, row = 0; row < m_rows; ++row) {
        int32_t pieceHeight = 0;
        for (int32_t x = 0, column = 0; column < m_columns; ++column) {
            // A single piece keeps the picture's size. Otherwise the width still to cover is
            // rounded up to a power of two and capped at kPieceSize, so a piece at the right edge
            // can be wider than the part of the picture it shows.
            int32_t pieceW = single ? width
                                    : static_cast<int32_t>(std::min<uint32_t>(
                                          NextPowerOfTwo(static_cast<uint32_t>(width - x)), kPieceSize));
            int32_t pieceH = single ? height
                                    : static_cast<int32_t>(std::min<uint32_t>(
                                          NextPowerOfTwo(static_cast<uint32_t>(height - y)), kPieceSize));
            if (!cached) {
                gfx::Ref<gfx::Texture> texture;
                std::string pieceFile = PieceFileName(key);
                gfx::Result r;
                if (single) {
                    r = LoadTexture(device, key, texture.Out());
                } else if (os::FileExists(pieceFile) && !PainterModuleState().forceUpdate) {
                    uint32_t levels = pieceFile.find(".dds") != std::string::npos ? gfx::kFromFile : 1;
                    r = gfx::CreateTextureFromFileEx(
                        device, pieceFile, gfx::kDefaultNonPow2, gfx::kDefaultNonPow2, levels, 0, gfx::Format::Unknown,
                        gfx::Pool::Managed, gfx::imagefilter::None, gfx::imagefilter::None, 0, nullptr, texture.Out());
                } else {
                    if (!wholeTried) {
                        wholeDecoded = decodeWhole();
                    }
                    const gfx::Format format =
                        info.format == gfx::Format::Unknown ? gfx::Format::A8R8G8B8 : info.format;
                    r = wholeDecoded
                            ? CutPiece(device, whole.levels[0], format, x, y, pieceW, pieceH, texture.Out())
                            : CreatePieceTexture(device, key, info, x, y, pieceW, pieceH, pieceFile, texture.Out());
                    // CutPiece does not write files, whereas CreatePieceTexture does, so saving
                    // here is limited to the decoded path.
                    if (wholeDecoded && gfx::Succeeded(r) && PainterModuleState().savePieces) {
                        gfx::SaveTextureToFile(pieceFile, gfx::ImageFileFormat::Dds, texture.Get());
                    }
                }
                if (gfx::Succeeded(r) && texture) {
                    // The size of the texture actually made replaces the planned one, because both
                    // the texture coordinates and the step to the next piece are worked out from
                    // it.
                    pieceW = static_cast<int32_t>(texture->Width());
                    pieceH = static_cast<int32_t>(texture->Height());
                    // Textures of one state stay in the order added, row by row. Render relies on
                    // this to pair each texture with its quads.
                    m_textures.emplace(state, texture);
                    if (addToCache) {
                        AddCachedTexture(key.c_str(), texture.Get());
                    }
                }
                // A piece that cannot be made leaves a gap; the other pieces still draw in place.
                ++m_textureCounter;
            }
            if (!reuseQuads) {
                QuadRequest q;
                // The request is in picture texels counted from the painter's corner; BuildQuads
                // adds the painter's position, clips and slices. The two carries are shared by all
                // pieces of the picture.
                q.left = x, q.top = y, q.right = x + pieceW, q.bottom = y + pieceH;
                q.vertices = &m_vertices;
                q.relative = true;
                q.state = state;
                q.carryX = &carryX, q.carryY = &carryY;
                q.scaleX = scaleX, q.scaleY = scaleY;
                q.textureWidth = pieceW, q.textureHeight = pieceH;
                // The count is kept per texture because one piece can give several quads when it
                // is sliced.
                m_quadCounts.push_back(BuildQuads(q));
            }
            x += pieceW;
            pieceHeight = pieceH;
        }
        y += pieceHeight;
    }
    if (cached) {
        // The cache returns the pieces in the order they were added, which matches the grid walked
        // above. It adds no references, so each texture is wrapped in one shared with the painter.
        for (gfx::Texture* texture : CachedTextures(key.c_str())) {
            m_textures.emplace(state, gfx::Ref<gfx::Texture>::Share(texture));
            ++m_textureCounter;
        }
    }
}

// Takes a ready texture instead of a picture file; the name serves as its cache key and image
// name. A single quad stretches the whole texture over the painter's rectangle, without slicing or
// clipping, so SetRect should come first. A null texture or empty name changes nothing.
void TexturePainter::SetTexture(gfx::Device*, const char* name, gfx::Texture* texture, uint32_t state,
                                bool addToCache) {
    std::string resolved = ResolveImageName(name);
    if (resolved.empty() || texture == nullptr) {
        return;
    }
    bool cached = IsTextureCached(resolved.c_str());
    m_imageNames.emplace(state, resolved);
    gfx::SurfaceDesc desc;
    if (gfx::Failed(texture->GetLevelDesc(0, &desc))) {
        return;
    }
    m_rows = m_columns = 1;
    auto width = static_cast<int32_t>(desc.width), height = static_cast<int32_t>(desc.height);
    m_imageWidth = m_imageWidthOut = width;
    m_imageHeight = m_imageHeightOut = height;
    m_imageWidths[state] = width;
    m_imageHeights[state] = height;
    if (m_tiling.tileX && m_tiling.tileEndX == m_tiling.tileStartX) {
        m_tiling.tileStartX = 0;
        m_tiling.tileEndX = width;
    }
    if (m_tiling.tileY && m_tiling.tileEndY == m_tiling.tileStartY) {
        m_tiling.tileStartY = 0;
        m_tiling.tileEndY = height;
    }
    m_textureCounter = 1;
    AddQuad(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, 0, 0, 1, 1);
    m_quadCounts.push_back(1);
    // An existing cache entry is left alone, because several textures under one name would be
    // taken for the pieces of one large picture.
    if (!cached && addToCache) {
        AddCachedTexture(resolved.c_str(), texture);
    }
    m_textures.emplace(state, gfx::Ref<gfx::Texture>::Share(texture));
}

// Tiling comes first and each colour before its image, because SetImage builds the vertices from
// both straight away. Normal is handled first, so the quads it builds can be shared by the states
// that follow. The images go into the shared texture cache.
void TexturePainter::SetFromDefinition(gfx::Device* device, const EditFieldDef& def, uint32_t* mask) {
    CopyTiling(def);
    // Indexed by state number; the first slot is a filler, as the loop starts at the normal state.
    static constexpr uint32_t kStateBits[] = {0, paintermask::Normal, paintermask::Down, paintermask::Over,
                                              paintermask::Hide};
    for (uint32_t state = painterstate::Normal; state <= painterstate::Hide; ++state) {
        std::string image = def.GetImage(state);
        int32_t alpha = def.GetAlpha(state);
        // A state without an image, or one that is fully transparent, is left out of the mask, so
        // Reload passes over it too.
        if (image.empty() || alpha == 0) {
            continue;
        }
        // The colour is white with the definition's alpha, so an alpha of 128 gives 0x80FFFFFF and
        // leaves the texture's own colours unchanged.
        m_colors[state] = static_cast<uint32_t>(alpha & 0xFF) << 24 | 0xFFFFFFu;
        m_stateMask |= kStateBits[state];
        SetImage(device, image.c_str(), state, true);
    }
    if (def.extraImageCount > 0) {
        m_stateMask |= paintermask::Numbered;
        for (int32_t k = 0; k < def.extraImageCount; ++k) {
            uint32_t state = painterstate::FirstNumbered + static_cast<uint32_t>(k);
            // Numbered states follow one another from FirstNumbered, and unlike the fixed states
            // they keep their colour even with an alpha of 0.
            m_colors[state] = static_cast<uint32_t>(def.GetAlpha(state) & 0xFF) << 24 | 0xFFFFFFu;
            SetImage(device, def.GetImage(state).c_str(), state, true);
        }
    }
    if (mask != nullptr) {
        *mask = m_stateMask;
    }
}

// Builds textures and quads again from the stored names, keeping colours, tiling, current state
// and mask. Without a name for the normal state nothing is touched.
void TexturePainter::Reload() {
    auto normal = m_imageNames.find(painterstate::Normal);
    if (normal == m_imageNames.end()) {
        return;
    }
    // SetImage fills the name map while it runs and does not replace entries, so the map is copied
    // and then emptied.
    std::map<uint32_t, std::string> names = m_imageNames;
    m_textures.clear();
    m_quadCounts.clear();
    m_vertices.clear();
    m_imageNames.clear();
    m_textureCounter = 0;
    gfx::Device* device = GetAppHooks()->GetDevice();
    static constexpr uint32_t kStateBits[] = {0, paintermask::Normal, paintermask::Down, paintermask::Over,
                                              paintermask::Hide};
    for (uint32_t state = painterstate::Normal; state <= painterstate::Hide; ++state) {
        auto it = names.find(state);
        if ((m_stateMask & kStateBits[state]) && it != names.end()) {
            SetImage(device, it->second.c_str(), state, true);
        }
    }
    if (m_stateMask & paintermask::Numbered) {
        // The map is ordered by state, so everything from the first numbered state to the end is a
        // numbered image.
        for (auto it = names.lower_bound(painterstate::FirstNumbered); it != names.end(); ++it) {
            SetImage(device, it->second.c_str(), it->first, true);
        }
    }
    // Names of states the mask does not reload stay known.
    for (const auto& [state, name] : names) {
        m_imageNames.emplace(state, name);
    }
}

// A move without a change of size shifts the finished vertices: going from (10, 10, 110, 60) to
// (30, 15, 130, 65) adds 20 to x and 5 to y. A new size needs new quads, since clipping, scaling
// and slices depend on it. Without vertices the rectangle is just stored for later images.
void TexturePainter::SetRect(const WindowRect& rect) {
    if (!(rect == m_rect) && !m_vertices.empty()) {
        if (rect.right - rect.left == PainterWidth() && rect.bottom - rect.top == PainterHeight()) {
            auto dx = static_cast<float>(rect.left - m_rect.left), dy = static_cast<float>(rect.top - m_rect.top);
            for (PainterVertex& v : m_vertices) {
                v.x += dx;
                v.y += dy;
            }
        } else {
            // Must be set before Reload, because BuildQuads reads the new size from it.
            m_rect = rect;
            Reload();
        }
    }
    m_rect = rect;
}

// Writes the current state's colour into every vertex, as the states share quads. A state without
// a colour leaves the vertices as they were.
void TexturePainter::Recolor() {
    auto it = m_colors.find(m_state);
    if (it == m_colors.end()) {
        return;
    }
    for (PainterVertex& v : m_vertices) {
        v.color = it->second;
    }
}

// Switches the colour now; the textures follow at the next Render, which looks them up by this
// state.
void TexturePainter::SetState(uint32_t state) {
    m_state = state;
    Recolor();
}

// Stores the colour without touching vertices; quads already built show it after the next SetState
// or SetAlpha.
void TexturePainter::SetStateColor(uint32_t color, uint32_t state) {
    m_colors[state] = color;
}

// Keeps the alpha the state already has, or takes opaque for a state without a colour: 0x80FFFFFF
// with red 255, green 0 and blue 0 becomes 0x80FF0000. Like SetStateColor, it leaves existing
// vertices alone.
void TexturePainter::SetStateRGB(uint8_t red, uint8_t green, uint8_t blue, uint32_t state) {
    auto it = m_colors.find(state);
    uint32_t alpha = it != m_colors.end() ? it->second >> 24 : 0xFF;
    m_colors[state] = alpha << 24 | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
}

// Changes the current state alone and shows at once; a state without a stored colour is ignored.
void TexturePainter::SetAlpha(uint8_t alpha) {
    auto it = m_colors.find(m_state);
    if (it == m_colors.end()) {
        return;
    }
    it->second = WithAlpha(it->second, alpha);
    Recolor();
}

// Tints every stored state and every vertex, so the tint survives a change of state. Each keeps
// its own alpha, and the vertices need no Recolor.
void TexturePainter::SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) {
    uint32_t rgb = static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
    for (auto& [state, color] : m_colors) {
        color = (color & 0xFF000000u) | rgb;
    }
    for (PainterVertex& v : m_vertices) {
        v.color = (v.color & 0xFF000000u) | rgb;
    }
}

// As SetTintRGB, but the alpha of all states is replaced too, so differences in transparency
// between states are lost.
void TexturePainter::SetTintARGB(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    uint32_t argb = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                    static_cast<uint32_t>(green) << 8 | blue;
    for (auto& [state, color] : m_colors) {
        color = argb;
    }
    for (PainterVertex& v : m_vertices) {
        v.color = argb;
    }
}

// The colour is packed as alpha, red, green, blue from the highest byte down. With keepAlpha its
// top byte is ignored.
void TexturePainter::SetTint(uint32_t color, bool keepAlpha) {
    uint8_t r = static_cast<uint8_t>(color >> 16), g = static_cast<uint8_t>(color >> 8),
            b = static_cast<uint8_t>(color);
    if (keepAlpha) {
        SetTintRGB(r, g, b);
    } else {
        SetTintARGB(r, g, b, static_cast<uint8_t>(color >> 24));
    }
}

// On false the output is not written, which lets AddQuad and BuildQuads preset white as their
// fallback.
bool TexturePainter::GetStateColor(uint32_t state, uint32_t* color) const {
    auto it = m_colors.find(state);
    if (it == m_colors.end()) {
        return false;
    }
    *color = it->second;
    return true;
}

// Appends four vertices in the order bottom left, top left, bottom right, top right, which
// DrawQuads draws as a strip of two triangles. The shift by half a pixel lines texels up with
// pixel centres, so an edge at 64 is stored as 63.5.
void TexturePainter::AddQuadTo(int32_t left, int32_t top, int32_t right, int32_t bottom, float uLeft, float vTop,
                               float uRight, float vBottom, std::vector<PainterVertex>& vertices, uint32_t color) {
    auto l = static_cast<float>(left) - 0.5f, t = static_cast<float>(top) - 0.5f;
    auto r = static_cast<float>(right) - 0.5f, b = static_cast<float>(bottom) - 0.5f;
    vertices.push_back({l, b, 0, 1.0f, color, uLeft, vBottom});
    vertices.push_back({l, t, 0, 1.0f, color, uLeft, vTop});
    vertices.push_back({r, b, 0, 1.0f, color, uRight, vBottom});
    vertices.push_back({r, t, 0, 1.0f, color, uRight, vTop});
}

void TexturePainter::AddQuad(int32_t left, int32_t top, int32_t right, int32_t bottom, float uLeft, float vTop,
                             float uRight, float vBottom) {
    uint32_t color = 0xFFFFFFFFu;
    GetStateColor(painterstate::Normal, &color);
    AddQuadTo(left, top, right, bottom, uLeft, vTop, uRight, vBottom, m_vertices, color);
}

// Turns one request into quads in screen pixels and returns how many were appended. It applies the
// carries, finds image and texture sizes, clips or scales the rectangle together with its texture
// coordinates, splits each axis if it is sliced, and joins the two axes into a grid.
int32_t TexturePainter::BuildQuads(const QuadRequest& q) {
    if (q.vertices == nullptr) {
        return 0;
    }
    int32_t cx = q.carryX != nullptr ? *q.carryX : 0, cy = q.carryY != nullptr ? *q.carryY : 0;
    int32_t left = q.left + cx, right = q.right + cx, top = q.top + cy, bottom = q.bottom + cy;
    int32_t imageW = m_imageWidths[q.state], imageH = m_imageHeights[q.state];
    // A state whose size is still 0 gets it from its image file once, and the result is stored for
    // later requests.
    if (imageW == 0 || imageH == 0) {
        gfx::ImageInfo info;
        auto name = m_imageNames.find(q.state);
        if (name != m_imageNames.end() && gfx::Succeeded(GetImageInfo(name->second, &info))) {
            imageW = m_imageWidths[q.state] = static_cast<int32_t>(info.width);
            imageH = m_imageHeights[q.state] = static_cast<int32_t>(info.height);
        }
    }
    const int32_t pl = m_rect.left, pt = m_rect.top;
    // An explicit rectangle is measured by its own size, any other request by the painter's.
    int32_t spanW = q.explicitRect ? q.right - q.left : PainterWidth();
    int32_t spanH = q.explicitRect ? q.bottom - q.top : PainterHeight();
    int32_t shownW = std::min(spanW, imageW), shownH = std::min(spanH, imageH);
    bool onePiece = imageW <= kPieceSize && imageH <= kPieceSize;
    int32_t texW = q.textureWidth != 0 ? q.textureWidth
                   : onePiece          ? imageW
                                       : static_cast<int32_t>(NextPowerOfTwo(std::min(imageW, kPieceSize)));
    int32_t texH = q.textureHeight != 0 ? q.textureHeight
                   : onePiece           ? imageH
                                        : static_cast<int32_t>(NextPowerOfTwo(std::min(imageH, kPieceSize)));
    // These are divisors below, so they are kept at 1 or more even when the image size could not
    // be found.
    texW = std::max(texW, 1);
    texH = std::max(texH, 1);
    int32_t sliceLeft = m_tiling.tileStartX, sliceTop = m_tiling.tileStartY;
    // The cap boundary must be in the same coordinates as the request, which is in screen pixels
    // unless it is relative.
    if (!q.relative) {
        sliceLeft += pl;
        sliceTop += pt;
    }
    // An axis is sliced only by the request that contains the end of the start cap; other pieces
    // of the picture stay plain spans.
    bool sliceX = m_tiling.threeSliceX && left <= sliceLeft && sliceLeft <= right;
    bool sliceY = m_tiling.threeSliceY && top <= sliceTop && sliceTop <= bottom;
    float uLeft = 0, vTop = 0, uRight = 1, vBottom = 1;
    if (!m_tiling.scale || m_tiling.threeSliceX || m_tiling.threeSliceY) {
        if (q.relative) {
            left += pl, right += pl, top += pt, bottom += pt;
        }
        // Cuts the padded part of a piece at the painter's edge. A 100-texel image in a 128-wide
        // piece, drawn at 0 in a painter 110 wide, ends at 110 with the coordinate 110/128.
        if (right > m_rect.right) {
            right = m_rect.right;
            uRight = static_cast<float>(m_rect.right - left) / static_cast<float>(texW);
        }
        if (bottom > m_rect.bottom) {
            bottom = m_rect.bottom;
            vBottom = static_cast<float>(m_rect.bottom - top) / static_cast<float>(texH);
        }
        // An image wider than its span replaces the cut coordinate with the image's full extent. A
        // 64-texel single-piece image in 40 pixels therefore ends at 64/64 and is squeezed, not
        // cropped.
        if (imageW > spanW) {
            uRight = static_cast<float>(imageW) / static_cast<float>(texW);
        }
        if (imageH > spanH) {
            vBottom = static_cast<float>(imageH) / static_cast<float>(texH);
        }
    } else {
        // Clipping comes before scaling because it compares against the image's size in texels.
        // With a 600-wide image, a piece from 512 to 640 is cut to 600 with the coordinate 88/128;
        // a factor of 2 then places it from 1024 to 1200. Neighbouring pieces scale the same edge
        // value and so meet without a gap.
        if (right > imageW) {
            right = imageW;
            uRight = static_cast<float>(imageW - left) / static_cast<float>(texW);
        }
        if (bottom > imageH) {
            bottom = imageH;
            vBottom = static_cast<float>(imageH - top) / static_cast<float>(texH);
        }
        left = static_cast<int32_t>(static_cast<float>(left) * q.scaleX);
        right = static_cast<int32_t>(static_cast<float>(right) * q.scaleX);
        top = static_cast<int32_t>(static_cast<float>(top) * q.scaleY);
        bottom = static_cast<int32_t>(static_cast<float>(bottom) * q.scaleY);
        // The painter's position is added after scaling, since it is already in screen pixels.
        if (q.relative) {
            left += pl, right += pl, top += pt, bottom += pt;
        }
    }
    // An explicit rectangle shows the image unscaled up to its own size: 40 pixels of a 64-texel
    // texture end at 40/64, while a request 100 wide shows all 64 texels.
    if (q.explicitRect) {
        uRight = static_cast<float>(shownW) / static_cast<float>(texW);
        vBottom = static_cast<float>(shownH) / static_cast<float>(texH);
    }
    uRight = std::min(uRight, 1.0f);
    vBottom = std::min(vBottom, 1.0f);

    ScreenSize screen = GetAppHooks()->GetScreenSize();
    std::vector<int32_t> xs, ys;
    std::vector<float> us, vs;
    // The request is filled by position, so this list and the one for the vertical axis must
    // follow the member order of AxisRequest.
    SliceAxis({sliceX, q.explicitRect, left, right, pl, spanW, imageW, m_tiling.tileStartX, m_tiling.tileEndX, q.left,
               texW, GetAppHooks()->GetScreenWidth(), screen.width, uLeft, uRight, q.carryX},
              xs, us);
    SliceAxis({sliceY, q.explicitRect, top, bottom, pt, spanH, imageH, m_tiling.tileStartY, m_tiling.tileEndY, q.top,
               texH, GetAppHooks()->GetScreenHeight(), screen.height, vTop, vBottom, q.carryY},
              ys, vs);
    uint32_t color = 0xFFFFFFFFu;
    GetStateColor(q.state, &color);
    int32_t count = 0;
    // Each pair of neighbouring edges makes a span: one quad without slicing, three with one
    // sliced axis, nine with both, appended row by row.
    for (size_t r = 0; r + 1 < ys.size(); ++r) {
        for (size_t c = 0; c + 1 < xs.size(); ++c) {
            AddQuadTo(xs[c], ys[r], xs[c + 1], ys[r + 1], us[c], vs[r], us[c + 1], vs[r + 1], *q.vertices, color);
            ++count;
        }
    }
    return count;
}

// first and count are in quads of four vertices. The extra bound stops at the last complete quad,
// so a count that is too high does not read past the vertices.
void TexturePainter::DrawQuads(gfx::Device* device, const std::vector<PainterVertex>& vertices, size_t first,
                               size_t count) {
    for (size_t q = first; q < first + count && (q + 1) * 4 <= vertices.size(); ++q) {
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, &vertices[q * 4], sizeof(PainterVertex));
    }
}

// Draws the current state's textures with the painter's own quads, starting from the first quad
// for every state. It fails without a device or any texture, but a state that has no textures
// draws nothing and still succeeds.
gfx::Result TexturePainter::Render(gfx::Device* device) {
    if (m_textures.empty() || device == nullptr) {
        return gfx::kFail;
    }
    PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    PushRenderState(gfx::RenderState::Lighting, 0);
    device->SetFVF(kPainterVertexFvf);
    // Without slicing or tiling each texture owns exactly one quad; otherwise the stored counts
    // tell how many quads to take for each texture.
    bool sliced = m_tiling.threeSliceX || m_tiling.threeSliceY || m_tiling.tileX || m_tiling.tileY;
    size_t quad = 0, t = 0;
    auto range = m_textures.equal_range(m_state);
    for (auto it = range.first; it != range.second; ++it, ++t) {
        device->SetTexture(0, it->second.Get());
        if (!sliced) {
            DrawQuads(device, m_vertices, quad, 1);
            ++quad;
            continue;
        }
        // With more textures than counts, the error is logged and the counts are used again from
        // the first one. When there are none at all, the texture is skipped.
        if (t >= m_quadCounts.size()) {
            DebugMessage("Error. NumQuadsPerTexture does not match number of textures in texture map for %s",
                         m_name.c_str());
            t = 0;
            if (m_quadCounts.empty()) {
                continue;
            }
        }
        auto n = static_cast<size_t>(std::max(m_quadCounts[t], 0));
        DrawQuads(device, m_vertices, quad, n);
        quad += n;
    }
    // Undone in the reverse order of the pushes above.
    PopRenderState(gfx::RenderState::Lighting);
    PopRenderState(gfx::RenderState::ZWriteEnable);
    return gfx::kOk;
}

// Draws a state's textures with vertices supplied by the caller. A positive quadCount draws that
// many quads from the start with each texture; with three-slice, each texture draws as many quads
// as the picture has pieces; otherwise the first texture takes the first quad, the second the
// next, and so on.
gfx::Result TexturePainter::RenderQuads(gfx::Device* device, uint32_t state, const std::vector<PainterVertex>& vertices,
                                        int32_t quadCount) {
    if (device == nullptr) {
        return gfx::kFail;
    }
    PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    PushRenderState(gfx::RenderState::Lighting, 0);
    device->SetFVF(kPainterVertexFvf);
    size_t next = 0;
    auto range = m_textures.equal_range(state);
    for (auto it = range.first; it != range.second; ++it) {
        device->SetTexture(0, it->second.Get());
        if (quadCount > 0) {
            DrawQuads(device, vertices, 0, static_cast<size_t>(quadCount));
        } else if (m_tiling.threeSliceX || m_tiling.threeSliceY) {
            DrawQuads(device, vertices, 0, static_cast<size_t>(m_rows) * m_columns);
        } else {
            DrawQuads(device, vertices, next++, 1);
        }
    }
    PopRenderState(gfx::RenderState::Lighting);
    PopRenderState(gfx::RenderState::ZWriteEnable);
    return gfx::kOk;
}

// Returns 1 for a hit and 0 where the texel is fully transparent. Without textures, or with an
// image that is sliced or made of several pieces, the whole painter counts as hit.
int32_t TexturePainter::HitTestPixel(int32_t x, int32_t y) {
    if (m_textures.empty() || !m_singleTexture) {
        return 1;
    }
    // The normal state's texture decides the shape; if it is missing, the next higher state's
    // texture is used.
    auto it = m_textures.find(painterstate::Normal);
    if (it == m_textures.end()) {
        it = m_textures.upper_bound(painterstate::Normal);
    }
    if (it == m_textures.end()) {
        return 1;
    }
    return (ReadTexel(it->second.Get(), x, y) >> 24) != 0 ? 1 : 0;
}

// index counts the state's textures in the order added, so for a large picture it goes row by row
// through the pieces. An index past the end gives null, and no reference is added for the caller.
gfx::Texture* TexturePainter::GetTexture(uint32_t state, size_t index) const {
    auto range = m_textures.equal_range(state);
    for (auto it = range.first; it != range.second; ++it, --index) {
        if (index == 0) {
            return it->second.Get();
        }
    }
    return nullptr;
}

// The pointer leads into the stored name, so it must not be kept across Clear, Reset or a SetRect
// that changes the size, which remove or rebuild the entries.
const char* TexturePainter::GetImageName(uint32_t state) const {
    auto it = m_imageNames.find(state);
    return it != m_imageNames.end() ? it->second.c_str() : nullptr;
}
