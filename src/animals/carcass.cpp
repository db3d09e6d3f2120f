/*
 * Builds a lifeless copy of an animal's drawn parts and keeps the number of such copies in the
 * world bounded. The carcasses themselves hold the state: each new serial is one above the highest
 * still lying, so no separate counter has to be reset between scenes. Room is made before the new
 * root is created.
 */
#include "animals/carcass.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/render.h"

using namespace ws;

namespace {

/// Copies `from`'s placement and shape, then its children's, under `to`.
void copyShapes(Engine& w, const GameObject& from, GameObject& to) {
    for (const auto& ch : from.children()) {
        // An inactive part is skipped with its whole subtree, so hidden pieces don't show up on
        // the body.
        if (!ch->activeSelf()) continue;
        GameObject* c = w.createObject(ch->name, &to);
        c->setLocalPosition(ch->localPosition());
        c->setLocalRotation(ch->localRotation());
        c->setLocalScale(ch->localScale());
        if (const ShapeRenderer* sr = ch->getComponent<ShapeRenderer>(); sr && sr->enabled()) {
            ShapeRenderer* copy = c->addComponent<ShapeRenderer>();
            copy->shape = sr->shape;
            copy->mesh = sr->mesh;
            copy->size = sr->size;
            copy->center = sr->center;
            copy->color = sr->color;
        }
        copyShapes(w, *ch, *c);
    }
}

} // namespace

void Carcass::bind(Registry& r) { r.type<Carcass>("Carcass").field("serial", &Carcass::serial); }

GameObject* leaveCarcass(Engine& w, const GameObject& animal) {
    GameObject* model = animal.findChild("Model");
    if (!model) {
        logWarning("ANIMALS: '" + animal.path() + "' has no Model; it leaves no body");
        return nullptr;
    }
    std::vector<Component*> found;
    w.findAllOfType(registeredTypeOf(typeid(Carcass)), found);
    // Carcasses already marked for destruction would otherwise fill the cap and push out ones that
    // should stay.
    std::erase_if(found, [](Component* c) { return c->gameObject()->destroyPending(); });
    uint64_t next = 0;
    for (Component* c : found) next = std::max(next, static_cast<Carcass*>(c)->serial + 1);
    // The oldest go first, so the newest kills always lie.
    while (int(found.size()) >= Carcass::kMaxCarcasses) {
        auto oldest = std::min_element(found.begin(), found.end(), [](Component* a, Component* b) {
            return static_cast<Carcass*>(a)->serial < static_cast<Carcass*>(b)->serial;
        });
        w.destroy((*oldest)->gameObject());
        // The list is a snapshot that destroy does not shrink; without this erase the loop would
        // not end. With 24 lying, one goes and the new one makes 24 again.
        found.erase(oldest);
    }
    GameObject* root = w.createObject("Carcass");
    root->setPosition(animal.position());
    root->setRotation(animal.rotation());
    // The root has no parent, so it takes the animal's overall scale, parents' scaling included.
    root->setLocalScale(animal.lossyScale());
    root->addComponent<Carcass>()->serial = next;
    GameObject* m = w.createObject("Model", root);
    m->setLocalPosition(model->localPosition());
    m->setLocalRotation(model->localRotation());
    m->setLocalScale(model->localScale());
    copyShapes(w, *model, *m);
    return root;
}
