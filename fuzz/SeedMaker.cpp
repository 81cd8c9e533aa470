// Writes the seed inputs of the fuzz targets that come from the project's own writers (saved
// images of the foundation and of the model, the settings store, XML records, image files, zip packages, scrambled
// files) and copies the small data files of Content/ that seed the text readers. Run it from the source root after a
// writer changes: fuzz_seed_maker (built on demand from the test build) rewrites fuzz/corpus/.
#include "Core/FileVersions.h"
#include "Foundation/CommandLine.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/HeightField.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Rules/AnomalyType.h"
#include "Rules/ComponentDef.h"
#include "Rules/DVIssue.h"
#include "Rules/InvasionTactic.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/ResourceType.h"
#include "Rules/SenateRecord.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarType.h"
#include "Rules/StarbaseModule.h"
#include "Rules/TechTree.h"
#include "Ships/Fleet.h"
#include "Ships/Starbase.h"
#include "Ships/TradeRoute.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"
#include "Foundation/RegistryValues.h"
#include "Foundation/SavedImage.h"
#include "Foundation/ScrambledFile.h"
#include "Foundation/XmlWriter.h"
#include "Platform/Gfx/DdsCodec.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Movie/tests/TestMovies.h"
#include "Platform/Os/RegistryStore.h"

#include <minizip/zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root of the corpus tree. main sets it before the first writer runs, and Seed builds each output
// path from it.
fs::path g_corpus;

// Returns where a seed goes and makes the target's folder on the way, so a writer may name a new
// target without preparing anything. A folder that already exists is accepted. The file itself is
// left for the caller to create.
fs::path Seed(const std::string& target, const std::string& name) {
    fs::create_directories(g_corpus / target);
    return g_corpus / target / name;
}

