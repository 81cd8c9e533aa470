// Vertex declarations: conversion to and from vertex formats, sizes, and the declarations refused.
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/VertexDeclaration.h"
#include "Platform/Gfx/VertexLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace gfx;

// Each format goes out to a declaration and back, and its size is worked out three ways: from the
// elements, from the format code and from the layout. The sizes in the table are sums of the
// parts. In the second case a transformed position of 16 bytes, a color of 4 and one pair of
// texture floats of 8 make 28.
TEST(VertexDeclaration, FormatsRoundTripThroughDeclarations) {
    const struct {
        uint32_t fvf;
        uint32_t size;
        uint32_t elements;
    } kCases[] = {
        {fvf::Xyz, 12, 1},
        {fvf::XyzRhw | fvf::Diffuse | fvf::Tex1, 28, 3},
        {fvf::Xyz | fvf::Normal | fvf::Tex1, 32, 3},
        {fvf::Xyz | fvf::PSize | fvf::Diffuse, 20, 3},
        {fvf::Xyz | fvf::Normal | fvf::Tex3 | fvf::TexCoordSize3(1) | fvf::TexCoordSize3(2), 56, 5}, // tangent frames
        {fvf::Xyz | fvf::Diffuse | fvf::Specular | fvf::Tex2 | fvf::TexCoordSize1(0) | fvf::TexCoordSize4(1), 40, 5},
    };
    for (const auto& c : kCases) {
        VertexElement decl[kMaxDeclLength];
        // A failure ends the test here, because the checks below walk decl and nothing else fills
        // it in.
        ASSERT_EQ(DeclaratorFromFVF(c.fvf, decl), kOk) << std::hex << c.fvf;
        EXPECT_EQ(DeclLength(decl), c.elements);
        EXPECT_EQ(DeclVertexSize(decl, 0), c.size);
        EXPECT_EQ(FVFVertexSize(c.fvf), c.size);
        uint32_t back = 0;
        ASSERT_EQ(FVFFromDeclarator(decl, &back), kOk);
        EXPECT_EQ(back, c.fvf);
        EXPECT_EQ(LayoutOf(c.fvf).size, c.size);
    }
    // A round trip cannot notice a wrong constant that both directions share, so one combination
    // is also held to its number.
    EXPECT_EQ(fvf::Xyz | fvf::Normal | fvf::Tex3 | fvf::TexCoordSize3(1) | fvf::TexCoordSize3(2), 0x140312u);
}

TEST(VertexDeclaration, LayoutsFollowTheElementsWhereverTheyLie) {
    // Texture coordinates before the position, and a tangent: no vertex format can say this.
    const VertexElement decl[] = {{0, 0, elemtype::Float2, elemmethod::Default, elemusage::TexCoord, 0},
                                  {0, 8, elemtype::Float3, elemmethod::Default, elemusage::Position, 0},
                                  {0, 20, elemtype::Float3, elemmethod::Default, elemusage::Tangent, 0},
                                  {0, 32, elemtype::Color, elemmethod::Default, elemusage::Color, 0},
                                  kDeclEnd};
    uint32_t code = 0;
    EXPECT_EQ(FVFFromDeclarator(decl, &code), kInvalidCall);
    VertexLayout l = LayoutOf(decl);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.position, 8);
    EXPECT_EQ(l.texOffset[0], 0);
    EXPECT_EQ(l.tangent, 20);
    EXPECT_EQ(l.diffuse, 32);
    // The color starts at byte 32 and takes 4 bytes, which puts the end of the vertex at 36.
    EXPECT_EQ(l.size, 36u);
    Ref<VertexDeclaration> made;
    ASSERT_EQ(VertexDeclaration::Create(decl, made.Out()), kOk);
    // With no vertex format to match these elements, the created declaration reports 0.
    EXPECT_EQ(made->Fvf(), 0u);

    // The position fills bytes 0 to 11 and the normal starts at 8, so the two share four bytes.
    const VertexElement overlapping[] = {{0, 0, elemtype::Float3, 0, elemusage::Position, 0},
                                         {0, 8, elemtype::Float3, 0, elemusage::Normal, 0},
                                         kDeclEnd};
    // Offsets 0 and 12 keep these two apart, so the reason for refusal is the repeated usage with
    // the same index.
    const VertexElement twice[] = {{0, 0, elemtype::Float3, 0, elemusage::Position, 0},
                                   {0, 12, elemtype::Float3, 0, elemusage::Position, 0},
                                   kDeclEnd};
    const VertexElement badType[] = {{0, 0, 42, 0, elemusage::Position, 0}, kDeclEnd};
    for (const VertexElement* refused : {overlapping, twice, badType}) {
        EXPECT_EQ(VertexDeclaration::Create(refused, made.Out()), kInvalidCall);
    }
    VertexElement none[kMaxDeclLength];
    EXPECT_EQ(DeclaratorFromFVF(fvf::Normal, none), kInvalidCall); // no position
}

} // namespace
