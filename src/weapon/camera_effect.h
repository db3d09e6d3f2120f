// Screen and material effects: CameraEffect, a full-screen two-pass image effect (a thermal
// look with blur) on a camera, and ExplosionMat, which feeds an explosion shape's material
// with its sphere position and radius.
//
// Both set plain parameters that the window build's renderer draws with: CameraEffect drives
// a ScreenEffect (camera.h) on its own object, ExplosionMat the ShapeRenderer (render.h) of
// its own object.
#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/registry.h"

namespace ws {
class Registry;
class ScreenEffect;
class ShapeRenderer;
} // namespace ws

/// What the renderer allocates for the first pass: an off-screen picture of the screen's size.
struct CameraEffectTarget {
    /// Pixels; 0 until the first frame.
    int width = 0;
    int height = 0;
    /// Depth-buffer bits; 0: none.
    int depth = 0;
    static void describe(ws::RecordBuilder<CameraEffectTarget>& b);
};

class CameraEffect : public ws::Behaviour {
public:
    /// Material (shader) name with the two passes. Default "ThermalBlur".
    std::string m_Mat = "ThermalBlur";
    /// Off: the picture goes through unchanged.
    bool m_Enable = true;
    /// "_HotLight". Typical 0.3.
    float m_ThermalHigh = 0.3f;
    /// "_BlurAmount". Typical 0.5.
    float m_BlurAmount = 0.5f;
    /// "_Dimensions" x and y. Typical 0.5.
    float m_DimensionsX = 0.5f;
    float m_DimensionsY = 0.5f;

    void start() override;
    void update() override;

    const CameraEffectTarget& renderTarget() const { return m_RT; }
    static void bind(ws::Registry& r);

private:
    ws::ScreenEffect* effect();
    CameraEffectTarget m_RT;
    ws::Ref<ws::ScreenEffect> effect_;
};

class ExplosionMat : public ws::Behaviour {
public:
    /// Colour ramp texture of the explosion ("explosion_ramp").
    std::string ramp;

    void start() override;
    void update() override;

    bool updating() const { return doUpdate; }
    static void bind(ws::Registry& r);

private:
    bool doUpdate = false;
    ws::Ref<ws::ShapeRenderer> renderer_;
};
