// Outline hulls: the hull's colour, half fogged.
flat in vec3 vTint;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vTint, uFogColor, vFog * 0.5), 1.0);
}
