// Still water: the shape's colour seen into, the sky mirrored at grazing angles (Schlick's
// fresnel), a sun glint, and a slow ripple that wobbles the surface's normal.
in vec3 vWorld;
in float vFog;
flat in vec3 vTint;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uFogColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec2 p = vWorld.xz;
    float t = uTime;
    // Two crossing swells and a finer chop, a few centimetres of tilt at most.
    vec2 slope = 0.035 * vec2(sin(p.x * 0.9 + t * 1.3) + 0.6 * sin(p.x * 0.37 - p.y * 0.52 + t * 0.8),
                              sin(p.y * 1.1 - t * 1.1) + 0.6 * sin(p.y * 0.41 + p.x * 0.47 + t * 0.9));
    slope += 0.012 * vec2(sin(p.y * 3.1 + p.x * 1.7 + t * 2.3), sin(p.x * 2.9 - p.y * 1.3 - t * 2.1));
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 toEye = normalize(uEye - vWorld);
    float cosA = clamp(dot(n, toEye), 0.0, 1.0);
    // Capped: a rippled surface never mirrors the whole sky, so far water keeps its colour.
    float fresnel = 0.04 + 0.66 * pow(1.0 - cosA, 5.0);
    vec3 r = reflect(-toEye, n);
    // The ripples tilt the mirror, so it shows sky above the horizon's haze.
    vec3 sky = mix(uHorizon, uZenith, clamp(0.45 + r.y * 2.0, 0.0, 1.0));
    vec3 deep = vTint * 0.55;
    vec3 colour = mix(deep, sky, fresnel);
    colour += vec3(1.0, 0.96, 0.85) * pow(max(dot(r, uSunDir), 0.0), 90.0) * 0.8;
    fragColor = vec4(mix(colour, uFogColor, vFog), 1.0);
}
