/*
 * Builds trees of game objects from JSON in two passes. The first walks the objects depth first,
 * attaches their components and queues each component field; the second turns the queued values
 * into typed ones and calls the field setters, when an object later in the file can already be
 * found by path. Both passes share one loader, which holds the result, the queue and the path used
 * in messages. The queue points into the parsed JSON, so that must outlive the second pass. A bad
 * entry is counted, logged and skipped, while a JSON exception drops the whole result.
 */
#include "platform/data/loader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/data/json_util.h"
#include "platform/detail/copier.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace ws {
namespace {

using json = nlohmann::json;

// One field waiting for the second pass. It owns nothing: value points into the parsed document,
// and component and owner into the tree being built, whose objects stay put on the heap when their
// unique_ptr is moved.
struct PendingField {
    Component* component;
    const FieldInfo* field;
    const json* value;
    GameObject* owner; // its path names the place in messages
};

class Loader {
public:
    Loader(std::string label, TemplateLibrary& templates) : label_(std::move(label)), templates_(templates) {}

    // Every skipped entry goes through here, so that out.problems matches the number of warnings
    // logged. An empty `where` stands for the file as a whole.
    void problem(const std::string& where, const std::string& what) {
        ++out.problems;
        logWarning("LOADER: " + label_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    /// Builds one object and its children; `path_` holds the parent's path on entry and on return.
    std::unique_ptr<GameObject> object(const json& j, GameObject* parent) {
        if (!j.is_object()) {
            problem(path_, "an object entry must be a JSON object");
            return nullptr;
        }
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) name = it->get<std::string>();
            else problem(path_, "\"name\" must be text");
        }
        const size_t parentLength = path_.size();
        if (!path_.empty()) path_ += '/';
        path_ += name;
        // Cuts path_ back on every way out, exceptions included. Reading "HUD" under "Canvas"
        // makes the path "Canvas/HUD", and the destructor shortens it to the 6 characters of
        // "Canvas" for the next sibling.
        struct Restore {
            std::string& s;
            size_t n;
            ~Restore() { s.resize(n); }
        } restore{path_, parentLength};
        // A reference, not a copy: while a child is being read it shows the child's path, and it
        // is this object's path again once that call returns.
        const std::string& where = path_;

        std::unique_ptr<GameObject> o;
        if (auto it = j.find("template"); it != j.end()) {
            const GameObject* proto = it->is_string() ? templates_.get(it->get<std::string>()) : nullptr;
            if (!it->is_string()) problem(where, "\"template\" must be a template name");
            else if (!proto) problem(where, "missing template '" + it->get<std::string>() + "'");
            if (proto) {
                ObjectCopier copier;
                o = copier.copy(*proto, parent);
                // Runs after the copy is complete, as it is given the root of the finished tree.
                // The name is set afterwards, so the copy carries the entry's name, or
                // "GameObject" when the entry has none.
                copier.remapTree(o.get());
                o->name = name;
            }
        }
        // A missing or badly typed template costs only the copy: the entry still becomes a plain
        // object, and its keys, components and children are read as usual.
        if (!o) {
            o = std::make_unique<GameObject>(name);
        }
        GameObject* self = o.get();
        // Must come before the keys and children are read, since a child works out its active
        // state from its parent's.
        attachParent(self, parent);

        // nlohmann's default object type iterates in sorted key order, so the order of the keys in
        // the file has no effect here. The four keys skipped below are handled before or after
        // this loop, not unknown.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "name" || key == "template" || key == "components" || key == "children") continue;
            if (key == "tag") {
                if (v.is_string()) setTag(self, v.get<std::string>());
                else problem(where, "\"tag\" must be text");
            } else if (key == "layer") {
                // Only integers count, so 5 is accepted and 5.0 is not. The range is tested on 64
                // bits before narrowing to int, so that a huge number cannot wrap round into 0 to
                // 31.
                if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 32) self->layer = v.get<int>();
                else problem(where, "\"layer\" must be a whole number from 0 to 31");
            } else if (key == "active") {
                if (v.is_boolean()) setActiveSelf(self, v.get<bool>());
                else problem(where, "\"active\" must be true or false");
            } else if (key == "keepOnLoad") {
                if (v.is_boolean()) self->setKeepOnLoad(v.get<bool>());
                else problem(where, "\"keepOnLoad\" must be true or false");
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vec3 p;
                if (!vec3(v, p)) { problem(where, "\"" + key + "\" must be [x, y, z] with finite numbers"); continue; }
                if (key == "position") self->setLocalPosition(p);
                else if (key == "rotation") self->setLocalRotation(Quat::euler(p));
                else self->setLocalScale(p);
            } else {
                problem(where, "unknown key \"" + key + "\"");
            }
        }

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) problem(where, "\"components\" must be a list");
            else
                for (const json& c : *it) component(c, self);
        }
        // Read last, when this object's own "active" has been applied and children can take it
        // over. They are added behind any the template copy already holds.
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) problem(where, "\"children\" must be a list");
            else
                for (const json& c : *it) {
                    auto child = object(c, self);
                    if (child) children(self).push_back(std::move(child));
                }
        }
        return o;
    }

    // Finds or attaches the component and queues its fields. Only "enabled" is applied at once,
    // because it is a plain boolean on Behaviour and not looked up among the type's fields.
    void component(const json& j, GameObject* o) {
        const std::string& where = path_;
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            problem(where, "a component needs a \"type\"");
            return;
        }
        std::string type = j["type"].get<std::string>();
        const TypeInfo* t = Registry::get().find(type);
        if (!t || !t->create) {
            problem(where, "unknown component type '" + type + "'");
            return;
        }
        // On a copy of a template, an entry of a type the object already has sets its fields.
        Component* c = o->componentByType(type);
        // The found component must be of exactly this type: the fields queued below come from t,
        // and their setters are later called on c.
        if (!c || (c->typeInfo() != t)) c = o->attach(t->make());
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            if (key == "enabled") {
                auto* b = dynamic_cast<Behaviour*>(c);
                if (!b || !it->is_boolean()) problem(where, type + ".enabled must be true or false on a behaviour");
                else b->setEnabled(it->get<bool>());
                continue;
            }
            const FieldInfo* f = t->field(key);
            if (!f) {
                problem(where, type + "." + key + ": unknown field");
                continue;
            }
            if (f->isStatic) {
                problem(where, type + "." + key + ": is process-wide, not set from data");
                continue;
            }
            // Nothing is converted yet, because a path may name an object further down the file.
            // The address of the iterator's value stays valid as long as the JSON document is not
            // changed.
            pending_.push_back({c, f, &it.value(), o});
        }
    }

    /// Second pass: every object exists, so references can be resolved.
    void resolveFields() {
        for (const PendingField& p : pending_) {
            std::string what;
            Value v;
            // A value that does not convert leaves the field as it was, at its default or at what
            // the template copy gave it.
            if (!toValue(*p.value, p.field->type, p.field->type.kind, p.owner, v, what)) {
                problem(p.owner->path(), std::string(p.component->typeName()) + "." + p.field->name + ": " + what);
                continue;
            }
            const std::string where = std::string(p.component->typeName()) + "." + p.field->name;
            // A list of UiCall records is filtered one binding at a time, so a bad binding does
            // not cost the good ones. Every event except onClick is treated as passing a value of
            // its own.
            if (p.field->type.kind == ValueKind::List && p.field->type.record == detail::recordInfoOf<UiCall>())
                v = checkedBindings(v, p.field->name != "onClick", p.owner->path(), where);
            else if (p.field->namesOperation && !v.asString().empty() && !Registry::get().anyTypeHasOp(v.asString()))
                problem(p.owner->path(), where + ": no type has an operation '" + v.asString() + "' to receive it");
            std::string err;
            // The setter can still refuse a value of the right kind, and its own reason then goes
            // into the message.
            if (!p.field->set(p.component, v, err))
                problem(p.owner->path(), std::string(p.component->typeName()) + "." + p.field->name + ": " + err);
        }
        pending_.clear();
    }

    LoadedFile out;

