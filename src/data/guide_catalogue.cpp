/*
 * Turns the tutorial's JSON into checked specs and answers lookups by guide and step name.
 * loadFile reads the file and hands the document to fromJson, which drives one Reader down from
 * guide to step to the parts of a step. The reading methods share a contract: true with `out`
 * filled, or false with the fault kept in `error`, and the caller passes that false straight up.
 * One fault therefore rejects the whole catalogue instead of yielding part of it. After loading,
 * the lookups only search the finished maps and answer null for an unknown name.
 */
#include "data/guide_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/engine/json_file.h"

namespace tutorial {

namespace {

using host::fail;
using nlohmann::json;

// Reading stops at the first fault; `error` then names where it is and what is wrong.
struct Reader {
    // Empty means no fault so far, which is what `bad` tests before it writes.
    std::string error;

    // Returns false so that a check can report and leave in one statement. The first message wins:
    // the innermost check meets the fault first and knows its exact place, so a broader message
    // added by a caller on the way out is dropped.
    bool bad(const std::string& where, const std::string& what)
    {
        if (error.empty()) {
            error = where + ": " + what;
        }
        return false;
    }

    // Refuses a field outside `known`, so a misspelt optional field is reported instead of quietly
    // keeping its default. Missing fields pass here; the callers check for those themselves.
    bool onlyFields(const json& obj, const std::string& where, std::initializer_list<std::string_view> known)
    {
        for (const auto& [key, value] : obj.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                return bad(host::jsonFieldPath(where, key), "unknown field");
            }
        }
        return true;
    }

    // The type test has to come first, because get<double> throws on a value that is not a number.
    // Integers pass as well and are widened.
    bool number(const json& v, const std::string& where, double& out)
    {
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            return bad(where, "must be a number");
        }
        out = v.get<double>();
        return true;
    }

    // Both bounds are inclusive. The JSON type counts, not just the value: 3.0 is stored as a
    // floating-point number and is refused where 3 is accepted. The range test against int bounds
    // comes before the cast, so the narrowing loses nothing.
    bool whole(const json& v, const std::string& where, int& out, int lo, int hi)
    {
        if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
            return bad(where, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        }
        out = static_cast<int>(v.get<long long>());
        return true;
    }