// Replaces a seed of the same name. Binary mode keeps line ends and control bytes as given, which
// matters for seeds whose last bytes steer the target. The stream is a temporary, so the file is
// flushed and closed by the end of the statement.
void Write(const std::string& target, const std::string& name, const void* data, size_t size) {
    std::ofstream(Seed(target, name), std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
}
// The length comes from the string and not from a terminator, so zero bytes survive.
// SoundsAndMovies relies on this when it sends the start of an MP3 through here.
void Write(const std::string& target, const std::string& name, const std::string& text) {
    Write(target, name, text.data(), text.size());
}
void Write(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    Write(target, name, bytes.data(), bytes.size());
}
// The seed keeps the source's file name. Without overwrite_existing a second run would throw on
// the seed left by the first.
void Copy(const std::string& target, const fs::path& file) {
    fs::copy_file(file, Seed(target, file.filename().string()), fs::copy_options::overwrite_existing);
}

// Copies the bytes out of the buffer's own storage. The callers then cut the front and append
// trailer bytes without touching the buffer, and the result may outlive it.
std::vector<uint8_t> Written(const MemBuffer& buffer) {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    buffer.GetData(&data, &length);
    return std::vector<uint8_t>(data, data + length);
}

void SavedImages() {
    MemManager& pool = GetMemPool(MemPool::UIGame);
    // A record as a definition's Save writes it: fields, texts, a fixed field, a nested chunk.
    MemBuffer record(&pool);
    // The two chunks nest: inner begins and ends while outer is still open, and the 64-bit value
    // written after it belongs to outer alone. End them in the reverse order of Begin.
    MemBufferChunk outer;
    outer.Begin(&record, MemBufferChunk::Writing, 0);
    record.WriteValue<int32_t>(26);
    record.WriteString("TECH_ENERGY_WEAPONS");
    record.WriteCString("Energy Weapons");
    record.WriteValue(1.5f);
    MemBufferChunk inner;
    inner.Begin(&record, MemBufferChunk::Writing, 0);
    record.WriteValue<uint32_t>(3);
    record.WriteValue<uint32_t>(7);
    record.WriteString("Laser");
    inner.End();
    // All eight bytes differ, so a read that is shifted or in the wrong byte order gives another
    // number.
    record.WriteValue<uint64_t>(0x0102030405060708ull);
    outer.End();
    Write("membuffer", "record.bin", Written(record));

    // A table preceded by its count and entry width.
    MemBuffer table(&pool);
    table.WriteValue<uint32_t>(4);
    // The width is the sum of the three fields written per row, 4 + 4 + 4 bytes, and the count is
    // the loop's bound. Row 3, for example, is 3, 1.5, -3. Adding a field to the loop means
    // changing this 12 too.
    table.WriteValue<uint32_t>(12);
    for (uint32_t i = 0; i < 4; ++i) {
        table.WriteValue<uint32_t>(i);
        table.WriteValue<float>(float(i) / 2);
        table.WriteValue<int32_t>(-int32_t(i));
    }
    table.WriteString("end");
    Write("membuffer", "table.bin", Written(table));
}

void SettingsStore(const fs::path& scratch) {
    fs::path file = scratch / "Registry.ini";
    // This has to come before the first key is created, because the registry calls below name no
    // file themselves: they write to whichever file the store was last given.
    os::testing::SetRegistryFile(file.string());
    os::RegistryCreateKey(os::RegistryRoot::CurrentUser, "Software\\Halvane\\Settings");
    os::RegistryCreateKey(os::RegistryRoot::LocalMachine, "Software\\Halvane");
    // The value comes first in this call, while RegistryWriteString below takes it last.
    WriteRegistryDword(1280, os::RegistryRoot::CurrentUser, "Software\\Halvane\\Settings", "Width");
    os::RegistryWriteString(os::RegistryRoot::CurrentUser, "Software\\Halvane\\Settings", "LastSave", "Autosave 12");
    os::RegistryWriteString(os::RegistryRoot::LocalMachine, "Software\\Halvane", "", "installed");
    // The store is given another file name before the scratch file is copied, so the copy is taken
    // once nothing more will be written to it.
    os::testing::SetRegistryFile("");
    fs::copy_file(file, Seed("registry_store", "Registry.ini"), fs::copy_options::overwrite_existing);
}

// Builds one record with a text, a negative integer, a fraction, a colour and a nested element, so
// the reader meets each kind of value. The writer's text goes out as it stands, beside the shipped
// XML file that TextSeeds copies to the same target.
void XmlRecords() {
    XmlDocumentWriter writer("Records");
    pugi::xml_node record = writer.AppendElement(writer.GetRoot(), "Record");
    XmlSetAttribute(record, nullptr, "Name", "Written Record");
    XmlAddElementText(record, "InternalName", "RECORD_ONE");
    XmlAddElementInt(record, "Cost", -250);
    XmlAddElementFloat(record, "Range", 12.5f);
    XmlAddElementColor(record, "Color", 0x80FF8000u);
    pugi::xml_node nested = writer.AppendElement(record, "Bonus");
    XmlAddElementText(nested, "Kind", "Research");
    // This call is given the record and the name of its child "Bonus", appended above. The Name
    // attribute earlier passed null in that place.
    XmlSetAttributeInt(record, "Bonus", "Value", 15);
    Write("property_bucket", "written.xml", XmlDocumentText(*writer.GetDocument()));
}

// Makes a test picture whose pixels vary in all four channels. At x = 3, y = 1 red is 96, green
// 32, blue (3 ^ 1) * 16 = 32, and the even sum picks alpha 0x80, giving 0x80602020. Neither side
// may exceed 8: at x = 8 the red term is 256 and carries into the alpha bits, and at y = 8 green
// carries into red.
gfx::ArgbImage Pattern(uint32_t width, uint32_t height) {
    gfx::ArgbImage image{width, height, {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            image.pixels.push_back(((x * 32) << 16) | ((y * 32) << 8) | ((x ^ y) * 16) |
                                   ((x + y) % 2 ? 0xFF000000u : 0x80000000u));
        }
    }
    return image;
}

// The arguments the texture target takes from the end of its input: sizes, levels, format,
// filters, colour key and source rectangle.
std::vector<uint8_t> WithArguments(std::vector<uint8_t> file) {
    const uint8_t arguments[24] = {0, 0, 0, 1, 3, 0, 4, 0, 1, 0, 0, 0, 2, 0, 0, 0, 20, 0, 0, 0, 9, 2, 1, 0};
    // The parameter is a copy, so the caller's bytes stay without the tail. Images uses this to
    // write one encoded file to two targets, plain for the codec and with arguments for
    // texture_io. The tail must stay last and keep its length, since the target reads it from the
    // end.
    file.insert(file.end(), std::begin(arguments), std::end(arguments));
    return file;
}

// Works in two parts. The first runs one 8 x 8 pattern through the general encoder in five file
// formats. The second uses the DDS encoder directly for layouts the first part does not ask for,
// and edits its output where compressed blocks are wanted.
void Images(const fs::path& content) {
    gfx::ArgbImage image = Pattern(8, 8);
    // One row per encoded seed: the format, the seed's file name, and whether the encoder is asked
    // to keep alpha.
    struct Kind {
        gfx::ImageFileFormat format;
        const char* name;
        bool alpha;
    };
    const Kind kinds[] = {{gfx::ImageFileFormat::Png, "pattern.png", true},
                          {gfx::ImageFileFormat::Jpg, "pattern.jpg", false},
                          {gfx::ImageFileFormat::Bmp, "pattern.bmp", false},
                          {gfx::ImageFileFormat::Tga, "pattern.tga", true},
                          {gfx::ImageFileFormat::Dds, "pattern.dds", true}};
    for (const Kind& kind : kinds) {
        std::vector<uint8_t> bytes;
        gfx::EncodeImage(kind.format, image, kind.alpha, &bytes);
        Write("image_codec", kind.name, bytes);
        if (kind.format != gfx::ImageFileFormat::Jpg) {
            Write("texture_io", kind.name, WithArguments(bytes));
        }
    }
    Copy("image_codec", content / "Gfx/Terrain/GreenHighlight.png");

    // DDS: a mip chain, the 16- and 8-bit layouts, and DXT blocks under a patched header.
    std::vector<uint32_t> texels = Pattern(8, 8).pixels;
    // 256 is the size of level 0 in bytes: 8 x 8 texels of 4 bytes.
    std::vector<uint8_t> level0(reinterpret_cast<uint8_t*>(texels.data()),
                                reinterpret_cast<uint8_t*>(texels.data()) + 256);
    // The smaller levels are the first bytes of level 0 and not a scaled picture; only their sizes
    // have to fit. 4 x 4 texels take 64 bytes and 2 x 2 take 16.
    std::vector<uint8_t> level1(level0.begin(), level0.begin() + 64), level2(level0.begin(), level0.begin() + 16);
    std::vector<uint8_t> chain;
    // Each level is given as width, height, bytes per row and data, so the rows are 8 * 4 = 32, 4
    // * 4 = 16 and 2 * 4 = 8 bytes. The levels are passed as plain pointers, so the three vectors
    // must live until the call returns.
    gfx::EncodeDds(gfx::Format::A8R8G8B8,
                   {{8, 8, 32, level0.data()}, {4, 4, 16, level1.data()}, {2, 2, 8, level2.data()}}, &chain);
    Write("dds_codec", "mips.dds", chain);
    Write("texture_io", "mips.dds", WithArguments(chain));
    for (auto [format, name] :
         {std::pair{gfx::Format::R5G6B5, "r5g6b5.dds"}, std::pair{gfx::Format::A4R4G4B4, "a4r4g4b4.dds"},
          std::pair{gfx::Format::L8, "l8.dds"}, std::pair{gfx::Format::A8, "a8.dds"}}) {
        std::vector<uint8_t> bytes;
        // One row size of 8 serves all four formats. Four 16-bit texels fill it; four 8-bit texels
        // use half and leave 4 bytes between rows. Four rows need at most 32 of the 256 bytes in
        // level0.
        gfx::EncodeDds(format, {{4, 4, 8, level0.data()}}, &bytes);
        Write("dds_codec", name, bytes);
    }
    for (auto [fourCc, blockBytes, name] :
         {std::tuple{"DXT1", 8, "dxt1.dds"}, std::tuple{"DXT3", 16, "dxt3.dds"}, std::tuple{"DXT5", 16, "dxt5.dds"}}) {
        std::vector<uint8_t> bytes;
        gfx::EncodeDds(gfx::Format::A8R8G8B8, {{8, 8, 32, level0.data()}}, &bytes);
        // 128 bytes are the 4-byte DDS signature and the 124-byte header. The resize drops the
        // uncompressed texels and keeps the header with its size of 8 x 8.
        bytes.resize(128);
        bytes[80] = 0x04; // the pixel format names a four-character code
        // Bytes 80 to 83 are the pixel format's flags word, low byte first. Writing all four
        // replaces the flags of the uncompressed format the encoder put there; one left over would
        // describe two formats at once.
        bytes[81] = bytes[82] = bytes[83] = 0;
        // The code sits right after the flags, at bytes 84 to 87. Only the four letters are
        // copied, without the string's terminator.
        std::copy(fourCc, fourCc + 4, bytes.begin() + 84);
        // An 8 x 8 picture is four blocks of 4 x 4, so DXT1 gets 4 * 8 = 32 bytes and the others 4
        // * 16 = 64. The bytes wrap at 256: i = 7 gives 270, stored as 14. Any bytes decode as
        // blocks, so no compressor is needed.
        for (int i = 0; i < 4 * blockBytes; ++i) {
            bytes.push_back(static_cast<uint8_t>(i * 37 + 11));
        }
        Write("dds_codec", name, bytes);
        if (blockBytes == 8) {
            Write("texture_io", name, WithArguments(bytes));
        }
    }
}

// A zip archive of the files, stored and deflated by turns.
void WriteZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    // APPEND_STATUS_CREATE starts a new archive and does not add to one already at that path.
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    // Flips between 0 and 6 after each entry, so an entry's place in the list decides how it is
    // packed: first stored, second deflated, third stored. Reordering a caller's list changes
    // which contents get compressed.
    int level = 0;
    for (const auto& [name, content] : entries) {
        // Zeroed, so the entry carries no time from the clock and the same contents do not give a
        // different archive on each run.
        zip_fileinfo info{};
        // Stored and deflated entries both.
        zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, level == 0 ? 0 : Z_DEFLATED,
                            level);
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(zip);
        level = level == 0 ? 6 : 0;
    }
    // The archive's central directory, which readers use to find the entries, is written here. The
    // callers therefore copy the file only after this function has returned.
    zipClose(zip, nullptr);
}