private:
    /// The bindings of a control's event with every one that could never run left out, each
    /// named in a message; only a click passes no value of its own, so only there the
    /// binding's argument is the one that goes.
    Value checkedBindings(const Value& list, bool eventPassesValue, const std::string& owner, const std::string& where) {
        Value::List kept;
        const Value::List& all = list.asList();
        for (size_t i = 0; i < all.size(); ++i) {
            UiCall call;
            // Converted only for the check; what is kept is the original Value, under its own
            // order but with new positions. If binding 0 of two fails, the message says [0] and
            // binding 1 becomes the first.
            detail::FieldTraits<UiCall>::from(all[i], call);
            std::string member;
            std::string why = checkUiCall(call, !eventPassesValue, member);
            if (why.empty()) kept.push_back(all[i]);
            else problem(owner, where + "[" + std::to_string(i) + "]." + member + ": " + why);
        }
        return Value(std::move(kept));
    }

    static void attachParent(GameObject* o, GameObject* parent);
    static void setTag(GameObject* o, const std::string& t) { o->setTag(t); }
    static void setActiveSelf(GameObject* o, bool on) { o->setActive(on); }
    static std::vector<std::unique_ptr<GameObject>>& children(GameObject* o);

    // Accepts [x, y, z] or an object with x, y and z, in which other members are ignored. On
    // false, p may already hold values and must not be used.
    static bool vec3(const json& v, Vec3& p) {
        if (v.is_array()) return readVec3(v, p);
        if (v.is_object() && v.contains("x") && v.contains("y") && v.contains("z") && v["x"].is_number() &&
            v["y"].is_number() && v["z"].is_number()) {
            p = {v["x"].get<float>(), v["y"].get<float>(), v["z"].get<float>()};
            return p.isFinite();
        }
        return false;
    }

    // Turns a reference into an object, or null when nothing matches. "." and "./" start from the
    // owner; anything else starts from a root of this file, so out.roots has to be filled before
    // the second pass.
    GameObject* resolvePath(const std::string& path, GameObject* owner) {
        if (path == ".") return owner;
        if (path.rfind("./", 0) == 0) return owner->findChild(path.substr(2));
        std::string_view p = path;
        size_t slash = p.find('/');
        std::string_view first = p.substr(0, slash);
        for (auto& r : out.roots) {
            if (r->name != first) continue;
            if (slash == std::string_view::npos) return r.get();
            // Roots may share a name, so a miss moves on to the next one. With two roots called
            // Canvas, "Canvas/HUD" finds the HUD under the second if the first has none, while
            // plain "Canvas" gives the first.
            if (GameObject* hit = r->findChild(p.substr(slash + 1))) return hit;
        }
        return nullptr;
    }

    // Converts one JSON value to `kind`, calling itself for list elements and record members.
    // `kind` is passed apart from `type` because a list's elements share its FieldType and differ
    // only in kind. A break means the wrong JSON type and ends in the general message at the
    // bottom; a more exact reason is set just before returning false.
    bool toValue(const json& j, const FieldType& type, ValueKind kind, GameObject* owner, Value& v, std::string& what) {
        switch (kind) {
        case ValueKind::Bool:
            if (!j.is_boolean()) break;
            v = Value(j.get<bool>());
            return true;
        case ValueKind::Int:
            if (j.is_number_integer()) { v = Value(j.get<int64_t>()); return true; }
            if (j.is_number_float()) { v = Value(j.get<double>()); return true; } // whole check in convertValue
            // Text is let through only for a field with enum names; here it is passed on as text,
            // not yet turned into a number.
            if (j.is_string() && type.enumNames) { v = Value(j.get<std::string>()); return true; }
            break;
        case ValueKind::Float:
            if (!j.is_number()) break;
            v = Value(j.get<double>());
            return true;
        case ValueKind::String:
            if (!j.is_string()) break;
            v = Value(j.get<std::string>());
            return true;
        case ValueKind::Vec3: {
            Vec3 p;
            if (!vec3(j, p)) break;
            v = Value(p);
            return true;
        }
        case ValueKind::Object:
        case ValueKind::Component: {
            // Null clears the reference and is no error, unlike a path that finds nothing.
            if (j.is_null()) { v = Value(); return true; }
            GameObject* target = nullptr;
            if (j.is_string()) {
                target = resolvePath(j.get<std::string>(), owner);
                if (!target) { what = "no object at path '" + j.get<std::string>() + "'"; return false; }
            } else if (j.is_object() && j.contains("template") && j["template"].is_string()) {
                // The library hands out const objects while Ref takes a mutable one. The reference
                // is to the template itself, not to a copy, so writing through it would change the
                // template.
                target = const_cast<GameObject*>(templates_.get(j["template"].get<std::string>()));
                if (!target) { what = "missing template '" + j["template"].get<std::string>() + "'"; return false; }
            } else {
                break;
            }
            if (kind == ValueKind::Object) { v = Value(Ref<GameObject>(target)); return true; }
            // The field's type chooses which of the target's components fits; a field type without
            // a pick function cannot be filled and ends in the same message.
            Component* c = type.pick ? type.pick(target) : nullptr;
            if (!c) { what = "'" + target->path() + "' has no component of the field's type"; return false; }
            v = Value(Ref<Component>(c));
            return true;
        }
        case ValueKind::List: {
            if (!j.is_array()) break;
            Value::List l;
            for (size_t i = 0; i < j.size(); ++i) {
                Value e;
                if (!toValue(j[i], type, type.element, owner, e, what)) {
                    // Each level puts its place in front, so a wrong type in the third element of
                    // a list reads "element 2: expects ...". One bad element drops the whole list.
                    what = "element " + std::to_string(i) + ": " + (what.empty() ? "wrong type" : what);
                    return false;
                }
                l.push_back(std::move(e));
            }
            v = Value(std::move(l));
            return true;
        }
        case ValueKind::Record: {
            if (!j.is_object() || !type.record) break;
            Value::Record r;
            for (auto it = j.begin(); it != j.end(); ++it) {
                const RecordField* f = type.record->field(it.key());
                // An unknown member fails the whole record, whereas an unknown field of a
                // component is skipped alone. Members absent from the JSON are absent from the
                // Value too.
                if (!f) { what = "unknown member \"" + it.key() + "\""; return false; }
                Value e;
                if (!toValue(it.value(), f->type, f->type.kind, owner, e, what)) {
                    what = it.key() + ": " + (what.empty() ? "wrong type" : what);
                    return false;
                }
                r.names.push_back(it.key());
                r.values.push_back(std::move(e));
            }
            v = Value(std::move(r));
            return true;
        }
        case ValueKind::None: break;
        }
        what = std::string("expects ") + kindName(kind) + ", got " + std::string(j.type_name());
        return false;
    }

    std::string label_;
    std::string path_; // the object being read, "A/B/C"
    TemplateLibrary& templates_;
    std::vector<PendingField> pending_;
};

} // namespace

