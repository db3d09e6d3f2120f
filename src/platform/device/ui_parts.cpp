/*
 * Builds panel pieces by looking up component types and fields by name in the registry. Each
 * helper gets its component from add or ensure and passes it to set with the values. A null
 * component travels through set as a plain false, so the helpers need no check of their own for a
 * missing type.
 */
#include "platform/device/ui_parts.h"

#include "platform/object.h"
#include "platform/registry.h"

namespace ws::ui_parts {

// Makes a new component without looking for an existing one; ensure is the call that reuses.
Component* add(GameObject* o, std::string_view type) {
    const TypeInfo* t = o ? Registry::get().find(type) : nullptr;
    if (!t || !t->create) return nullptr;
    return o->attach(t->make());
}

Component* ensure(GameObject* o, std::string_view type) {
    if (!o) return nullptr;
    if (Component* c = o->componentByType(type)) return c;
    return add(o, type);
}

bool set(Component* c, std::string_view field, const Value& v) {
    if (!c || !c->typeInfo()) return false;
    const FieldInfo* f = c->typeInfo()->field(field);
    // A static field belongs to no single component, so it is not set through one.
    if (!f || f->isStatic) return false;
    std::string err;
    // The reason in err is dropped; the caller learns only that the value was refused.
    return f->set(c, v, err);
}

void canvas(GameObject* o, int sortOrder) {
    Component* c = add(o, "Canvas");
    set(c, "sortOrder", Value(sortOrder));
    fill(o);
}

void rect(GameObject* o, Vec3 anchorMin, Vec3 anchorMax, Vec3 position, Vec3 size) {
    Component* r = ensure(o, "UiRect");
    set(r, "anchorMin", Value(anchorMin));
    set(r, "anchorMax", Value(anchorMax));
    set(r, "pivot", Value(Vec3(0.5f, 0.5f, 0)));
    set(r, "anchoredPosition", Value(position));
    set(r, "sizeDelta", Value(size));
}

// Anchors on opposite corners with zero size and offset make the rectangle follow its parent.
void fill(GameObject* o) { rect(o, {0, 0, 0}, {1, 1, 0}, {}, {}); }

static Value colour(Color c) { return Value(Value::List{Value(c.r), Value(c.g), Value(c.b), Value(c.a)}); }

void image(GameObject* o, Color c) { set(ensure(o, "Image"), "color", colour(c)); }

Component* text(GameObject* o, const std::string& s, int fontSize, Color c) {
    Component* t = add(o, "Text");
    set(t, "text", Value(s));
    set(t, "fontSize", Value(fontSize));
    set(t, "color", colour(c));
    // Labels of buttons, titles and counts: centred in their rectangle, as a reader expects.
    set(t, "alignment", Value("MiddleCenter"));
    return t;
}

void button(GameObject* o, GameObject* target, const char* op) {
    Component* b = add(o, "Button");
    if (!b) return;
    Value::Record click;
    // Names and values pair up by index, so both lists must keep the same order.
    click.names = {"target", "op"};
    click.values = {Value(Ref<GameObject>(target)), Value(op)};
    set(b, "onClick", Value(Value::List{Value(std::move(click))}));
}

} // namespace ws::ui_parts
