// See-through shapes: lit as the smooth meshes, at the shape's own opacity, with the edges
// that turn away from the eye drawn denser and brighter, so a faint shell keeps its outline.
in vec3 vNormal;
in vec3 vColor;
in vec3 vToEye;
in float vFog;
uniform vec3 uSunDir;
uniform vec3 uFogColor;
uniform float uAlpha;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float d = dot(n, uSunDir);
    float diffuse = abs(d) * (d > 0.0 ? 1.0 : 0.35);
    vec3 lit = vColor * (0.45 + 0.6 * diffuse);
    float rim = 1.0 - smoothstep(0.0, 0.75, abs(dot(n, normalize(vToEye))));
    lit = mix(lit, min(vColor * 1.6 + 0.15, vec3(1.0)), rim * 0.6);
    float alpha = clamp(uAlpha + (1.0 - uAlpha) * rim * 0.55, 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, vFog), alpha);
}
