// The ".x" reader: a file written in text read back in every form, the data of its objects, and the
// files it must refuse.
#include "Platform/Gfx/XFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace gfx;

// A small model: a frame with a matrix and a one-triangle mesh with a material, an animation set
// that refers to the frame, and an object of a template the file declares itself.
const char kModel[] = R"(xof 0303txt 0032
template Tag {
 <11111111-2222-3333-4444-555555555555>
 STRING label;
 array WORD codes[2];
}
Material Red {
 1.0;0.0;0.0;1.0;;
 8.0;
 0.5;0.5;0.5;;
 0.0;0.0;0.0;;
 TextureFilename { "hull.png"; }
}
Frame Hull {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1;; }
 Mesh HullMesh {
  3;
  0.0;0.0;0.0;,
  1.0;0.0;0.0;,
  0.0;1.0;0.0;;
  1;
  3;0,1,2;;
  MeshMaterialList { 1; 1; 0;; { Red } }
 }
}
Tag { "first"; 7, 9;; }
AnimationSet Spin {
 Animation {
  { Hull }
  AnimationKey { 2; 2; 0; 3; 0.0, 0.0, 0.0;;, 100; 3; 4.0, 0.0, 0.0;;; }
 }
}
)";

// The model declares only Tag itself, so the standard templates have to be registered before
// Frame, Mesh and the others can be read.
Ref<XFile> Reader() {
    Ref<XFile> reader;
    EXPECT_EQ(XFile::Create(reader.Out()), kOk);
    EXPECT_EQ(reader->RegisterStandardTemplates(), kOk);
    return reader;
}

// The result code is dropped on purpose: callers tell failure by the empty reference, and get the
// reason through error when they pass one.
Ref<XFileEnumObject> Read(XFile* reader, const void* data, size_t size, std::string* error = nullptr) {
    Ref<XFileEnumObject> e;
    reader->CreateEnumObjectFromMemory(data, size, e.Out(), error);
    return e;
}

// These helpers use EXPECT because a fatal ASSERT is allowed only in functions that return void. A
// failed GetChild is therefore recorded, and the helper still returns.
Ref<XFileData> Child(XFileEnumObject* e, size_t i) {
    Ref<XFileData> d;
    EXPECT_EQ(e->GetChild(i, d.Out()), kOk);
    return d;
}

Ref<XFileData> Child(XFileData* o, size_t i) {
    Ref<XFileData> d;
    EXPECT_EQ(o->GetChild(i, d.Out()), kOk);
    return d;
}

// The top-level objects, held, and as plain pointers for saving.
std::vector<Ref<XFileData>> TopObjects(XFileEnumObject* e, std::vector<XFileData*>* plain) {
    // The pointers added to plain are borrowed from the returned references, so the caller must
    // keep the returned vector alive for as long as it uses them. Entries are appended in file
    // order and plain is not cleared first.
    size_t n = 0;
    e->GetChildren(&n);
    std::vector<Ref<XFileData>> objects;
    for (size_t i = 0; i < n; ++i) {
        objects.push_back(Child(e, i));
        plain->push_back(objects.back().Get());
    }
    return objects;
}

// The bytes are copied out between Lock and Unlock, so the result can be used after the object is
// unlocked.
std::vector<uint8_t> Data(XFileData* o) {
    const void* p = nullptr;
    size_t n = 0;
    EXPECT_EQ(o->Lock(&n, &p), kOk);
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    o->Unlock();
    return bytes;
}

// What a file holds, written out the same way whatever form it came in: templates, names, data
// (strings by their text) and children.
std::string Describe(XFileData* o, int depth = 0) {
    // Each level of nesting indents by one space, which makes a child that moved to another parent
    // show up as a difference.
    std::string s(static_cast<size_t>(depth), ' ');
    s += o->TemplateName() + " '" + o->Name() + "'" + (o->IsReference() ? " ref" : "") + ":";
    // A reference is written by name only. Its target is described where it is defined, so its
    // data and children are not repeated here.
    if (!o->IsReference()) {
        const void* p = nullptr;
        size_t n = 0;
        o->Lock(&n, &p);
        XDataCursor c(p, n);
        // In these two templates the data begins with a string, which has to be taken off before
        // the rest can be read as numbers.
        if (o->TemplateName() == "TextureFilename" || o->TemplateName() == "Tag") {
            std::string text;
            c.ReadString(&text);
            s += " \"" + text + "\"";
        }
        // The rest is printed as raw 32-bit words whatever its real type, so floats are compared
        // by their exact bits: 1.0 comes out as 1065353216.
        while (c.Left() >= 4) {
            uint32_t w = 0;
            c.ReadU32(&w);
            s += " " + std::to_string(w);
        }
        // Data that ends in a single 16-bit value leaves two bytes that the loop above cannot
        // take.
        if (c.Left() == 2) {
            uint16_t h = 0;
            c.ReadU16(&h);
            s += " " + std::to_string(h);
        }
        o->Unlock();
        size_t children = 0;
        o->GetChildren(&children);
        for (size_t i = 0; i < children; ++i) {
            s += "\n" + Describe(Child(o, i).Get(), depth + 1);
        }
    }
    return s;
}

