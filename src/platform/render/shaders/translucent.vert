// See-through shapes: placed and lit as the smooth meshes, in the shape's own colour alone (a
// mesh file's painted colours left out), so a see-through body reads as one tinted glass.
// Built after instance.glsl.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 10) in vec3 iTint;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uFogDensity;
out vec3 vNormal;
out vec3 vColor;
out vec3 vToEye;
out float vFog;
void main() {
    vec4 world = instanceModel() * vec4(aPos, 1.0);
    vNormal = instanceNormal() * aNormal;
    vColor = iTint;
    vToEye = uEye - world.xyz;
    vFog = fogAt(world.xyz, uEye, uFogDensity);
    gl_Position = uViewProj * world;
}