// Small bridges into GameObject's private parts; the loader builds trees outside a world.
struct LoaderAccess {
    // Sets the links directly and works out the active state from the parent's, which must
    // therefore be settled already. A root has no parent and follows its own flag.
    static void attachParent(GameObject* o, GameObject* parent) {
        o->parent_ = parent;
        o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy_);
    }
    static std::vector<std::unique_ptr<GameObject>>& children(GameObject* o) { return o->children_; }
};
// Defined down here because LoaderAccess has to be complete first, and it stands outside the
// unnamed namespace, where a class declared in a header can name it.
void Loader::attachParent(GameObject* o, GameObject* parent) { LoaderAccess::attachParent(o, parent); }
std::vector<std::unique_ptr<GameObject>>& Loader::children(GameObject* o) { return LoaderAccess::children(o); }

static bool parseJson(const std::string& text, const std::string& label, json& out) {
    return parseJsonText(text, label, out, "LOADER: ");
}

// Runs both passes over one document. Bad entries leave `readable` true; only a scene whose top
// level is not an object turns it false.
static LoadedFile loadParsedUnguarded(const json& j, const std::string& label, TemplateLibrary& templates,
                                      bool isTemplate) {
    Loader l(label, templates);
    l.out.readable = true;
    if (isTemplate) {
        auto root = l.object(j, nullptr);
        if (root) l.out.roots.push_back(std::move(root));
    } else {
        if (!j.is_object()) {
            l.problem("", "a scene file must be a JSON object with \"objects\"");
            l.out.readable = false;
            return std::move(l.out);
        }
        if (auto it = j.find("name"); it != j.end() && it->is_string()) l.out.name = it->get<std::string>();
        auto objs = j.find("objects");
        if (objs == j.end() || !objs->is_array()) {
            l.problem("", "a scene needs an \"objects\" list");
        } else {
            for (const json& o : *objs) {
                auto root = l.object(o, nullptr);
                if (root) l.out.roots.push_back(std::move(root));
            }
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "name" && it.key() != "objects") l.problem("", "unknown key \"" + it.key() + "\"");
    }
    // Has to wait until the last root is in out.roots, or paths into later roots would not be
    // found.
    l.resolveFields();
    // The explicit move is needed: a member of a local is not moved by itself on return, and
    // LoadedFile cannot be copied because its roots are unique_ptrs.
    return std::move(l.out);
}

