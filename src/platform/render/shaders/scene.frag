// Lit flat shapes and terrain: the vertex's light, fogged.
flat in vec3 vLit;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vLit, uFogColor, vFog), 1.0);
}
