// Outline hulls: flat colour without light. Built after instance.glsl.
layout(location = 0) in vec3 aPos;
layout(location = 10) in vec3 iTint;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uFogDensity;
flat out vec3 vTint;
out float vFog;
void main() {
    vec4 world = instanceModel() * vec4(aPos, 1.0);
    vTint = iTint;
    vFog = fogAt(world.xyz, uEye, uFogDensity);
    gl_Position = uViewProj * world;
}