    bool text(const json& v, const std::string& where, std::string& out)
    {
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
            return bad(where, "must be a text that is not empty");
        }
        out = v.get<std::string>();
        return true;
    }

    // The length must match exactly, so a pair cannot stand in for a rectangle. A fault names its
    // element: a string at index 2 of a list called "hole" is reported under "hole[2]". Elements
    // before it are already in `out` by then, so a caller must not use `out` after false.
    template <std::size_t N>
    bool numbers(const json& v, const std::string& where, std::array<double, N>& out)
    {
        if (!v.is_array() || v.size() != N) {
            return bad(where, "must be a list of " + std::to_string(N) + " numbers");
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (!number(v[i], where + "[" + std::to_string(i) + "]", out[i])) {
                return false;
            }
        }
        return true;
    }

    // Zero is allowed for either side; only negative figures are refused.
    bool size(const json& v, const std::string& where, host::Size& out)
    {
        std::array<double, 2> wh{};
        if (!numbers(v, where, wh)) {
            return false;
        }
        if (wh[0] < 0 || wh[1] < 0) {
            return bad(where, "a width or height below 0");
        }
        out = {wh[0], wh[1]};
        return true;
    }

    // The order is x, y, width, height. A position may be negative, a width or height may not.
    bool rect(const json& v, const std::string& where, host::Rect& out)
    {
        std::array<double, 4> r{};
        if (!numbers(v, where, r)) {
            return false;
        }
        if (r[2] < 0 || r[3] < 0) {
            return bad(where, "a width or height below 0");
        }
        out = {r[0], r[1], r[2], r[3]};
        return true;
    }

    // The JSON type picks the variant: [10, 20, 30, 40] becomes a plain rectangle at 10, 20 that
    // is 30 wide and 40 high, while an object becomes an AnchoredHole.
    bool hole(const json& v, const std::string& where, HoleSpec& out)
    {
        if (v.is_array()) {
            host::Rect r;
            if (!rect(v, where, r)) {
                return false;
            }
            out = r;
            return true;
        }
        if (!v.is_object()) {
            return bad(where, "must be [x, y, w, h] or an anchored hole");
        }
        // An unknown field has already been reported by onlyFields, so this message shows only
        // when "anchor" or "size" is absent.
        if (!onlyFields(v, where, {"anchor", "offset", "size"}) || !v.contains("anchor") || !v.contains("size")) {
            return bad(where, "an anchored hole needs \"anchor\" and \"size\"");
        }
        AnchoredHole a;
        std::array<double, 2> off{};
        if (!text(v["anchor"], where + ".anchor", a.anchor) || !size(v["size"], where + ".size", a.size)) {
            return false;
        }
        // Without an offset `off` keeps its zeros and the hole sits right at the anchor.
        if (v.contains("offset")) {
            if (!numbers(v["offset"], where + ".offset", off)) {
                return false;
            }
        }
        a.offset = {off[0], off[1]};
        out = a;
        return true;
    }

    bool bubble(const json& v, const std::string& where, BubbleSpec& out)
    {
        if (!v.is_object() || !onlyFields(v, where, {"text", "speaker", "atOnce"})) {
            return bad(where, "must be an object of text, speaker and atOnce");
        }
        // "required" is seen only when the field is absent. For a text of 0, `whole` has already
        // recorded the range message and that one stays.
        if (!v.contains("text") || !whole(v["text"], where + ".text", out.text, 1, 9999)) {
            return bad(where + ".text", "required");
        }
        // An absent speaker leaves the default of BubbleSpec, speaker 1.
        if (v.contains("speaker") && !whole(v["speaker"], where + ".speaker", out.speaker, 1, 5)) {
            return false;
        }
        if (v.contains("atOnce")) {
            if (!v["atOnce"].is_boolean()) {
                return bad(where + ".atOnce", "must be true or false");
            }
            out.atOnce = v["atOnce"].get<bool>();
        }
        return true;
    }

    bool hint(const json& v, const std::string& where, HintSpec& out)
    {
        if (!v.is_object() || !onlyFields(v, where, {"layout", "pos", "labels"})) {
            return bad(where, "must be an object of layout, pos and labels");
        }
        std::array<double, 2> pos{};
        // A missing field is read as null, which `text` and `numbers` both refuse, so layout and
        // pos are mandatory without a separate test. value() throws on anything but an object,
        // hence the is_object check above.
        if (!text(v.value("layout", json()), where + ".layout", out.layout) ||
            !numbers(v.value("pos", json()), where + ".pos", pos)) {
            return false;
        }
        out.pos = {pos[0], pos[1]};
        const json labels = v.value("labels", json::array());
        if (!labels.is_array()) {
            return bad(where + ".labels", "must be a list");
        }
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const std::string at = where + ".labels[" + std::to_string(i) + "]";
            HintLabel label;
            // A label is either a bare text number or a pair: 12 gives text 12 with no part, [12,
            // 2] gives text 12, part 2. The size is tested before the elements are indexed, since
            // indexing past the end of a const list is undefined.
            if (labels[i].is_array()) {
                int part = 0;
                if (labels[i].size() != 2 || !whole(labels[i][0], at + "[0]", label.text, 1, 9999) ||
                    !whole(labels[i][1], at + "[1]", part, 1, 99)) {
                    return bad(at, "must be a text number or [text, part]");
                }
                label.part = part;
            } else if (!whole(labels[i], at, label.text, 1, 9999)) {
                return false;
            }
            out.labels.push_back(label);
        }
        return true;
    }

    // The fields are read one by one first; the rules on how they combine are tested at the end,
    // when it is known which are present.
    bool widget(const json& v, const std::string& where, WidgetRef& out)
    {
        if (!v.is_object() || !onlyFields(v, where, {"layout", "member", "handler", "tags"})) {
            return bad(where, "must be an object of layout, member, handler and tags");
        }
        std::string s;
        if (v.contains("layout")) {
            if (!text(v["layout"], where + ".layout", s)) {
                return false;
            }
            out.layout = s;
        }
        if (v.contains("member")) {
            if (!text(v["member"], where + ".member", s)) {
                return false;
            }
            out.member = s;
        }
        if (v.contains("handler")) {
            if (!text(v["handler"], where + ".handler", s)) {
                return false;
            }
            out.handler = s;
        }
        if (v.contains("tags")) {
            const json& tags = v["tags"];
            if (!tags.is_array() || tags.empty()) {
                return bad(where + ".tags", "must be a list of tags");
            }
            for (std::size_t i = 0; i < tags.size(); ++i) {
                int tag = 0;
                if (!whole(tags[i], where + ".tags[" + std::to_string(i) + "]", tag, -1000000, 1000000)) {
                    return false;
                }
                out.tags.push_back(tag);
            }
        }
        // An empty tag list was refused above, so empty `tags` means the field is absent. A layout
        // alone counts 0 ways and fails, member with tags counts 2 and fails, handler with a
        // layout counts 1 and passes.
        const int ways = (out.member ? 1 : 0) + (out.handler ? 1 : 0) + (out.tags.empty() ? 0 : 1);
        if (ways != 1) {
            return bad(where, "names its node by exactly one of member, handler or tags");
        }
        if (!out.tags.empty() && !out.layout) {
            return bad(where, "tags need the layout they start from");
        }
        return true;
    }

    bool tapAction(const json& v, const std::string& where, TapAction& out)
    {
        // Moves that carry no value, written as plain strings. A new move of this kind needs a
        // line here to be readable from the file.
        static constexpr std::pair<std::string_view, TapMove> kPlain[] = {
            {"record", TapMove::Record},
            {"remove", TapMove::Remove},
            {"flag0", TapMove::LevelFlagOff},
            {"resume", TapMove::Resume},
            {"passThrough", TapMove::PassThrough},
            {"continueTurn", TapMove::ContinueTurn},
            {"missionBoard", TapMove::MissionBoard},
            {"placeFirstWalls", TapMove::PlaceFirstWalls},
            {"removeGuidedWalls", TapMove::RemoveGuidedWalls},
            {"endFirstBattle", TapMove::EndFirstBattle},
        };
        if (v.is_string()) {
            for (const auto& [name, move] : kPlain) {
                if (v.get_ref<const std::string&>() == name) {
                    out.move = move;
                    return true;
                }
            }
            return bad(where, "unknown tap move \"" + v.get<std::string>() + "\"");
        }
        // Exactly one entry is required, so begin() below is valid and there is no doubt about
        // which move is meant.
        if (!v.is_object() || v.size() != 1) {
            return bad(where, "must be a move name or one of {\"next\": step}, {\"firstState\": n}, {\"yindao\": n}");
        }
        const std::string key = v.begin().key();
        const json& value = v.begin().value();
        // Only the form of the step name is checked here. Whether such a step exists is settled in
        // `guide`, once the steps are all read.
        if (key == "next") {
            out.move = TapMove::Next;
            return text(value, where + ".next", out.text);
        }
        // {"firstState": 3} becomes move FirstState with number 3; "yindao" works the same way
        // with YindaoState.
        if (key == "firstState" || key == "yindao") {
            out.move = key == "firstState" ? TapMove::FirstState : TapMove::YindaoState;
            return whole(value, where + "." + key, out.number, 0, 999);
        }
        return bad(host::jsonFieldPath(where, key), "unknown tap move");
    }

    bool step(const json& v, const std::string& where, GuideStepSpec& out)
    {
        if (!v.is_object()) {
            return bad(where, "a step must be an object");
        }
        if (!onlyFields(v, where, {"screen", "hole", "bubble", "hint", "blocker", "handScale", "widget", "tap"})) {
            return false;
        }
        std::string s;
        if (v.contains("screen")) {
            if (!text(v["screen"], where + ".screen", s)) {
                return false;
            }
            out.screen = s;
        }
        if (v.contains("hole")) {
            HoleSpec h;
            if (!hole(v["hole"], where + ".hole", h)) {
                return false;
            }
            out.hole = h;
        }
        if (v.contains("bubble")) {
            BubbleSpec b;
            if (!bubble(v["bubble"], where + ".bubble", b)) {
                return false;
            }
            out.bubble = b;
        }
        if (v.contains("hint")) {
            HintSpec h;
            if (!hint(v["hint"], where + ".hint", h)) {
                return false;
            }
            out.hint = std::move(h);
        }
        // This has to follow the reading of hole, bubble and hint, as it compares what was found.
        // A step with none of the three is accepted.
        if (out.hint && (out.hole || out.bubble)) {
            return bad(where, "a battle hint shows neither a hole nor a bubble");
        }
        if (v.contains("blocker")) {
            if (!v["blocker"].is_boolean()) {
                return bad(where + ".blocker", "must be true or false");
            }
            out.blocker = v["blocker"].get<bool>();
        }
        if (v.contains("handScale")) {
            double k = 0;
            if (!number(v["handScale"], where + ".handScale", k)) {
                return false;
            }
            out.handScale = k;
        }
        if (v.contains("widget")) {
            WidgetRef w;
            if (!widget(v["widget"], where + ".widget", w)) {
                return false;
            }
            out.widget = std::move(w);
        }
        if (v.contains("tap")) {
            const json& tap = v["tap"];
            if (!tap.is_array()) {
                return bad(where + ".tap", "must be a list of moves");
            }
            for (std::size_t i = 0; i < tap.size(); ++i) {
                // `move` has no default value. Each path on which tapAction returns true sets it,
                // so an action is stored only after success.
                TapAction a;
                if (!tapAction(tap[i], where + ".tap[" + std::to_string(i) + "]", a)) {
                    return false;
                }
                out.tap.push_back(std::move(a));
            }
        }
        return true;
    }

    bool guide(const json& v, const std::string& where, GuideSpec& out)
    {
        if (!v.is_object() || !onlyFields(v, where, {"battle", "transparent", "level", "steps"})) {
            return bad(where, "a guide must be an object of battle, transparent, level and steps");
        }
        // Both flags share one check, and the conditional picks the member to write. It sends
        // every name but "battle" to `transparent`, so a third flag in this list would need its
        // own branch.
        for (const char* flag : {"battle", "transparent"}) {
            if (v.contains(flag)) {
                if (!v[flag].is_boolean()) {
                    return bad(where + "." + flag, "must be true or false");
                }
                (std::string_view(flag) == "battle" ? out.battle : out.transparent) = v[flag].get<bool>();
            }
        }
        if (v.contains("level")) {
            int level = 0;
            if (!whole(v["level"], where + ".level", level, 1, 999)) {
                return false;
            }
            out.level = level;
        }
        // Missing steps are read as null and fail the object test, so a guide has at least one
        // step.
        const json steps = v.value("steps", json());
        if (!steps.is_object() || steps.empty()) {
            return bad(where + ".steps", "must be an object of steps that is not empty");
        }
        for (const auto& [name, body] : steps.items()) {
            GuideStepSpec s;
            s.name = name;
            if (!step(body, host::jsonFieldPath(where + ".steps", name), s)) {
                return false;
            }
            out.steps.emplace(name, std::move(s));
        }
        // A chained step must be one of the same guide.
        for (const auto& [name, s] : out.steps) {
            // A second pass is needed because a step may chain to one that is read after it: with
            // steps "a" and "b", {"next": "b"} in "a" is met before "b" is in the map.
            for (const auto& a : s.tap) {
                if (a.move == TapMove::Next && !out.steps.contains(a.text)) {
                    return bad(host::jsonFieldPath(where + ".steps", name) + ".tap",
                               "chains to \"" + a.text + "\", which is no step of the guide");
                }
            }
        }
        return true;
    }
};

} // namespace