std::string Describe(XFileEnumObject* e) {
    size_t n = 0;
    e->GetChildren(&n);
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += Describe(Child(e, i).Get()) + "\n";
    }
    return s;
}

TEST(XFile, ReadsTheObjectsOfATextFile) {
    Ref<XFile> reader = Reader();
    // The minus one leaves out the null that ends the string literal, which is no part of the
    // file.
    Ref<XFileEnumObject> e = Read(reader.Get(), kModel, sizeof kModel - 1);
    ASSERT_TRUE(e);
    size_t n = 0;
    ASSERT_EQ(e->GetChildren(&n), kOk);
    // The four are Red, Hull, the unnamed Tag and Spin. The template declaration at the top does
    // not count as an object.
    ASSERT_EQ(n, 4u);

    Ref<XFileData> frame = Child(e.Get(), 1);
    Guid type;
    frame->GetType(&type);
    EXPECT_EQ(type, xtemplate::Frame);
    char name[16];
    // The size goes in as the room in the buffer and comes back as the length used with the
    // closing null: four letters and the null make 5.
    size_t size = sizeof name;
    ASSERT_EQ(frame->GetName(name, &size), kOk);
    EXPECT_STREQ(name, "Hull");
    EXPECT_EQ(size, 5u);

    Ref<XFileData> matrix = Child(frame.Get(), 0);
    std::vector<uint8_t> m = Data(matrix.Get());
    ASSERT_EQ(m.size(), 64u);
    float translation[3];
    // The matrix is sixteen floats, row after row. The last row starts at float 12, which is byte
    // 48, and its first three values are 4, 5 and 6.
    std::memcpy(translation, m.data() + 48, 12);
    EXPECT_EQ(translation[0], 4.0f);
    EXPECT_EQ(translation[2], 6.0f);

    // Mesh data: count, three vectors, count, then one face of three indices.
    Ref<XFileData> mesh = Child(frame.Get(), 1);
    std::vector<uint8_t> d = Data(mesh.Get());
    // The parts are a count of 4 bytes, three vectors of 12, a face count of 4, and a face made of
    // its own corner count and three indices, 16 in all: 60 bytes.
    ASSERT_EQ(d.size(), 4u + 36 + 4 + 16);
    XDataCursor c(d.data(), d.size());
    uint32_t vertices = 0, faces = 0, corners = 0, index[3];
    float v[9];
    // The reads must keep this order, as each one moves the cursor on. The && chain runs from left
    // to right and stops at the first that fails.
    ASSERT_TRUE(c.ReadU32(&vertices) && c.ReadFloats(v, 9) && c.ReadU32(&faces) && c.ReadU32(&corners));
    ASSERT_TRUE(c.ReadU32(&index[0]) && c.ReadU32(&index[1]) && c.ReadU32(&index[2]));
    EXPECT_EQ(vertices, 3u);
    // Element 3 is the x of the second vertex and element 7 the y of the third, the only two
    // coordinates in the mesh that are not zero.
    EXPECT_EQ(v[3], 1.0f);
    EXPECT_EQ(v[7], 1.0f);
    EXPECT_EQ(index[2], 2u);

    // The material list refers to the material defined at the top.
    Ref<XFileData> list = Child(mesh.Get(), 0);
    Ref<XFileData> material = Child(list.Get(), 0);
    EXPECT_TRUE(material->IsReference());
    EXPECT_EQ(material->Name(), "Red");
    // The child is asked of the reference, yet it is the texture name written inside Red: a
    // reference leads on to the children of its target.
    Ref<XFileData> texture = Child(material.Get(), 0);
    std::vector<uint8_t> t = Data(texture.Get());
    XDataCursor tc(t.data(), t.size());
    std::string file;
    ASSERT_TRUE(tc.ReadString(&file));
    EXPECT_EQ(file, "hull.png");
}

