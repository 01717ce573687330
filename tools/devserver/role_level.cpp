/*
 * Turns an exp gain into levels by spending it row by row: with fills of 100, 150 and 200 from
 * level 3, 80 exp plus 250 becomes 330, then 230, then 80 at level 5.
 */
#include "devserver/role_level.h"

#include <algorithm>

namespace devserver {

RoleLevel gainRoleExp(const data::Repository& tables, RoleLevel now, long long gained)
{
    // Levels below 1 count as 1, and negative exp or gains as 0, so a call never lowers a valid
    // role.
    RoleLevel out{std::max(1LL, now.level), std::max(0LL, now.exp) + std::max(0LL, gained)};
    for (const data::Record* row = tables.find("Player", static_cast<double>(out.level)); row != nullptr;
         row = tables.find("Player", static_cast<double>(out.level))) {
        const auto fill = static_cast<long long>(row->numberOr("levelMaxExp", 0));
        if (fill <= 0) {
            out.exp = 0; // the top level: no bar to fill
            return out;
        }
        if (out.exp < fill) {
            return out;
        }
        // Checked before the fill is spent, so the walk never enters a level without a row.
        if (tables.find("Player", static_cast<double>(out.level + 1)) == nullptr) {
            out.exp = fill; // the table's last row: a full bar
            return out;
        }
        out.exp -= fill;
        ++out.level;
    }
    return out;
}

} // namespace devserver
