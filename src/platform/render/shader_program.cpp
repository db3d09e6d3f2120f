/*
 * Builds GL programs from lists of source files and turns driver compile logs into messages that
 * give a file and its own line. linkProgram compiles the vertex stage, then the fragment stage,
 * and links the two; each stage is first joined into one string, whose line count nameLinesInLog
 * later maps back to files. That mapping holds only while assemble and linesOf agree on how many
 * lines a file takes. A failure comes back as an empty object with the reason in why.
 */
#include "platform/render/shader_program.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace ws::render {

namespace {

const char* versionLines(bool es) { return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n"; }

// A last line without a newline counts as well, matching the newline assemble adds: "a\nb" and
// "a\nb\n" are both 2 lines, empty text is 0.
int linesOf(const char* text) {
    int n = 0;
    size_t len = 0;
    for (; text[len]; ++len)
        if (text[len] == '\n') ++n;
    return n + (len && text[len - 1] != '\n' ? 1 : 0);
}

// One source string, so every driver counts lines from the version line through all files.
std::string assemble(bool es, std::initializer_list<ShaderFile> files) {
    std::string src = versionLines(es);
    for (const ShaderFile& f : files) {
        src += f.text;
        // The version lines come first, so src is not empty and back() is valid even when the
        // file's text is empty.
        if (src.back() != '\n') src += '\n';
    }
    return src;
}

std::string stageName(std::initializer_list<ShaderFile> files) {
    return files.size() ? std::string((files.end() - 1)->name) : std::string("(no file)");
}

GlShader compileStage(GLenum kind, bool es, std::initializer_list<ShaderFile> files, std::string& why) {
    GlShader s(glCreateShader(kind));
    const std::string src = assemble(es, files);
    const char* p = src.c_str();
    glShaderSource(s.id(), 1, &p, nullptr);
    glCompileShader(s.id());
    GLint ok = 0;
    glGetShaderiv(s.id(), GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s.id(), GL_INFO_LOG_LENGTH, &len);
    std::string log(size_t(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s.id(), GLsizei(log.size()), nullptr, log.data());
    // Cuts the buffer at the first zero byte, dropping the terminator and any unused tail.
    log.resize(std::char_traits<char>::length(log.c_str()));
    why = "shader " + stageName(files) + " does not compile: " + nameLinesInLog(log, linesOf(versionLines(es)), files);
    return {};
}

} // namespace

std::string nameLinesInLog(const std::string& log, int headerLines, std::initializer_list<ShaderFile> files) {
    // The first line of each file, counted through the whole source.
    std::vector<std::pair<const char*, int>> starts;
    int line = headerLines + 1;
    for (const ShaderFile& f : files) {
        starts.emplace_back(f.name, line);
        line += linesOf(f.text);
    }
    auto digits = [&](size_t at) {
        size_t j = at;
        while (j < log.size() && std::isdigit((unsigned char)log[j])) ++j;
        return j;
    };
    std::string out;
    out.reserve(log.size() + 64);
    size_t i = 0;
    while (i < log.size()) {
        // A mark starts a line or follows a word and a space ("ERROR: 0:12:"): a source
        // number, then ':' or '(' and the line.
        const bool atStart = i == 0 || log[i - 1] == '\n' || log[i - 1] == ' ';
        const size_t j = atStart ? digits(i) : i;
        if (j > i && j + 1 < log.size() && (log[j] == ':' || log[j] == '(') && std::isdigit((unsigned char)log[j + 1])) {
            const size_t k = digits(j + 1);
            const int global = std::stoi(log.substr(j + 1, k - j - 1));
            const char* name = "(version lines)";
            int local = global;
            for (const auto& [file, first] : starts)
                if (global >= first) {
                    name = file;
                    local = global - first + 1;
                }
            out += name;
            out += log[j];
            out += std::to_string(local);
            i = k;
            continue;
        }
        // A number with no line number after it is ordinary text and is copied whole.
        if (j > i) {
            out.append(log, i, j - i);
            i = j;
            continue;
        }
        out += log[i++];
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

GlProgram linkProgram(bool es, std::initializer_list<ShaderFile> vertex, std::initializer_list<ShaderFile> fragment,
                      std::string& why) {
    GlShader v = compileStage(GL_VERTEX_SHADER, es, vertex, why);
    if (!v) return {};
    GlShader f = compileStage(GL_FRAGMENT_SHADER, es, fragment, why);
    if (!f) return {};
    GlProgram p = GlProgram::make();
    glAttachShader(p.id(), v.id());
    glAttachShader(p.id(), f.id());
    glLinkProgram(p.id());
    // The program keeps what it needs; the stages may go now.
    glDetachShader(p.id(), v.id());
    glDetachShader(p.id(), f.id());
    GLint ok = 0;
    glGetProgramiv(p.id(), GL_LINK_STATUS, &ok);
    if (ok) return p;
    // The link log is used as the driver gives it, without file names, and cut to the 2047
    // characters that fit before the terminating zero.
    char log[2048] = {};
    glGetProgramInfoLog(p.id(), sizeof log, nullptr, log);
    why = "shader program " + stageName(vertex) + " + " + stageName(fragment) + " does not link: " + log;
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    return {};
}

} // namespace ws::render
