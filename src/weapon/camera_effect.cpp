/*
 * Drives two visual effects by writing shader parameters each frame; the drawing itself is left to
 * the components that receive them. Both behaviours work in two stages: start finds or creates the
 * receiving component and gives it a material, then update pushes the current values into it. The
 * camera effect keeps running without a camera and only warns, while the explosion stays idle
 * until start has found a renderer.
 */
#include "weapon/camera_effect.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"

using namespace ws;

namespace {
Engine& world() { return *Engine::current(); }
}

void CameraEffectTarget::describe(RecordBuilder<CameraEffectTarget>& b) {
    b.field("width", &CameraEffectTarget::width)
        .field("height", &CameraEffectTarget::height)
        .field("depth", &CameraEffectTarget::depth);
}

ScreenEffect* CameraEffect::effect() {
    // The component is looked up once, or added if the object has none, and then kept in effect_.
    // Both start and update come through here, so whichever runs first does the lookup.
    if (!effect_) {
        GameObject* o = gameObject();
        ScreenEffect* e = o->getComponent<ScreenEffect>();
        if (!e) e = o->addComponent<ScreenEffect>();
        effect_ = e;
    }
    return effect_.get();
}

void CameraEffect::start() {
    if (!gameObject()->getComponent<Camera>())
        logWarning("CAMERA: CameraEffect on '" + gameObject()->path() + "': no Camera on its object; nothing to draw through");
    if (m_Mat.empty()) {
        logWarning("CAMERA: CameraEffect on '" + gameObject()->path() + "': no material; using \"ThermalBlur\"");
        m_Mat = "ThermalBlur";
    }
    auto& cams = world().module<Cameras>();
    // The screen size is read once, here, and the depth stays 0; bind exposes the result under
    // "m_RT" through a getter.
    m_RT = {cams.screenWidth(), cams.screenHeight(), 0};
    if (ScreenEffect* e = effect()) {
        e->material = m_Mat;
        e->passes = {0, 1};
    }
}

void CameraEffect::update() {
    ScreenEffect* e = effect();
    if (!e) return;
    // The switch is compared first, so setEnabled is called only on a real change of m_Enable.
    if (e->enabled() != m_Enable) e->setEnabled(m_Enable);
    Random& r = world().random();
    // Two separate draws give the shader a fresh pair every frame. Naming them fixes their order,
    // which function arguments would not.
    float a = r.value(), b = r.value();
    e->setVector("_Rnd", a, b, 0, 0);
    e->setVector("_Dimensions", m_DimensionsX, m_DimensionsY, 0, 0);
    e->setFloat("_HotLight", m_ThermalHigh);
    e->setFloat("_BlurAmount", m_BlurAmount);
}

void CameraEffect::bind(Registry& r) {
    r.type<CameraEffect>("CameraEffect")
        .field("m_Mat", &CameraEffect::m_Mat)
        .field("m_Enable", &CameraEffect::m_Enable)
        .field("m_ThermalHigh", &CameraEffect::m_ThermalHigh)
        .field("m_BlurAmount", &CameraEffect::m_BlurAmount)
        .field("m_DimensionsX", &CameraEffect::m_DimensionsX)
        .field("m_DimensionsY", &CameraEffect::m_DimensionsY)
        .property<CameraEffectTarget>(
            "m_RT", [](const CameraEffect& c) { return c.m_RT; }, nullptr);
}

void ExplosionMat::start() {
    ShapeRenderer* sr = gameObject()->getComponent<ShapeRenderer>();
    if (!sr) {
        logWarning("CAMERA: ExplosionMat on '" + gameObject()->path() + "': no ShapeRenderer; the explosion is not drawn");
        return;
    }
    renderer_ = sr;
    // The parameters live on this object's renderer, so each explosion has its own copy.
    if (sr->material.empty()) sr->material = "Explosion";
    sr->setTexture("_RampTex", ramp);
    // Set last, so an object without a renderer leaves start early and update keeps returning at
    // once.
    doUpdate = true;
}

void ExplosionMat::update() {
    if (!doUpdate) return;
    ShapeRenderer* sr = renderer_.get();
    if (!sr) return;
    GameObject* o = gameObject();
    Vec3 p = o->position();
    Vec3 s = o->lossyScale();
    sr->setVector("_SpherePos", p.x, p.y, p.z, 0);
    // The smallest axis decides, so the sphere fits inside an unevenly scaled shape. Scale (10,
    // 12, 14) gives 10 * 0.5 - 2 = 3.
    sr->setFloat("_Radius", std::min({s.x, s.y, s.z}) * 0.5f - 2);
}

void ExplosionMat::bind(Registry& r) {
    r.type<ExplosionMat>("ExplosionMat")
        .field("ramp", &ExplosionMat::ramp)
        .property<bool>(
            "doUpdate", [](const ExplosionMat& e) { return e.doUpdate; }, nullptr);
}
