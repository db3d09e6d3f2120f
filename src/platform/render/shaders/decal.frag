// Ground decals: the colour over a soft round falloff, darkest in the middle.
in vec2 vAt;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float t = clamp(1.0 - dot(vAt, vAt), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * t * sqrt(t));
}
