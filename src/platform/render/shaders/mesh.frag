// Smooth meshes: the flat shapes' sun and shade, plus a darker rim where the surface turns
// away from the eye, so a pale animal keeps its outline against snow and a dark one against
// shade is still shaped.
in vec3 vNormal;
in vec3 vColor;
in vec3 vToEye;
in float vFog;
uniform vec3 uSunDir;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float d = dot(n, uSunDir);
    float diffuse = abs(d) * (d > 0.0 ? 1.0 : 0.35);
    vec3 lit = vColor * (0.38 + 0.72 * diffuse);
    float facing = abs(dot(n, normalize(vToEye)));
    lit *= mix(0.5, 1.0, smoothstep(0.05, 0.5, facing));
    fragColor = vec4(mix(lit, uFogColor, vFog), 1.0);
}