void ZipPackages(const fs::path& scratch) {
    fs::path file = scratch / "Package.zip";
    // By the alternation in WriteZip the greeting is stored, the empty file is deflated and the
    // run of 200 letters is stored. The empty entry covers a compressed stream that unpacks to
    // nothing.
    WriteZip(file, {{"Data/English/Greeting.str", "[TABLEALIAS Greeting]\n[Hello]\nHello, captain.\n"},
                    {"Gfx/Empty.txt", ""},
                    {"Data/Stars.txt", std::string(200, 'x') + "\n"}});
    fs::copy_file(file, Seed("zip_package", "package.zip"), fs::copy_options::overwrite_existing);
}

void Layouts(const fs::path& content, const fs::path& scratch) {
    // One text serves twice: as a layout file of its own and as package.ini inside the package. It
    // mixes plain "NAME value" lines with "NAME = expression" lines. WIDTH works out to 112, and
    // LEFT uses WIDTH, so the order of those two lines matters.
    const std::string layout = "OBJECT\nOBJID root\nX 0\nY 0\nEXPANDEDW 1024\nEXPANDEDH 768\n"
                               "EVENT Default\nIMAGEFILE back.png\nALPHAVALUE1 100\n!EVENT\n!OBJECT\n"
                               "OBJECT\nOBJID OK\nPARENTID root\nTAG BUTTON\nX 10\nY 20\nEXPANDEDW 120\nEXPANDEDH 30\n"
                               "WIDTH = (1024-800)/2\nLEFT = PARENTWIDTH-WIDTH-10\n"
                               "EVENT Mouse away\nIMAGEFILE back.png\nFONTSIZE 12\nFONTCOLOR 255\nTEXT OK\n!EVENT\n"
                               "EVENT Mouse over\nIMAGEFILE back.png\nALPHAVALUE1 50\n!EVENT\n!OBJECT\n"
                               "OBJECT\nOBJID name\nPARENTID root\nTAG string\nMinValue 0\nMaxValue 32\n!OBJECT\n";
    Write("layout", "screen.layout", layout);
    fs::path package = scratch / "Screen.dxpack";
    std::ifstream png(content / "Gfx/Terrain/GreenHighlight.png", std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // The picture's entry name must stay the same as the IMAGEFILE value in the layout, or the
    // package would refer to a picture it does not hold. The layout is stored and the picture
    // deflated.
    WriteZip(package, {{"package.ini", layout}, {"back.png", image}});
    fs::copy_file(package, Seed("layout", "screen.dxpack"), fs::copy_options::overwrite_existing);
}

void SoundsAndMovies(const fs::path& content, const fs::path& scratch) {
    Copy("sound_decoder", content / "Sfx/Click1.wav");
    // The start of a song: a decoder meets cut files too.
    std::ifstream song(content / "Music/Space00.mp3", std::ios::binary);
    std::string start(4096, '\0');
    song.read(start.data(), std::streamsize(start.size()));
    // Cuts the buffer to what was really read, so a song shorter than 4096 bytes gives a shorter
    // seed and not one padded with zeros.
    start.resize(static_cast<size_t>(song.gcount()));
    Write("sound_decoder", "song-start.mp3", start);

    movie::testing::TestMovieSpec movieShape;
    movieShape.width = 32;
    movieShape.height = 32;
    movieShape.frames = 4;
    movieShape.gop = 2;
    fs::path film = scratch / "film.avi";
    // The writer wants a path of its own, so the film is made in the scratch folder and then
    // copied into the corpus, as the registry file and the packages are.
    movie::testing::WriteTestMovie(film.string(), movieShape);
    fs::copy_file(film, Seed("movie", "film.avi"), fs::copy_options::overwrite_existing);
    // The same description is used again: width, height and gop carry over from the first film,
    // the frame count drops to 2, and sound is turned on at 8000.
    movieShape.frames = 2;
    movieShape.sound = true;
    movieShape.soundRate = 8000;
    fs::path sounding = scratch / "sounding.avi";
    movie::testing::WriteTestMovie(sounding.string(), movieShape);
    fs::copy_file(sounding, Seed("movie", "sounding.avi"), fs::copy_options::overwrite_existing);
}

// Makes one file that the reader accepts and one that it refuses, so both ways through the target
// are seeded.
void ScrambledFiles(const fs::path& content, const fs::path& scratch) {
    fs::path plain = content / "Data/English/ShipStyles/KeshVarins.xml";
    fs::path scrambled = scratch / "Scenario.dat";
    FILE* in = std::fopen(plain.c_str(), "rb");
    FILE* out = std::fopen(scrambled.c_str(), "wb");
    const uint8_t header[3] = {0x00, 0x0B, 0x0F};
    // The three header bytes go out as they are and must come first; only what follows is
    // complemented. The '<' that opens an XML file, 0x3C, is stored as 0xC3.
    std::fwrite(header, 1, 3, out);
    CopyComplemented(in, out);
    std::fclose(in);
    // Closing flushes the last buffered bytes. The copy below opens the file by its path, so it
    // has to come after this.
    std::fclose(out);
    fs::copy_file(scrambled, Seed("scrambled_file", "scenario.dat"), fs::copy_options::overwrite_existing);
    // Starts with '<' and not with the header's zero byte, so this is the file that is not
    // recognised.
    Write("scrambled_file", "plain.xml", std::string("<?xml version=\"1.0\"?><Scenario/>"));
}

void TextSeeds(const fs::path& content) {
    // The same ship template goes to all three readers, as each of them takes text made of lines.
    for (const char* target : {"ini_document", "ini_profile", "parse_buffer"}) {
        Copy(target, content / "Data/ShipTemplates/ZK_Transport.shipcfg");
    }
    // Gathers the awkward cases: a byte order mark, CRLF line ends, spaces around "=" and after a
    // value, a quoted value, a line without "=", and a section that returns in other letter case.
    // The character after \xBF must not be a hexadecimal digit, or the compiler would read it as
    // part of the escape.
    Write("ini_document", "prefs.ini",
          "\xEF\xBB\xBF; preferences\r\n[Video]\r\nDisplayWidth=1024\r\nFullscreen = 1 "
          "\r\n\r\n[Sound]\r\nVolume=\"0.75\"\r\n"
          "loose line\r\n[video]\r\nGamma=-12\r\n");
    // Holds a line with nothing before its "=", a line with no "=" at all, a section with no keys,
    // and a value in single quotes.
    Write("ini_profile", "races.ini",
          "[Zazazidu]\nName=Zoduru Zazazidu\nShips=12\n=orphan\njunk line\n; comment\n[Dividez]\n\n[Vodo]\n"
          "Name='Vodo'\n");
    Copy("string_table", content / "Data/English/AI.str");
    Copy("string_table", content / "Data/English/Planets.str");
    // The last six bytes are the generator's seed, the options and a delimiter.
    Write("text_template", "tokens.txt",
          "@PLANETNAME=terra\n@SHIP=Arrow\n@SHIP=Lance\n@HERO=%^PLANETNAME% of %SHIP%\n"
          "%PLANETNAME% is under attack\n%^PLANETNAME% 100%% sure\n[hero]=%HERO% met [hero]\n%SHIP% %SHIP% %SHIP%\n"
          "\n#####");
    // Both definitions name themselves. Plain substitution of A would grow without end, 4 copies,
    // then 16, then 64, so the seed leads straight to whatever stops the expansion.
    Write("text_template", "self.txt", "@A=%A%%A%%A%%A%\n@B=[b]=%A%\n<%A%>\n%B%\n\n#####");
    // The address holds the same two slashes that open a comment on the Width line. The sums come
    // to 112 for Width and 600 - 2 * 24 = 552 for Height, and the list has an empty item between
    // its two adjacent commas.
    Write("parse_buffer", "layout.txt",
          "#%NAME%=Vey Ro\n// layout\nWidth = (1024-800)/2   // centred\nHeight=600-2*(20+4)\nUrl = "
          "http://example.org/a\n"
          "  Name=%NAME% and %NAME%, %NAME%\n\n\r\nList=a,b,,c\n");
    Copy("property_bucket", content / "Data/English/ShipStyles/KeshVarins.xml");
    // The last byte chooses switches with "-" (even) or bare words (odd).
    Write("command_line", "switches.txt", "-save Autosave12 -seed 42 /windowed -nosound -mod Big Mod ");
    Write("command_line", "plain.txt", "save x seed -7 windowed s y bogus!");
    // The last byte holds the registry's flags.
    Write("url", "service.txt", "http://ranking.halvane.example:8080/service/report.php?game=1#top");
    Write("url", "secure.txt", "HTTPS://[::1]?q");
    // The first three lines lead to the same file name through different slashes, letter case and
    // a longer path. The final byte, 7, sets the three lowest bits; the line break before it keeps
    // it off the last name.
    Write("file_registry", "paths.txt",
          "Data\\Sfx\\Laser.wav\nData/Sfx/laser.WAV\nMods/Big/Data/Sfx/Laser.wav\nData\\Music\\Theme.ogg\n"
          "README\n.hidden\nC:Data\\Ships.ini\n*.wav\nLaser.wav\n\x07");
}

// A saved image of the model without its length word (when its writer puts one first), then the
// saved game's version and the family the image targets take from the input's end.
template <class T>
void ModelImage(const std::string& target, const std::string& name, uint8_t family, const T& object,
                size_t lengthWord = 4) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    // The cast lets types whose Save is not const go through the same template as the others.
    const_cast<T&>(object).Save(buffer);
    std::vector<uint8_t> image = Written(buffer);
    // Exactly lengthWord bytes must go, since the target gets the section without them. Cutting 4
    // from an image that has no length word would remove its first field, which is why the height
    // field passes 0. The image must be at least this long.
    image.erase(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(lengthWord));
    // The version goes first and the family last, because the targets take their choices from the
    // end backwards. Each has a single byte.
    image.push_back(static_cast<uint8_t>(GetSaveVersion()));
    image.push_back(family);
    Write(target, name, image);
}

