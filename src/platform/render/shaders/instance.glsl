// Shared by the instanced vertex shaders (scene, outline, explosion), placed before them:
// the per-instance placement of a shape (attributes 3..9), or constant attributes for a
// single terrain draw, and the distance fog.
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
mat4 instanceModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }
mat3 instanceNormal() { return mat3(iNormal0, iNormal1, iNormal2); }
float fogAt(vec3 world, vec3 eye, float density) { return clamp(1.0 - exp(-density * length(world - eye)), 0.0, 1.0); }
