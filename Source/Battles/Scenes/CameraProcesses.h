// The battle views' camera processes: thirteen ways of filming a subject ship and a target ship
// (overviews, chase views, an orbit, random viewpoints, over the shoulder, the player's own orbit
// camera, and an automatic mode cutting between the others on a shot list drawn at construction),
// and the fleet battle's variant, which frames the whole battle in the overviews.
#pragma once

#include "Foundation/Process.h"
#include "Platform/Gfx/MathTypes.h"

#include <array>
#include <cstdint>

class CFleetCombat;
class ICamera;
class ISceneNode;

constexpr int32_t kMultiModeCameraProcessType = 34;
constexpr int32_t kCameraModeCount = 13;
constexpr int32_t kCameraModeAutomatic = 11;
constexpr int32_t kCameraModePlayer = 12;
constexpr int32_t kCameraShotCount = 50;

class CMultiModeCameraProcess : public CProcess {
public:
    explicit CMultiModeCameraProcess(ICamera* camera);
    ~CMultiModeCameraProcess() override;

    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;

    // Holds a reference to each; the base distance becomes the subject's largest extent.
    virtual void SetSubjectAndTarget(ISceneNode* subject, ISceneNode* target);
    virtual void ShowOverShoulder(int32_t elapsedMs);
    virtual void ShowWideView();
    virtual void ShowTopView();
    virtual void ShowFromOrigin();
    virtual void ShowFromAbove();
    virtual void ShowRandomViewpoints(int32_t elapsedMs);
    virtual void ShowOrbit(int32_t elapsedMs);
    virtual void ShowChase();
    virtual void ShowChaseWorldAxes();
    virtual void ShowChaseMirrored();
    virtual void ShowFrontMirrored();
    virtual void SetShotDurationRange(float minimum, float maximum);

    // With apply the camera follows at once: free view back after mode 12, the player's orbit for
    // 12, the clip distances of the mode.
    void SetMode(int32_t mode, bool apply);
    int32_t GetMode() const { return m_mode; }
    void SetSubMode(int32_t subMode);
    int32_t GetSubMode() const { return m_subMode; }
    int32_t EffectiveMode() const { return m_mode == kCameraModeAutomatic ? m_subMode : m_mode; }
    void RestartShotList();
    int32_t GetShotIndex() const { return m_shot; }
    int32_t GetShotSubMode(int32_t index) const { return m_shotModes[static_cast<size_t>(index)]; }
    float GetShotDuration(int32_t index) const { return m_shotSeconds[static_cast<size_t>(index)]; }
    void SetDistanceScale(float scale) { m_scale = scale; }
    float GetDistanceScale() const { return m_scale; }
    float GetBaseDistance() const { return m_baseDistance; }
    ISceneNode* GetSubject() const { return m_subject; }
    ISceneNode* GetTarget() const { return m_target; }

protected:
    // Eye and direction to the point; nothing for a zero direction (the eye on the point).
    void LookAt(const gfx::Vec3& eye, const gfx::Vec3& point);
    void SetClipForMode(int32_t mode);
    static gfx::Vec3 WorldPosition(ISceneNode* node);
    // A vector of length 40..200 in the direction of v (v unchanged inside the band).
    static gfx::Vec3 IntoDistanceBand(const gfx::Vec3& v);

    ICamera* m_camera;
    int32_t m_mode = 2;
    int32_t m_subMode = 2;
    float m_shotLeft = 0.0f;
    float m_orbitAngle = 0.0f;
    float m_swayClock = 0.0f;
    ISceneNode* m_subject = nullptr;
    ISceneNode* m_target = nullptr;
    std::array<int32_t, kCameraShotCount> m_shotModes{};
    std::array<float, kCameraShotCount> m_shotSeconds{};
    int32_t m_shot = 0;
    float m_scale = 1.0f;
    float m_baseDistance = 200.0f;
    gfx::Vec3 m_viewpoint;
    float m_viewpointLeft = 0.0f;
    float m_shotMinimum = 4.0f;
    float m_shotMaximum = 8.0f;
};

class CFleetCameraProcess : public CMultiModeCameraProcess {
public:
    CFleetCameraProcess(ICamera* camera, CFleetCombat* battle);

    void SetSubjectAndTarget(ISceneNode* subject, ISceneNode* target) override;
    void ShowOverShoulder(int32_t elapsedMs) override;
    void ShowWideView() override;
    void ShowTopView() override;
    bool IsSubjectStarbase() const { return m_subjectIsStarbase; }
    // The view flag of the screen widens the overviews' margin.
    void SetMarginOn(bool on) { m_marginOn = on; }
    bool IsMarginOn() const { return m_marginOn; }

private:
    CFleetCombat* m_battle;
    bool m_subjectIsStarbase = false;
    bool m_firstFrame = true;
    bool m_marginOn = false;
    // The previous overview eyes the next frame is averaged with (per process, not per program).
    bool m_haveWideEye = false;
    bool m_haveTopEye = false;
    gfx::Vec3 m_wideEye;
    gfx::Vec3 m_topEye;
};
