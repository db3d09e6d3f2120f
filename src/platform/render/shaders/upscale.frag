// The 3D picture, drawn below the window's size, stretched over it.
uniform sampler2D uSrc;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(uSrc, vUv);
}
