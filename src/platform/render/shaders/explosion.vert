// The explosion material's shell. Built after instance.glsl.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = instanceModel() * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = instanceNormal() * aNormal;
    gl_Position = uViewProj * world;
}
