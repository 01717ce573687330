/*
 * Keeps weak references to the labels that screens fill with card figures and compares their text
 * with the player's held cards on request. Noting a label appends a slot and empties its earlier
 * one; forgetting only empties it. The check walks the slots, skips labels that are gone, off the
 * running scene or hidden, and collects the differences as text. All of it shares one
 * ShownCardLabels state, made by the first note.
 */
#include "app/shown_cards.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <set>
#include <unordered_map>

#include "app/application.h"
#include "app/win01b_data.h"
#include "data/card_view.h"
#include "data/value.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/node.h"
#include "host/util/number_text.h"

namespace app {

namespace {

struct NotedFigure {
    std::weak_ptr<host::Node> label;
    long long uid = 0;
    CardFigure figure = CardFigure::Level;
};

// The noted labels in the order they were last noted. A list's rows note a few labels each, and a
// long list is built often, so a label's slot is found by its address rather than by a scan: a
// label noted again or forgotten leaves its old slot empty, and the empty slots and those of
// labels that are gone are dropped once the list has doubled.
struct ShownCardLabels {
    std::vector<NotedFigure> noted;
    std::unordered_map<const host::Node*, std::size_t> slotOf;
    std::size_t compactAt = 64;

    // Emptying keeps the slot in place, so the indexes held for other labels stay right. If a
    // destroyed label's address is reused by a new one, the entry found here leads to a slot
    // already expired, and resetting it loses nothing.
    void clearSlot(const host::Node* label)
    {
        if (const auto it = slotOf.find(label); it != slotOf.end()) {
            noted[it->second].label.reset();
            slotOf.erase(it);
        }
    }
    void compact()
    {
        // Erasing shifts the later slots down, so the indexes in the map go stale and it is
        // rebuilt from scratch.
        std::erase_if(noted, [](const NotedFigure& n) { return n.label.expired(); });
        slotOf.clear();
        for (std::size_t i = 0; i < noted.size(); ++i) {
            slotOf[noted[i].label.lock().get()] = i;
        }
        // With 100 live labels the next pass waits for 200 slots; with 10 it waits for 64.
        compactAt = std::max<std::size_t>(64, 2 * noted.size());
    }
};

std::optional<std::string> labelText(const host::Node& node)
{
    if (const auto* ttf = dynamic_cast<const host::LabelTTF*>(&node)) {
        return ttf->getString();
    }
    if (const auto* bm = dynamic_cast<const host::LabelBMFont*>(&node)) {
        return bm->getString();
    }
    if (const auto* atlas = dynamic_cast<const host::LabelAtlas*>(&node)) {
        return atlas->getString();
    }
    return std::nullopt;
}

// The first number of a label's text ("LV.7/30" gives 7, "HP：  1400" 1400).
std::optional<double> firstNumber(const std::string& text)
{
    // A sign or a thousands separator is not matched: "-5" reads as 5 and "1,400" as 1.
    static const std::regex number(R"(\d+(\.\d+)?)");
    std::smatch m;
    if (!std::regex_search(text, m, number)) {
        return std::nullopt;
    }
    return host::parseNumber<double>(m.str());
}

const char* nameOf(CardFigure f)
{
    switch (f) {
    case CardFigure::Level:
        return "level";
    case CardFigure::Hp:
        return "HP";
    case CardFigure::Attack:
        return "attack";
    case CardFigure::Speed:
        return "speed";
    case CardFigure::Power:
        return "power";
    }
    return "";
}

} // namespace

void noteCardFigure(App& app, const std::shared_ptr<host::Node>& label, long long uid, CardFigure figure)
{
    if (!label) {
        return;
    }
    auto* found = app.findState<ShownCardLabels>();
    auto& labels = found != nullptr ? *found : app.makeState<ShownCardLabels>();
    labels.clearSlot(label.get());
    // The index is taken before the push, so it is that of the slot added next.
    labels.slotOf[label.get()] = labels.noted.size();
    labels.noted.push_back({label, uid, figure});
    if (labels.noted.size() >= labels.compactAt) {
        labels.compact();
    }
}

void noteCardFigure(App& app, host::Node* label, long long uid, CardFigure figure)
{
    if (label != nullptr) {
        // The node must already be owned by a shared_ptr for this call.
        noteCardFigure(app, label->shared_from_this(), uid, figure);
    }
}

void forgetCardFigure(App& app, const std::shared_ptr<host::Node>& label)
{
    if (auto* labels = app.findState<ShownCardLabels>(); labels != nullptr && label) {
        labels->clearSlot(label.get());
    }
}

ShownCardsCheck checkShownCards(App& app)
{
    ShownCardsCheck out;
    const auto scene = app.director().runningScene();
    const auto* labels = app.findState<ShownCardLabels>();
    if (!scene || labels == nullptr) {
        // Zero figures with no differences means nothing was checked, not that the cards agree.
        return out;
    }
    const auto& held = app.state<Win01bData>().playerHoldCardInfo;
    std::set<long long> cards;
    for (const auto& n : labels->noted) {
        const auto label = n.label.lock();
        if (!label || !scene->isAncestorOf(label.get()) || !label->isVisibleInTree()) {
            continue;
        }
        ++out.figures;
        cards.insert(n.uid);
        // A node of no known label type reads as empty text, has no number and so counts as
        // differing.
        const auto text = labelText(*label).value_or("");
        const auto shown = firstNumber(text);
        const auto it = held.find(n.uid);
        std::string wrong;
        if (it == held.end()) {
            wrong = "is not held";
        } else {
            const auto& c = it->second;
            double expected = 0;
            // HP, attack and power pass when less than 1 apart: a record of 1400.6 accepts 1400 or
            // 1401, not 1402.
            double within = 1;
            switch (n.figure) {
            case CardFigure::Level:
                expected = static_cast<double>(c.lvl);
                within = 0.5;
                break;
            case CardFigure::Hp:
                expected = c.hp;
                break;
            case CardFigure::Attack:
                expected = c.attack;
                break;
            case CardFigure::Speed:
                expected = c.speed;
                // A record of 1.234 accepts a shown 1.23, 0.004 away, but not 1.22, 0.014 away.
                within = 0.006;
                break;
            case CardFigure::Power:
                expected = static_cast<double>(data::cardPower(c.hp, c.attack, c.speed));
                break;
            }
            if (!shown || !(std::fabs(*shown - expected) < within)) {
                wrong = "shows \"" + text + "\" where the player record has " + data::formatNumber(expected);
            }
        }
        if (!wrong.empty()) {
            out.differs += (out.differs.empty() ? "" : "; ") + std::string("card ") + std::to_string(n.uid) + "'s " +
                           nameOf(n.figure) + " " + wrong;
        }
    }
    out.cards = static_cast<int>(cards.size());
    return out;
}

} // namespace app
