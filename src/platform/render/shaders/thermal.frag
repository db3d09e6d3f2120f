// Thermal view: brightness as heat, cold in blues, hot above _HotLight in reds to white,
// with a flicker of sensor noise seeded by _Rnd.
uniform sampler2D uSrc;
uniform float uHot;
uniform vec2 uRnd;
out vec4 fragColor;
void main() {
    vec3 c = texelFetch(uSrc, ivec2(gl_FragCoord.xy), 0).rgb;
    float l = dot(c, vec3(0.30, 0.59, 0.11));
    float n = fract(sin(dot(gl_FragCoord.xy + uRnd * 311.0, vec2(12.9898, 78.233))) * 43758.5453);
    float h = clamp(l + (n - 0.5) * 0.06, 0.0, 1.0);
    float hot = clamp(uHot, 0.01, 0.99);
    vec3 o;
    if (h < hot) {
        o = mix(vec3(0.02, 0.02, 0.15), vec3(0.35, 0.1, 0.6), h / hot);
    } else {
        float t = (h - hot) / (1.0 - hot);
        o = t < 0.5 ? mix(vec3(0.85, 0.1, 0.1), vec3(1.0, 0.8, 0.1), t * 2.0) : mix(vec3(1.0, 0.8, 0.1), vec3(1.0), t * 2.0 - 1.0);
    }
    fragColor = vec4(o, 1.0);
}
