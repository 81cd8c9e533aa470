// The lit-node mix-in of the map and battle graphics: one directional light and an ambient colour
// per node, and a process-wide ambient override that the options screen sets. A graphics class
// derives from CSceneNode and then from CLitNode; its own QueryInterface, AddRef and Release answer
// for both bases.
#pragma once

#include "Rendra/InterfaceIds.h"

#include "Platform/Gfx/MathTypes.h"

inline constexpr CoreGuid IID_ILitNode = CoreGuid::FromString("FF6CE679-1177-4150-B603-7C9A826C7A84");

class ILitNode : public ICoreUnknown {
public:
    // The stored values in place, four floats each, for effect parameters.
    virtual float* GetLightDirectionRef() = 0;
    virtual float* GetLightColorRef() = 0;
    // The global ambient colour while the override is on, else the node's own.
    virtual float* GetAmbientColorRef() = 0;
    virtual gfx::Vec3* GetLightDirection(gfx::Vec3* out) = 0;
    virtual gfx::Color* GetLightColor(gfx::Color* out) = 0;
    // Stored normalised; w stays 0.
    virtual void SetLightDirection(const gfx::Vec3* direction) = 0;
    virtual void SetLightColor(const gfx::Color* colour) = 0;
    virtual void SetAmbientColor(const gfx::Color* colour) = 0;
    virtual gfx::Color* GetAmbientColor(gfx::Color* out) = 0;

protected:
    virtual ~ILitNode() = default;
};

class CLitNode : public ILitNode {
public:
    CLitNode() = default;

    float* GetLightDirectionRef() override { return m_lightDirection; }
    float* GetLightColorRef() override { return m_lightColor; }
    float* GetAmbientColorRef() override;
    gfx::Vec3* GetLightDirection(gfx::Vec3* out) override;
    gfx::Color* GetLightColor(gfx::Color* out) override;
    void SetLightDirection(const gfx::Vec3* direction) override;
    void SetLightColor(const gfx::Color* colour) override;
    void SetAmbientColor(const gfx::Color* colour) override;
    gfx::Color* GetAmbientColor(gfx::Color* out) override;

    // Stores the global ambient colour and switches the override on.
    static void SetGlobalAmbient(const gfx::Color* colour);
    static bool IsGlobalAmbientOn();
    // Switches the override without changing the colour.
    static void SetGlobalAmbientOn(bool on);
    // Back to the start: override off, colour (0, 0, 0, 0).
    static void ResetGlobalAmbient();

    // A node's light values as effect vectors.
    gfx::Vec4 LightDirectionVector() { return Vector(GetLightDirectionRef()); }
    gfx::Vec4 LightColorVector() { return Vector(GetLightColorRef()); }
    gfx::Vec4 AmbientColorVector() { return Vector(GetAmbientColorRef()); }

protected:
    ~CLitNode() override = default;

private:
    static gfx::Vec4 Vector(const float* v) { return {v[0], v[1], v[2], v[3]}; }

    float m_lightDirection[4] = {0.0f, -1.0f, 0.0f, 0.0f};
    float m_lightColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Left open by the constructor of the original shape; a defined start: black, transparent.
    float m_ambientColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
