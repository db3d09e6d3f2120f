// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, its functions come
// straight from emscripten's GL library. Desktop builds use the real libepoxy.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
/// WebGL 2 offers the ES 3.0 feature set, as 10 x major + minor.
inline int epoxy_gl_version() { return 30; }