// Saves one small object for each rule family, numbered 0 to 18. The numbers are an agreement with
// the rule_images target: a changed number would hand the image to another type's reader. The
// galaxy is made global for as long as the objects are in use.
void RuleImages() {
    classGalaxy galaxy;
    SetGalaxy(&galaxy);
    classTech tech;
    tech.internalName = "Lasers";
    tech.cost = 120;
    tech.id = 4;
    ModelImage("rule_images", "tech.bin", 0, tech);
    CTechTreeEntry entry;
    entry.internalName = "Optics";
    entry.id = 2;
    ModelImage("rule_images", "tree_entry.bin", 1, entry);
    CTechTree tree;
    tree.internalName = "Main";
    tree.displayName = "Main Tree";
    // The tree is given the address of a local. The entry is declared first and so is destroyed
    // after the tree that points to it.
    tree.entries.push_back(&entry);
    ModelImage("rule_images", "tree.bin", 2, tree);
    classRandomEvent event;
    event.internalName = "Flood";
    event.title = "Flood";
    event.goodOption = "Help";
    event.evilValue = -3;
    ModelImage("rule_images", "event.bin", 3, event);
    AnomalyType anomaly;
    CopyTextField(anomaly.internalName, "Derelict");
    anomaly.SetTitle("Derelict Freighter");
    anomaly.power = 12.5f;
    ModelImage("rule_images", "anomaly.bin", 4, anomaly);
    classResourceType resource("IonStorm", 4);
    resource.title = "Ion Storm";
    ModelImage("rule_images", "resource.bin", 5, resource);
    classStarType star;
    CopyTextField(star.internalName, "RedDwarf");
    star.type = 4;
    ModelImage("rule_images", "star_type.bin", 6, star);
    classStarbaseModule module("RepairYard");
    module.szName = "Repair Yard";
    module.anTechRequirements[1] = 12;
    module.vecAttack[2] = 1.5f;
    ModelImage("rule_images", "starbase_module.bin", 7, module);
    CAsteroidFieldMiningBaseModule mining;
    mining.Set("Research0", "Outpost", "Research1", 4, 10, 100, "Asteroid Harvesting", "A base.", nullptr,
               "./gfx/thumbnails/R0.png");
    ModelImage("rule_images", "mining_module.bin", 8, mining);
    classInvasionTactic tactic;
    tactic.internalName = "Bombard";
    tactic.cost = 120;
    ModelImage("rule_images", "invasion_tactic.bin", 9, tactic);
    classPoliticalPartyType party;
    CopyTextField(party.internalName, "Unity");
    party.SetBonus(16, 5);
    ModelImage("rule_images", "party.bin", 10, party);
    classDVIssue issue;
    CopyTextField(issue.internalName, "Anthem");
    issue.SetQuestion("Shall we sing?");
    issue.SetOption(5, "Never");
    issue.questionStrings[3] = 1;
    ModelImage("rule_images", "council_issue.bin", 11, issue);
    classShipTypes design;
    design.name = "Lancer";
    design.SetDescription("A fast escort.");
    ModelImage("rule_images", "ship_design.bin", 12, design);
    CShipStyle style;
    style.SetDisplayName("Red Fleet");
    ModelImage("rule_images", "ship_style.bin", 13, style);
    CComponentDef component;
    component.SetString("Name", "Laser");
    component.SetInt("Damage", 12);
    ModelImage("rule_images", "component.bin", 14, component);
    // The registry's image holds the definitions under their keys.
    RegisterComponentDef(component);
    MemBuffer registry(&GetMemPool(MemPool::UIGame));
    // The registry is saved by a free function and not by an object's Save, so ModelImage cannot
    // be used. The lines below repeat its steps by hand: cut the 4-byte length word, then add
    // version and family.
    SaveComponentDefs(registry);
    std::vector<uint8_t> registryImage = Written(registry);
    registryImage.erase(registryImage.begin(), registryImage.begin() + 4);
    registryImage.push_back(static_cast<uint8_t>(GetSaveVersion()));
    registryImage.push_back(15);
    Write("rule_images", "component_registry.bin", registryImage);
    // Registering changed state shared by the whole program, so the definition is taken out again
    // before other images are written.
    FreeComponentDefs();
    SenateRecord senate;
    senate.owner = 3;
    // Makes room for indices 0 to 2 before shares are set at 1 and 2. The ruling party is updated
    // last, when party 1 holds 60 against 40.
    senate.Resize(3);
    senate.SetShare(1, 60);
    senate.SetShare(2, 40);
    senate.UpdateRulingParty();
    ModelImage("rule_images", "senate.bin", 16, senate);
    CPlanetImpDatabase improvements;
    improvements.LoadFromText("<PlanetImprovements><Improvement><S_InternalName>Farm</S_InternalName>"
                              "<S_Type>Normal</S_Type><Cost>40</Cost><Food>3</Food></Improvement></PlanetImprovements>",
                              false);
    // The record is built on the address of the database, so the database has to be loaded before
    // it and outlive it.
    CPlanetImpDBRecord improvement(&improvements);
    improvement.SetKey(3);
    improvement.SetInternalName("Farm");
    ModelImage("rule_images", "improvement.bin", 17, improvement);
    ModelImage("rule_images", "improvements.bin", 18, improvements);
    galaxy.DeleteGameTreeTechs();
    // The galaxy is a local of this function. Leaving it set would give later code a pointer to a
    // destroyed object.
    SetGalaxy(nullptr);
}

