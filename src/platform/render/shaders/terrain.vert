// The terrain: lit per vertex as the flat shapes are, but with the ground's smooth normals
// and colours, blended across faces so no cell or chunk edge shows. Built after instance.glsl.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 10) in vec3 iTint;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform float uFogDensity;
out vec3 vLit;
out float vFog;
void main() {
    vec4 world = instanceModel() * vec4(aPos, 1.0);
    vec3 n = normalize(instanceNormal() * aNormal);
    float d = dot(n, uSunDir);
    float diffuse = abs(d) * (d > 0.0 ? 1.0 : 0.35);
    vLit = aColor * iTint * (0.38 + 0.72 * diffuse);
    vFog = fogAt(world.xyz, uEye, uFogDensity);
    gl_Position = uViewProj * world;
}
