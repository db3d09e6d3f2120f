/*
 * Refreshes a Text from a stored integer on every update and, when the key or the Text is missing,
 * logs that once and leaves the screen alone.
 */
#include "menu/balance_text.h"

#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "platform/ui.h"

using namespace ws;

void BalanceText::update() {
    Text* t = gameObject()->getComponent<Text>();
    if (key.empty() || !t) {
        if (!warned_)
            logWarning("MENU: BalanceText on '" + gameObject()->path() + "' has " +
                       (key.empty() ? "no store key" : "no Text") + "; it shows nothing");
        warned_ = true;
        return;
    }
    // Thousands grouped in the player's number style ("1,300" or "1.300").
    std::string v = fmt::number(int64_t(Engine::current()->store().getInt(key)), "N0");
    // Assigns only on a change, so a steady balance does not touch the Text.
    if (t->text != v) t->text = std::move(v);
}

void BalanceText::bind(Registry& r) { r.type<BalanceText>("BalanceText").field("key", &BalanceText::key); }