// Runs after RuleImages has set the global galaxy back to null, so these objects are made and
// saved without one. The families 0 to 5 belong to the galaxy_images target and are separate from
// those of rule_images.
void GalaxyImages() {
    CHeightField field;
    field.Resize(3, 2);
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 2; ++y) {
            // Each cell gets its own value, from 0 at (0, 0) to (2 * 2 + 1) / 4 = 1.25 at (2, 1),
            // so swapped axes would show. Quarters are exact in a float.
            field.SetValue(x, y, static_cast<float>(x * 2 + y) / 4.0f);
        }
    }
    ModelImage("galaxy_images", "height_field.bin", 0, field, 0);
    // A map file that is not there: the reader answers failure without touching the disk further.
    MemBuffer pregenerated(&GetMemPool(MemPool::UIGame));
    for (int32_t value : {8, 8, 0}) {
        pregenerated.WriteValue(value);
    }
    pregenerated.WriteString("Data/HeightMaps/missing.raw");
    // The fields were written by hand and not by a Save, so there is no length word to cut and
    // only the version and family are added.
    std::vector<uint8_t> pregeneratedImage = Written(pregenerated);
    pregeneratedImage.push_back(static_cast<uint8_t>(GetSaveVersion()));
    pregeneratedImage.push_back(1);
    Write("galaxy_images", "pregenerated.bin", pregeneratedImage);
    XRObject object;
    ModelImage("galaxy_images", "map_object.bin", 2, object);
    classStar star;
    ModelImage("galaxy_images", "star.bin", 3, star);
    classPlanet planet;
    ModelImage("galaxy_images", "planet.bin", 4, planet);
    // The reference keeps the surface alive for the call. ModelImage wants the object itself,
    // hence the dereference.
    CoreRef<CPlanetSurface> surface(new CPlanetSurface);
    ModelImage("galaxy_images", "surface.bin", 5, *surface.Get());
}

