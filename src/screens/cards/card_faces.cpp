/*
 * Small helpers the card screens share: they turn table rows and raw figures into picture paths,
 * star marks, digit labels and text. Row lookups return pointers that may be null, and textOf and
 * numberOf accept such a null, so a missing row reads as empty text or 0. Nothing is kept between
 * calls except the digit label, which lives under its parent node.
 */
#include "screens/cards/card_faces.h"

#include <cmath>
#include <cstdio>

#include "app/application.h"
#include "host/engine/label.h"
#include "ui/ui_services.h"

namespace cards {

std::string picturePath(std::string_view folder, std::string_view name, std::string_view placeholder)
{
    if (!isPictureName(name)) {
        return std::string(placeholder);
    }
    return std::string(folder) + std::string(name);
}

// The comparison is with a double, so a fraction lights no extra mark: 3.5 shows marks 1 to 3.
// Zero or less hides all six.
void showMarks(host::Node* row, double shown)
{
    if (row == nullptr) {
        return;
    }
    for (int i = 1; i <= kStarMarks; ++i) {
        if (auto mark = row->getChildByTag(i)) {
            mark->setVisible(i <= shown);
        }
    }
}

void setPowerDigits(app::App& app, host::Node& parent, host::Vec2 place, int tag, const std::string& sheet,
                    host::Size glyph, long long figure)
{
    auto* atlas = dynamic_cast<host::LabelAtlas*>(parent.getChildByTag(tag).get());
    if (atlas == nullptr) {
        auto made = host::LabelAtlas::create(ui::engine(app).textures, "0", sheet, glyph.width, glyph.height, '0');
        made->setScale(0.5);
        made->setAnchorPoint({0.5, 0.5});
        made->setPosition(place);
        parent.addChild(made, 1, tag);
        atlas = made.get();
    }
    // A negative figure is written as 0, since the atlas starts at the glyph for '0' and has no
    // minus sign before it.
    atlas->setString(std::to_string(std::max(0LL, figure)));
}

const data::Record* cardRow(const data::Repository& repository, long long cardCode)
{
    return repository.find("Card", static_cast<double>(cardCode));
}

const data::Record* skillRow(const data::Repository& repository, long long skillCode)
{
    return skillCode > 0 ? repository.find("Skill", static_cast<double>(skillCode)) : nullptr;
}

std::string textOf(const data::Record* row, std::string_view column)
{
    return row != nullptr ? row->textOr(column, "") : std::string();
}

double numberOf(const data::Record* row, std::string_view column)
{
    return row != nullptr ? row->numberOr(column, 0) : 0;
}

std::optional<host::Vec2> cropOrigin(const data::Record& row)
{
    auto value = row.json("movexy");
    if (!value || !value->is_array() || value->size() != 2) {
        return std::nullopt;
    }
    const auto& x = (*value)[0];
    const auto& y = (*value)[1];
    if (!x.is_number() || !y.is_number()) {
        return std::nullopt;
    }
    const double ox = x.get<double>();
    const double oy = y.get<double>();
    if (!std::isfinite(ox) || !std::isfinite(oy)) {
        return std::nullopt;
    }
    return host::Vec2{ox, oy};
}

std::string wholeText(double value)
{
    if (!std::isfinite(value)) {
        return "0";
    }
    return std::to_string(static_cast<long long>(std::floor(value)));
}

std::string tenthText(double value)
{
    // Rounding to millionths first absorbs binary error, then the floor cuts to tenths: 2.39 gives
    // 23 and "2.3", while -0.25 gives -3 and "-0.3".
    if (!std::isfinite(value)) {
        return "0";
    }
    // Down to a tenth, in tenths so that 0.3 stays 0.3.
    const long long tenths = static_cast<long long>(std::floor(std::round(value * 1e6) / 1e5));
    const long long whole = tenths / 10;
    const long long part = tenths % 10;
    if (part == 0) {
        return std::to_string(whole);
    }
    // Negatives are written from their absolute value, because -3 / 10 is 0 and would lose the
    // sign.
    if (tenths < 0) {
        const long long t = -tenths;
        return "-" + std::to_string(t / 10) + "." + std::to_string(t % 10);
    }
    return std::to_string(whole) + "." + std::to_string(part);
}

} // namespace cards
