// The console language: one small command language that drives the game without a
// person (see docs/console.md). A Console runs one line at a time against a world; the
// script runner feeds it a file, the in-game developer console feeds it typed lines.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace ws {

class Engine;

/// One word of a line; `quoted` words are always text.
struct ConsoleToken {
    std::string text;
    bool quoted = false;
};

/// Splits a line into words: spaces separate, "..." quotes with \" and \\ escapes, #
/// starts a comment. False (with `error`) for an unterminated quote or a bad escape.
bool tokenizeConsoleLine(std::string_view line, std::vector<ConsoleToken>& out, std::string& error);

/// A readable and maybe writable place named by a console word.
struct ConsoleLValue {
    std::function<Value()> get;
    std::function<bool(const Value&, std::string&)> set; // null: read-only
};

/// Thrown by command handlers: status 1 for a failed check, 2 for a line that cannot be
/// carried out.
struct ConsoleFailure {
    int status;
    std::string message;
};

class Console {
public:
    using Args = std::vector<ConsoleToken>;
    using Handler = std::function<void(Console&, const Args&)>;

    explicit Console(Engine& world);

    /// Runs one line. Returns 0 when it ran (and every check held), 1 for a failed check,
    /// 2 for a malformed line, an unknown name or a command that cannot be carried out;
    /// `message` says why.
    int run(std::string_view line, std::string& message);

    /// Adds or replaces a command (engine services add theirs).
    void addCommand(const std::string& name, Handler h);

    Engine& world() { return world_; }
    /// Evaluates a value word (literal or reference).
    Value evaluate(const ConsoleToken& t);
    /// Resolves a reference word to a place.
    ConsoleLValue resolve(const std::string& word);
    /// Runs `n` frames of the world.
    void runFrames(long n);
    /// Runs one frame, of the next paced frame time when `pace` set some (else the world's own).
    void runFrame();
    /// Frame times, seconds, that the frames the console runs take in turn, as a window's
    /// uneven frames would; empty for the world's own frame time.
    void pace(std::vector<double> frameTimes) {
        pace_ = std::move(frameTimes);
        paceNext_ = 0;
    }
    /// Runs frames until `done` holds; false when `realLimit` real seconds passed first.
    bool runUntil(const std::function<bool()>& done, double realLimit);
    /// Where printed values go (standard output by default).
    std::function<void(const std::string&)> out;

    [[noreturn]] static void fail(int status, std::string message) { throw ConsoleFailure{status, std::move(message)}; }
    /// Requires `n` arguments (or between `lo` and `hi`).
    static void arity(const Args& a, size_t lo, size_t hi, const char* usage);

private:
    ConsoleLValue step(const ConsoleLValue& base, const std::string& seg, const std::string& where);
    Component* liveInstance(const struct TypeInfo* t);
    void registerCoreCommands();

    Engine& world_;
    std::map<std::string, Handler> commands_;
    uint64_t logMark_ = 0;
    std::vector<double> pace_;
    size_t paceNext_ = 0;
};

/// Compares two console values with ==, !=, <, <=, >, >= (numbers as numbers, floats within
/// `tol`); false with `error` set when the two cannot be compared that way.
bool compareConsoleValues(const Value& a, const std::string& op, const Value& b, double tol, std::string& error);
/// Whether `op` is one of the six comparisons.
bool isConsoleComparison(const std::string& op);

/// Runs a script file ("-" for standard input) to its end; returns the exit status and
/// writes the failure, if any, as "FILE:LINE: message" to standard error.
int runConsoleScript(Console& console, const std::string& file);

} // namespace ws