// Rule files of Content/ with the family byte of the records target after them.
void RuleRecords(const fs::path& content) {
    // These family numbers are the rule_records target's own and do not follow those in
    // RuleImages: anomalies are 0 here and 4 there.
    const std::pair<const char*, uint8_t> files[] = {
        {"Anomalies.xml", 0},        {"DVIssues.xml", 1},        {"InvTactics.xml", 2},
        {"PoliticalParties.xml", 3}, {"Events.xml", 4},          {"ResourceTypes.xml", 5},
        {"StarTypes.xml", 6},        {"StarbaseModules.xml", 7}, {"TechTree.xml", 8},
    };
    for (const auto& [file, family] : files) {
        std::ifstream in(content / "Data/English" / file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The family follows the XML as a single byte, so the target must take it off the end
        // before parsing the rest.
        bytes.push_back(family);
        Write("rule_records", file, bytes);
    }
}

// Replies of the ranking service: a success with a character, a failure, a server key and
// tournament scores.
void OnlineReplies() {
    // Wraps the data in the envelope without escaping it. Markup passed in becomes child elements,
    // as for the character, while the failure and the server key stay plain text.
    auto reply = [](const char* code, const std::string& data) {
        return std::string("<?xml version=\"1.0\"?><Response><ResponseCode>") + code + "</ResponseCode><Data>" + data +
               "</Data></Response>";
    };
    Write("online_replies", "character.xml",
          reply("1",
                "<char><score>310</score><rank>4</rank><games>12</games><morality>-3</morality><avgdiff>2</avgdiff>"
                "<logo>iVBORw0KGgo=</logo><medals><Medal name=\"Valor\">AAEC</Medal></medals><empire><name>"
                "Red Reach</name><rank>2</rank><galaxycon>40</galaxycon><logo>AAEC</logo></empire></char>"));
    Write("online_replies", "failure.xml", reply("0", "INVALID_PASSWORD"));
    Write("online_replies", "server_key.xml", reply("1", "q83vEjRWeJq8Zt8=|AQAB"));
    // The names and scores follow the marker elements as siblings and are not nested in them, so a
    // reader has to pair each Score with the Character before it.
    Write("online_replies", "scores.xml",
          reply("1", "<tournamentscore/><Character>Ana</Character><Score>310</Score><TournamentScore/>"
                     "<Character>Bo</Character><Score>99</Score>"));
}

// A map image as its writer saves it, without the length word, then the saved game's version and
// the kind the target reads it as.
std::vector<uint8_t> MapImage(const MemBuffer& buffer, int32_t version, uint8_t kind) {
    // Does the work of ModelImage's tail but takes the version from the caller, so an image can be
    // marked as older. It cuts 4 bytes in every case, so it fits only images that begin with a
    // length word.
    std::vector<uint8_t> image = Written(buffer);
    image.erase(image.begin(), image.begin() + 4);
    image.push_back(static_cast<uint8_t>(version));
    image.push_back(kind);
    return image;
}

// A version of 0 stands for the current one. The version reaches only the trailer and is not
// passed to Save: asteroid_field.bin and asteroid_field_old.bin come from the same object in the
// same state, and the second is marked 42.
template <class T> void MapObject(const std::string& name, uint8_t kind, const T& object, int32_t version = 0) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    object.Save(buffer);
    Write("map_objects", name, MapImage(buffer, version != 0 ? version : GetSaveVersion(), kind));
}

