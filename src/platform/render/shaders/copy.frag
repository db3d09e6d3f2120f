// A screen effect pass that copies the picture unchanged.
uniform sampler2D uSrc;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uSrc, ivec2(gl_FragCoord.xy), 0);
}
