// State machines as read from animation/controllers/*.json.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/animation.h"
#include "platform/value.h"

namespace ws {

struct ClipDef;
struct FieldInfo;
struct TypeInfo;

enum class ParamType { Bool, Int, Float, Trigger };
enum class CondMode { If, IfNot, Greater, Less, Equals, NotEqual };

const char* paramTypeName(ParamType t);

struct ParamDef {
    std::string name;
    ParamType type = ParamType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct ConditionDef {
    int param = 0;
    CondMode mode = CondMode::If;
    float threshold = 0;
};

struct TransitionDef {
    int from = -1; // -1: any state
    int to = 0;
    std::vector<ConditionDef> conditions;
    std::vector<int> triggers; // trigger parameters its conditions test, consumed when it fires
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.25f; // seconds of machine time
    float offset = 0;       // normalized start time in the target
    bool canTransitionToSelf = false;
};

struct StateBehaviourDef {
    const TypeInfo* type = nullptr;
    /// Made once with the designer fields set; every Animator gets a copy.
    std::unique_ptr<Component> prototype;
    std::vector<std::pair<const FieldInfo*, Value>> fields; // for types that cannot be copied
};

/// A fresh instance of a state behaviour for one Animator (null when it cannot be made).
std::unique_ptr<StateBehaviour> makeStateBehaviour(const StateBehaviourDef& d);

struct StateDef {
    std::string name;
    std::string tag;
    float speed = 1;
    const ClipDef* clip = nullptr;
    ClipWrap wrap = ClipWrap::Clamp; // a state never stops: a clip that plays once holds its end
    float length = 1;                // seconds per pass
    std::vector<StateBehaviourDef> behaviours;
    std::vector<int> transitions;    // indices into ControllerDef::transitions, in file order
    std::vector<int> trackTarget;    // per track of `clip`: index into ControllerDef::targetPaths
};

struct ControllerDef {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, int, Hash, std::equal_to<>>;

    std::string name;
    std::vector<ParamDef> params;
    Index paramIndex;
    std::vector<StateDef> states;
    Index stateIndex;
    std::vector<TransitionDef> transitions;
    std::vector<int> anyTransitions; // indices of the any-state transitions, in file order
    int defaultState = 0;
    /// Every child path some state's clip animates; Animators bind these once.
    std::vector<std::string> targetPaths;
    /// Per target path: the clips that use it (for messages about missing children).
    std::vector<std::string> targetClips;

    int param(std::string_view n) const {
        auto it = paramIndex.find(n);
        return it == paramIndex.end() ? -1 : it->second;
    }
    int state(std::string_view n) const {
        auto it = stateIndex.find(n);
        return it == stateIndex.end() ? -1 : it->second;
    }
};

/// Reads a controller; null when the text is not usable at all. `clipOf` finds clips by
/// name (null when missing). Problems go to the log naming `label`.
std::unique_ptr<ControllerDef> parseController(const std::string& text, const std::string& name, const std::string& label,
                                               const std::function<const ClipDef*(const std::string&)>& clipOf);

} // namespace ws
