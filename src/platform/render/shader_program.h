// Shader programs from the files in shaders/ (compiled in by the build as ShaderFile values,
// see shader_files.h): a compile or link error names the file and the line.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/render/gl_objects.h"

namespace ws::render {

/// One shader file: its name under shaders/ ("scene.vert") and its text.
struct ShaderFile {
    const char* name;
    const char* text;
};

/// A program of a vertex and a fragment stage. Each stage is its files one after another
/// (shared snippets first: {instance_glsl, scene_vert}) after the version line of the
/// context: OpenGL ES 3.0 when `es`, else OpenGL 3.3 core. Empty with the reason in `why`
/// when a stage does not compile or the program does not link; the reason names the stage's
/// file and the driver's lines as FILE:LINE ("broken.frag:3(5): error: ...").
GlProgram linkProgram(bool es, std::initializer_list<ShaderFile> vertex, std::initializer_list<ShaderFile> fragment,
                      std::string& why);

/// Rewrites a driver's compile log so that its line marks name the file: the stage's source
/// is `headerLines` version lines, then `files` one after another, and the driver counts
/// lines through all of it from 1. "0:12(5)" (Mesa), "ERROR: 0:12:" and "0(12)" (others)
/// become "NAME:LINE(5)", "ERROR: NAME:LINE:", "NAME(LINE)" with the line in that file; a
/// line of the version lines reads "(version lines):12". Text of other forms stays as it is.
std::string nameLinesInLog(const std::string& log, int headerLines, std::initializer_list<ShaderFile> files);

} // namespace ws::render