// The map objects and the sector map's sections in a galaxy of three sectors across, with the
// definitions the map objects target makes.
void MapSeeds() {
    classGalaxy galaxy;
    SetGalaxy(&galaxy);
    // The size is set before the sector mapper is fetched, the same order the sector sections
    // target uses. Three sectors across are 45 tiles, so tile coordinates run from 0 to 44.
    galaxy.SetGalaxySize(3, 1);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    AnomalyType* nebula = galaxy.FindOrCreateAnomalyType("Nebula");
    std::strcpy(nebula->model, "2");
    classResourceType* crysium = galaxy.FindOrAddResourceType("Crysium", 4);
    crysium->type = 7;
    // The third argument names the second module, so the two entries form a chain from the first
    // to the second.
    galaxy.AddMiningModule("PopulationMiningBase00", "Habitat I", "PopulationMiningBase01", 4, 10, 100, "", "", "Rock0",
                           "./gfx/thumbnails/hab0.png");
    galaxy.AddMiningModule("PopulationMiningBase01", "Habitat II", "", 6, 5, 60, "", "", "Rock1",
                           "./gfx/thumbnails/hab1.png");
    classPlanet planet;
    planet.SetId(12);
    galaxy.planets[12] = &planet;
    // One more than the planet's index, so that slot 12 lies within the count.
    galaxy.planetCount = 13;
    {
        // The braces end the map objects' lives here, while the galaxy, its definitions and the
        // sector mapper they were tied to still exist.
        classAnomaly anomaly;
        anomaly.SetName("Anomaly20 3");
        anomaly.SetDefinition(nebula);
        anomaly.MoveToTile(7, 9);
        MapObject("anomaly.bin", 0, anomaly);
        classResource resource;
        resource.SetResourceType(crysium);
        resource.MoveToTile(30, 2);
        MapObject("resource.bin", 1, resource);
        classRallyPoint point;
        point.SetMode(2);
        // The last tile on both axes, the far corner of the map.
        point.MoveToTile(44, 44);
        MapObject("rally_point.bin", 2, point);
        CAsteroidField field;
        field.SetMiningKind(1);
        field.SetAsteroidCount(9);
        field.SetConstructionProgress(2);
        field.SetWorkMark(5, 1);
        field.MoveToTile(16, 31);
        MapObject("asteroid_field.bin", 3, field);
        // Images before the work marks were counts list the slots that had a worker.
        MapObject("asteroid_field_old.bin", 3, field, 42);
        CAsteroidFieldMiningBase base;
        base.SetBonusKind(1);
        base.CompleteUpgrade();
        base.SetTargetPlanet(&planet);
        base.SetWorkMark(35, 1);
        base.SetDisplayValueB(4);
        base.SetDefectionWarning(true);
        base.MoveToTile(3, 40);
        MapObject("mining_base.bin", 4, base);
        CAscensionCrystal crystal;
        crystal.SetName("Crystal 1");
        crystal.MoveToTile(22, 22);
        MapObject("crystal.bin", 5, crystal);
    }

    // Fog of war: two sensor sources and what they explored; the whole map revealed.
    CSensorGrid& grid = mapper->GetSensorGrid();
    // 45 x 45 tiles with 15 to a sector, which agrees with the galaxy of three sectors set above.
    // Change one and the other has to follow.
    grid.Init(45, 45, 15);
    grid.AddSensorSource(16, 31, 2.5f);
    grid.AddSensorSource(40, 4, 1.0f);
    grid.SetCell(0, 0, 0, 1);
    grid.SetSectorExplored(0, 0, true);
    MemBuffer fog(&GetMemPool(MemPool::UIGame));
    mapper->SaveFogOfWar(fog);
    // The final 0 marks a fog section and the 1 used further down marks zones; the target reads
    // that byte first and the version next. It takes the version modulo the current one plus 1, so
    // the current version comes through unchanged.
    Write("sector_sections", "fog.bin", MapImage(fog, GetSaveVersion(), 0));
    grid.SetRevealAll(1);
    // A new buffer, because the first still holds the earlier image. The grid itself was not
    // reset, so this image has the same sources and explored cells with the reveal switch added.
    MemBuffer revealed(&GetMemPool(MemPool::UIGame));
    mapper->SaveFogOfWar(revealed);
    Write("sector_sections", "fog_revealed.bin", MapImage(revealed, GetSaveVersion(), 0));
    // Zones of control: sources in two layers.
    CZocMap& zoc = mapper->GetZocMap();
    // The first and third sources share layer 0 and stand one tile apart, so their areas overlap;
    // the second is alone on layer 3.
    zoc.AddSource(10, 10, 0, 5.0f, 4.0f);
    zoc.AddSource(30, 12, 3, 2.5f, 6.0f);
    zoc.AddSource(11, 10, 0, 1.0f, 2.0f);
    MemBuffer zones(&GetMemPool(MemPool::UIGame));
    mapper->SaveZoc(zones);
    Write("sector_sections", "zoc.bin", MapImage(zones, GetSaveVersion(), 1));

    // The planet is a local, so its slot is emptied before KillGalaxy goes through what the galaxy
    // holds. The global pointer and the sector mapper are dropped after that, leaving nothing
    // behind for ShipSeeds, which makes its own.
    galaxy.planets[12] = nullptr;
    galaxy.KillGalaxy();
    SetGalaxy(nullptr);
    DestroyGlobalSectorMapper();
}

