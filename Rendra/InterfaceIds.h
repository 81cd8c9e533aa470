// The identifiers by which the library's objects are asked for their interfaces.
#pragma once

#include "Rendra/RendraApi.h"

// IID_ICoreUnknown, answered by every reference-counted object, comes with CoreRefCount.h.
inline constexpr CoreGuid IID_ISceneNode = CoreGuid::FromString("8107D6B1-102C-41DB-81FF-ACB487AF3B78");
inline constexpr CoreGuid IID_I3DQuad = CoreGuid::FromString("B85A318F-C43F-448D-BD56-0751043DACEF");
inline constexpr CoreGuid IID_IBackground = CoreGuid::FromString("A0AFFA69-F4CE-4898-8EA1-9F2A94DF2E34");
inline constexpr CoreGuid IID_IColoredNode = CoreGuid::FromString("58C00E43-93F3-41FD-BA2C-F997E048E77F");
inline constexpr CoreGuid IID_ISkybox = CoreGuid::FromString("2940E5E0-481E-4722-8279-C121AF7178A2");
inline constexpr CoreGuid IID_IBillboardQuad = CoreGuid::FromString("24F8C4AE-9FBD-4973-B6F4-9A3E2A0AF642");
inline constexpr CoreGuid IID_IMotionPath = CoreGuid::FromString("55319B42-C957-45DA-ACFB-73CDEDDBF72C");
inline constexpr CoreGuid IID_IBSplineMotionPath = CoreGuid::FromString("96A8B2DA-7FD3-44AC-BE71-EAEDE515C251");
inline constexpr CoreGuid IID_IResManager = CoreGuid::FromString("52CDEAC7-9356-4723-BE4C-D32C150A76CD");
inline constexpr CoreGuid IID_IAnimationCollection = CoreGuid::FromString("6F465B97-D0EA-48EA-BF12-AE47335F7DEA");
inline constexpr CoreGuid IID_IParticleEmitter = CoreGuid::FromString("F1D00AEB-1795-46B1-8F50-402A64E0BB38");
// Under this identifier a resource tracker is attached to the resource it watches.
inline constexpr CoreGuid IID_ResourceTracker = CoreGuid::FromString("EFAF1542-F442-47D8-86E9-82BFDA84E09E");
inline constexpr CoreGuid IID_IUnknown = CoreGuid::FromString("00000000-0000-0000-C000-000000000046");
