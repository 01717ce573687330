#pragma once
// Small list and table functions of the shared utilities.

#include <map>
#include <string_view>
#include <vector>

#include "data/repository.h"
#include "data/win01b_data.h"

namespace data {

// The entries of a list whose `num` is above 0, each under its own `id`; a later entry with the
// same id replaces an earlier one.
template <class Entry>
std::map<long long, Entry> copyTable(const std::vector<Entry>& list)
{
    std::map<long long, Entry> out;
    for (const auto& entry : list) {
        if (entry.num > 0) {
            out.insert_or_assign(entry.id, entry);
        }
    }
    return out;
}

// The rows of a data table whose column equals the value (a numeric text equals its number), in
// the table's order; empty for an absent table.
std::vector<const Record*> getRepositoryData(const Repository& repository, std::string_view table,
                                             std::string_view column, const Value& value);

// Stores the card under its id in the held cards, replacing one with that id.
void InsertCardInfo(Win01bData& store, const HeldCard& card);
// Removes the held card with the card's id.
void RemoveCardInfo(Win01bData& store, const HeldCard& card);

} // namespace data