// Ship and fleet images as their writers save them, in a galaxy of three sectors across: a warship
// with orders and counters, a starbase with its record, an image of a version before the hold
// turns, and a fleet of two members.
void ShipSeeds() {
    classGalaxy galaxy;
    SetGalaxy(&galaxy);
    galaxy.SetGalaxySize(3, 1);
    // Matches the 3 given to classStarbase below, whose highest module index is then 2.
    galaxy.starbaseModuleCount = 3;
    // Makes a ship owned by the caller. It is tied to the sector mapper before it gets a position,
    // and the position is the middle of a tile 100 units wide: column 5, row 6 gives 550, 650.
    // Since the mapper knows the ship, it must be removed from there at the end.
    auto ship = [](int32_t id, int32_t column, int32_t row) {
        auto made = std::make_unique<classStarShip>();
        made->SetSectorMapper(GetGlobalSectorMapper());
        made->SetOwner(1);
        made->SetId(id);
        made->SetName("Seed Ship");
        made->SetPosition(Vec3{column * 100.0f + 50.0f, row * 100.0f + 50.0f, 0.0f});
        made->nHitPoints = 12;
        made->nBaseHitPoints = 12;
        return made;
    };
    // Takes the base type, so the fleet goes through it as well as single ships. The version only
    // marks the image, as in MapObject.
    auto image = [](const classStarShip& saved, int32_t version, uint8_t kind) {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        saved.Save(buffer);
        return MapImage(buffer, version, kind);
    };
    auto warship = ship(4, 5, 6);
    warship->anTargetedBy[2] = 1;
    warship->nHoldTurns = 2;
    warship->nUpgradeTurns = 1;
    warship->bSentry = 1;
    warship->nDamage = 3;
    Write("ship_images", "warship.bin", image(*warship, GetSaveVersion(), 0));
    Write("ship_images", "before_hold_turns.bin", image(*warship, 59, 0));

    auto base = ship(9, 20, 3);
    // Adds the starbase ability to those the ship already has, while the fleet below replaces its
    // whole set. The record's nShipID repeats the ship's id, 9, and the two must agree.
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(3);
    base->pStarbase->pModuleCounts[2] = 1;
    base->pStarbase->nShipID = 9;
    Write("ship_images", "starbase.bin", image(*base, GetSaveVersion(), 0));

    CFleet fleet;
    fleet.SetSectorMapper(GetGlobalSectorMapper());
    fleet.SetOwner(1);
    fleet.SetId(30);
    fleet.nFleetID = 2;
    fleet.nAbilities = kShipAbilityFleet;
    auto first = ship(31, 8, 8);
    auto second = ship(32, 8, 8);
    // The fleet gets plain pointers; first and second keep ownership. Both members stand on the
    // same tile.
    fleet.AddShip(first.get());
    fleet.AddShip(second.get());
    Write("ship_images", "fleet.bin", image(fleet, GetSaveVersion(), 1));
    classStarbaseModule dock("DeepDock");
    dock.szName = "Deep Dock";
    dock.szAbility = "Repair";
    dock.anTechRequirements[0] = 4;
    dock.anTechRequirements[9] = 31;
    dock.vecAttack[1] = 2.5f;
    dock.vecDefense[0] = 3.0f;
    MemBuffer dockImage(&GetMemPool(MemPool::UIGame));
    dock.Save(dockImage);
    // The module is no ship, so the image lambda cannot take it and MapImage is called directly,
    // with kind 2.
    Write("ship_images", "starbase_module.bin", MapImage(dockImage, GetSaveVersion(), 2));

    // A trade route between two planets with its freighter (the route's image has no length word).
    classPlanet from;
    from.SetId(3);
    classPlanet to;
    to.SetId(4);
    auto freighter = ship(40, 9, 9);
    freighter->nAbilities |= kShipAbilityTrade;
    freighter->bOnTradeRoute = 1;
    freighter->nTradeRouteIndex = 0;
    freighter->pTargetPlanet = &to;
    classTradeRoute route;
    route.source = &from;
    route.destination = &to;
    // The route's current end and the freighter's target are the same planet, and freighterId
    // repeats the ship's id of 40, so the two records tell the same story.
    route.currentEnd = &to;
    route.freighter = freighter.get();
    route.freighterId = 40;
    route.lastIncome = 12;
    route.creationYear = 2230;
    MemBuffer routeImage(&GetMemPool(MemPool::UIGame));
    route.Save(routeImage);
    // MapImage is not used here because it would cut the first 4 bytes, which in this image are
    // data. Only the version and the kind are added.
    std::vector<uint8_t> routeBytes = Written(routeImage);
    routeBytes.push_back(static_cast<uint8_t>(GetSaveVersion()));
    routeBytes.push_back(3);
    Write("ship_images", "trade_route.bin", routeBytes);
    // Unties the route from the ship before the ship is taken off the map.
    route.freighter = nullptr;
    GetGlobalSectorMapper()->RemoveShip(freighter.get());
    // Every ship leaves the mapper before the galaxy and the mapper are torn down; the ships
    // themselves are destroyed only at the end of the function. The cast on the fleet is needed
    // because all items of the braced list must have one type.
    for (classStarShip* saved :
         {static_cast<classStarShip*>(&fleet), first.get(), second.get(), warship.get(), base.get()}) {
        GetGlobalSectorMapper()->RemoveShip(saved);
    }
    galaxy.KillGalaxy();
    SetGalaxy(nullptr);
    DestroyGlobalSectorMapper();
}

} // namespace

// Takes the source root from the first argument or else the current directory. It checks for
// Content before it deletes or writes anything, so a run from the wrong place changes no files.
// Seeds are overwritten by name, and a file in the corpus that no writer names any more stays
// where it is.
int main(int argc, char** argv) {
    fs::path root = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    g_corpus = root / "fuzz" / "corpus";
    fs::path content = root / "Content";
    if (!fs::is_directory(content)) {
        std::fprintf(stderr, "usage: fuzz_seed_maker [source root]\n");
        return 1;
    }
    fs::path scratch = fs::temp_directory_path() / "halvane-seeds";
    // Clears what an interrupted run may have left, so that an old Registry.ini, for example,
    // cannot add its keys to the new seed.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    SavedImages();
    SettingsStore(scratch);
    XmlRecords();
    Images(content);
    ZipPackages(scratch);
    Layouts(content, scratch);
    SoundsAndMovies(content, scratch);
    ScrambledFiles(content, scratch);
    TextSeeds(content);
    RuleImages();
    GalaxyImages();
    RuleRecords(content);
    OnlineReplies();
    MapSeeds();
    ShipSeeds();
    // Comes after the last writer, since the files made here are copied into the corpus by the
    // writers themselves.
    fs::remove_all(scratch);
    std::printf("seeds written to %s\n", g_corpus.c_str());
    return 0;
}
