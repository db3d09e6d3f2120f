// Small column-major matrices for the renderer, and the one place where the game's
// left-handed axes meet OpenGL's right-handed ones.
#pragma once

#include "platform/math.h"

namespace ws::render {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(rr, k) * b.at(k, c);
            r.at(rr, c) = s;
        }
    return r;
}

/// Translation * rotation * scale, all in game axes.
inline Mat4 trs(Vec3 t, Quat q, Vec3 s) {
    Vec3 x = q * Vec3::right() * s.x, y = q * Vec3::up() * s.y, z = q * Vec3::forward() * s.z;
    Mat4 r;
    r.at(0, 0) = x.x; r.at(1, 0) = x.y; r.at(2, 0) = x.z;
    r.at(0, 1) = y.x; r.at(1, 1) = y.y; r.at(2, 1) = y.z;
    r.at(0, 2) = z.x; r.at(1, 2) = z.y; r.at(2, 2) = z.z;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
}

/// World to camera in game axes (camera looks along +z).
inline Mat4 viewMatrix(Vec3 eye, Quat q) {
    Vec3 x = q * Vec3::right(), y = q * Vec3::up(), z = q * Vec3::forward();
    Mat4 r;
    r.at(0, 0) = x.x; r.at(0, 1) = x.y; r.at(0, 2) = x.z; r.at(0, 3) = -dot(x, eye);
    r.at(1, 0) = y.x; r.at(1, 1) = y.y; r.at(1, 2) = y.z; r.at(1, 3) = -dot(y, eye);
    r.at(2, 0) = z.x; r.at(2, 1) = z.y; r.at(2, 2) = z.z; r.at(2, 3) = -dot(z, eye);
    return r;
}

/// Camera space (+z forward, left-handed) to GL clip space. GL's usual projections assume a
/// right-handed eye looking down -z; this one takes the game's axes as they are (clip space
/// is left-handed too), so it is the only place the conventions meet.
inline Mat4 projection(bool ortho, float fovDeg, float aspect, float nearZ, float farZ, float orthoSize) {
    Mat4 p;
    if (ortho) {
        p.at(0, 0) = 1.0f / (orthoSize * aspect);
        p.at(1, 1) = 1.0f / orthoSize;
        p.at(2, 2) = 2.0f / (farZ - nearZ);
        p.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return p;
    }
    float f = 1.0f / std::tan(fovDeg * kDeg2Rad * 0.5f);
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    p.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    p.at(3, 2) = 1.0f;
    p.at(3, 3) = 0.0f;
    return p;
}

} // namespace ws::render
