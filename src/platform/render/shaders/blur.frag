// Box blur of nine taps spread by _BlurAmount along _Dimensions (pixels per unit: 8).
uniform sampler2D uSrc;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    ivec2 size = textureSize(uSrc, 0);
    vec2 uv = gl_FragCoord.xy / vec2(size);
    vec2 d = uStep / vec2(size);
    vec3 sum = vec3(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) sum += texture(uSrc, uv + vec2(float(x), float(y)) * d).rgb;
    fragColor = vec4(sum / 9.0, 1.0);
}
