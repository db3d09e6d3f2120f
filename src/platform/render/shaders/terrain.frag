// The terrain: the vertices' light blended across the face, fogged.
in vec3 vLit;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vLit, uFogColor, vFog), 1.0);
}
