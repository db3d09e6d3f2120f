// Ground decals: a quad lying on the ground, one instance each (ground_decals.h).
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iCenter;
layout(location = 2) in vec3 iAxisU;
layout(location = 3) in vec3 iAxisV;
layout(location = 4) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uFogDensity;
out vec2 vAt;
out vec4 vColor;
void main() {
    vec3 world = iCenter + iAxisU * aCorner.x + iAxisV * aCorner.y;
    vAt = aCorner;
    // Fog hides the ground, and what lies on it with it.
    float fog = clamp(1.0 - exp(-uFogDensity * length(world - uEye)), 0.0, 1.0);
    vColor = vec4(iColor.rgb, iColor.a * (1.0 - fog));
    gl_Position = uViewProj * vec4(world, 1.0);
}
