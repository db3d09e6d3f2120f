// The explosion: a glowing shell, hottest where it faces the eye, coloured through a ramp.
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uEye;
uniform vec3 uSphere;
uniform float uRadius;
uniform float uTime;
uniform sampler2D uRamp;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    float facing = abs(dot(n, v));
    float r = max(uRadius, 0.05);
    vec3 p = (vWorld - uSphere) / r;
    float swirl = sin(p.x * 7.0 + uTime * 5.0) * sin(p.y * 6.0 - uTime * 4.0) * sin(p.z * 8.0 + uTime * 3.0);
    // Past its radius the shell cools towards the ramp's dark end.
    float cool = max(length(p) - 1.0, 0.0) * 0.35;
    float heat = clamp(facing * 0.7 + swirl * 0.3 - cool, 0.0, 1.0);
    vec3 c = texture(uRamp, vec2(heat * 0.9, 0.5)).rgb;
    fragColor = vec4(c * (0.4 + 0.7 * heat), heat);
}
