// The interface of nodes that take colours by index.
#pragma once

#include "Rendra/InterfaceIds.h"
#include "Rendra/RendraApi.h"

#include "Platform/Gfx/MathTypes.h"

class RENDRA_API IColoredNode : public ICoreUnknown {
public:
    // kInvalidArg for a null colour or an index the node does not have.
    virtual gfx::Result SetColor(int index, const gfx::Color* colour) = 0;
    // Copies the colour into out (when given and the index exists) and returns out; otherwise the
    // address of the stored colour.
    virtual gfx::Color* GetColor(int index, gfx::Color* out) = 0;
    virtual int GetColorCount() = 0;

protected:
    ~IColoredNode() = default;
};
