// Screen-space UI: vertex colour times texture.
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    // The glyph atlas is swizzled to white with its coverage as alpha, so one shader serves all.
    fragColor = vColor * texture(uAtlas, vUv);
}