/// A value the checks missed throws from nlohmann; the file is then left out whole rather than
/// handing the game a half-set tree.
static LoadedFile loadParsed(const json& j, const std::string& label, TemplateLibrary& templates, bool isTemplate) {
    try {
        return loadParsedUnguarded(j, label, templates, isTemplate);
    } catch (const json::exception& e) {
        logError("LOADER: " + label + ": cannot be read (" + e.what() + ")");
        // The half-built tree went away with the Loader during unwinding. This fresh result has no
        // roots and stays unreadable, with the one problem counted.
        LoadedFile none;
        none.problems = 1;
        return none;
    }
}

LoadedFile loadSceneText(const std::string& text, const std::string& label, TemplateLibrary& templates) {
    json j;
    if (!parseJson(text, label, j)) return {};
    // An object without "objects" is taken for a template. Text such as [1] is not an object, so
    // it goes down the scene path and gets that path's message.
    bool isTemplate = j.is_object() && !j.contains("objects");
    return loadParsed(j, label, templates, isTemplate);
}

static LoadedFile loadFile(const std::filesystem::path& file, TemplateLibrary& templates, bool isTemplate) {
    std::string text, why;
    if (!readTextFile(file, text, why)) {
        logError("LOADER: " + file.string() + ": " + why);
        // Like a parse failure, this gives an empty result with `readable` false and `problems`
        // still 0, so a caller has to look at `readable` and not at the count alone.
        return {};
    }
    json j;
    if (!parseJson(text, file.string(), j)) return {};
    return loadParsed(j, file.string(), templates, isTemplate);
}

LoadedFile loadSceneFile(const std::filesystem::path& file, TemplateLibrary& templates) {
    return loadFile(file, templates, false);
}

LoadedFile loadTemplateFile(const std::filesystem::path& file, TemplateLibrary& templates) {
    return loadFile(file, templates, true);
}

} // namespace ws