TEST(XFile, EveryFormReadsBackTheSame) {
    Ref<XFile> reader = Reader();
    Ref<XFileEnumObject> e = Read(reader.Get(), kModel, sizeof kModel - 1);
    ASSERT_TRUE(e);
    // This description of the text original is the yardstick. Every form below is saved from the
    // same objects, read back by a new reader and described again, and the two strings must match.
    std::string expected = Describe(e.Get());
    // The two 16-bit codes lie in one 32-bit word with the first in the low half: 7 + 9 * 65536 =
    // 589831.
    EXPECT_NE(expected.find("Tag '': \"first\" 589831"), std::string::npos) << expected; // 7 and 9 as two WORDs
    std::vector<XFileData*> top;
    // Not read again, but it must stay in scope: the pointers in top are good only while these
    // references hold the objects.
    std::vector<Ref<XFileData>> held = TopObjects(e.Get(), &top);
    const struct {
        XFormat format;
        bool doubles;
        const char* header;
    } kForms[] = {
        {XFormat::Text, false, "xof 0303txt 0032"},
        {XFormat::Binary, false, "xof 0303bin 0032"},
        {XFormat::Binary, true, "xof 0303bin 0064"},
        {XFormat::CompressedText, false, "xof 0303tzip0032"},
        {XFormat::CompressedBinary, true, "xof 0303bzip0064"},
    };
    for (const auto& form : kForms) {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(reader->Save(top, form.format, form.doubles, &bytes), kOk) << form.header;
        // The header is 16 bytes: the mark, the version, four characters for the form and four
        // digits for the float size, which turn to 0064 when doubles are asked for.
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 16), form.header);
        // A reader that has never seen the file's own template learns it from the file.
        Ref<XFile> fresh = Reader();
        std::string error;
        Ref<XFileEnumObject> again = Read(fresh.Get(), bytes.data(), bytes.size(), &error);
        ASSERT_TRUE(again) << form.header << ": " << error;
        EXPECT_EQ(Describe(again.Get()), expected) << form.header;
    }
}

TEST(XFile, RefusesDamagedFilesWithAReason) {
    Ref<XFile> reader = Reader();
    Ref<XFileEnumObject> e = Read(reader.Get(), kModel, sizeof kModel - 1);
    std::vector<XFileData*> top;
    std::vector<Ref<XFileData>> held = TopObjects(e.Get(), &top);
    // Both are saved whole from the good model, so the cuts made further down are the only damage
    // in them.
    std::vector<uint8_t> binary, compressed;
    ASSERT_EQ(reader->Save(top, XFormat::Binary, false, &binary), kOk);
    ASSERT_EQ(reader->Save(top, XFormat::CompressedBinary, false, &compressed), kOk);

    std::string text(kModel, sizeof kModel - 1);
    std::string unknown = text;
    // The search includes the string so that it finds the Tag object and not the template
    // declaration, which has the same name and an opening brace.
    unknown.replace(unknown.find("Tag { \"first\""), 3, "Tog");
    std::string badReference = text;
    badReference.replace(badReference.find("{ Red }"), 7, "{ Blue }");
    std::string shortArray = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;; }";
    std::string closed = "xof 0303txt 0032\nVector { 1;2;3; Vector { 1;2;3; } }";
    std::string notX = "This is not a model";
    std::string unterminated = "xof 0303txt 0032\nFrame A { Frame B {";
    std::vector<uint8_t> cut(binary.begin(), binary.begin() + static_cast<ptrdiff_t>(binary.size() / 2));
    std::vector<uint8_t> shortCompressed(compressed.begin(), compressed.end() - 10);
    // None of these frames is closed either, so the expected reason also shows that the depth
    // limit is met before the end of the file.
    std::string deep = "xof 0303txt 0032\n";
    for (int i = 0; i < 100; ++i) {
        deep += "Frame {";
    }
    const struct {
        const char* what;
        // Held as a string with its own length, because the binary cases can contain zero bytes
        // that would cut a plain C string short.
        std::string bytes;
        const char* reason;
    } kCases[] = {
        {"unknown template", unknown, "unknown template 'Tog'"},
        {"bad reference", badReference, "reference to no object ('Blue')"},
        {"array shorter than its count", shortArray, "a number expected at line 2"},
        {"child of a closed template", closed, "cannot hold a 'Vector'"},
        {"no header", notX, "not an .x file"},
        {"unterminated object", unterminated, "file ends where"},
        {"truncated binary", std::string(cut.begin(), cut.end()), "at byte"},
        {"truncated compressed file", std::string(shortCompressed.begin(), shortCompressed.end()), "compressed"},
        {"objects nested too deep", deep, "nest too deep"},
    };
    for (const auto& c : kCases) {
        std::string error;
        // One reader serves all the cases, so a refused file must not spoil it for the next one.
        Ref<XFileEnumObject> got = Read(reader.Get(), c.bytes.data(), c.bytes.size(), &error);
        EXPECT_FALSE(got) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
