// Still water: a shape's surface, shaded per pixel by the fragment shader. Built after
// instance.glsl.
layout(location = 0) in vec3 aPos;
layout(location = 10) in vec3 iTint;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uFogDensity;
out vec3 vWorld;
out float vFog;
flat out vec3 vTint;
void main() {
    vec4 world = instanceModel() * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vTint = iTint;
    vFog = fogAt(world.xyz, uEye, uFogDensity);
    gl_Position = uViewProj * world;
}
