// The sky's gradient is smooth, so it is worked out on a coarse grid of vertices and the
// pixels only interpolate: the software rasterizer pays for every per-pixel instruction.
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalf;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform ivec2 uGrid;
out vec3 vColor;
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    int cx = cell % uGrid.x, cy = cell / uGrid.x;
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(float(cx + dx) / float(uGrid.x), float(cy + dy) / float(uGrid.y)) * 2.0 - 1.0;
    vec3 d = normalize(uForward + uRight * p.x * uTanHalf.x + uUp * p.y * uTanHalf.y);
    vColor = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6)) : mix(uHorizon, uGround, clamp(-d.y * 6.0, 0.0, 1.0));
    gl_Position = vec4(p, 1.0, 1.0);
}