// True wherever the move stands in the list; false for a step without tap actions.
bool GuideStepSpec::has(TapMove move) const
{
    return std::any_of(tap.begin(), tap.end(), [move](const TapAction& a) { return a.move == move; });
}

// `sourceName` only prefixes the error messages, so a fault can be traced to its document.
host::Result<GuideCatalogue> GuideCatalogue::fromJson(const json& doc, std::string_view sourceName)
{
    const std::string source(sourceName);
    if (!doc.is_object() || !doc.contains("guides") || !doc["guides"].is_object()) {
        return fail(source + ": the catalogue must be an object with an object \"guides\"");
    }
    Reader reader;
    // "note" is let through as free remark and is not read any further.
    if (!reader.onlyFields(doc, source, {"note", "guides"})) {
        return fail(reader.error);
    }
    GuideCatalogue out;
    // Keys of a JSON object are unique, so emplace does not drop a guide here.
    for (const auto& [name, body] : doc["guides"].items()) {
        GuideSpec g;
        g.name = name;
        if (!reader.guide(body, host::jsonFieldPath(source + ": guides", name), g)) {
            return fail(reader.error);
        }
        out.guides_.emplace(name, std::move(g));
    }
    return out;
}

// A failure to read the file is passed on with its own message; content faults come from fromJson
// under the same file name.
host::Result<GuideCatalogue> GuideCatalogue::loadFile(const std::filesystem::path& file)
{
    host::JsonFile read = host::readJsonFile(file, file.string());
    if (!read.value) {
        return fail(read.status.error());
    }
    return fromJson(*read.value, file.string());
}

// The pointer leads into the catalogue's own map, so it must not outlive the catalogue. The map's
// transparent comparison lets find take the string_view without building a string.
const GuideSpec* GuideCatalogue::guide(std::string_view name) const
{
    auto it = guides_.find(name);
    return it == guides_.end() ? nullptr : &it->second;
}

// Null covers both an unknown guide and an unknown step in a known one. The pointer's lifetime is
// that of the one from `guide`.
const GuideStepSpec* GuideCatalogue::step(std::string_view guideName, std::string_view stepName) const
{
    const GuideSpec* g = guide(guideName);
    if (g == nullptr) {
        return nullptr;
    }
    auto it = g->steps.find(stepName);
    return it == g->steps.end() ? nullptr : &it->second;
}

} // namespace tutorial
