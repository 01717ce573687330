/*
 * Finds the rows of a table by a column's value, and adds or removes held cards by id.
 */
#include "data/table_utils.h"

#include "data/table.h"

namespace data {

std::vector<const Record*> getRepositoryData(const Repository& repository, std::string_view table,
                                             std::string_view column, const Value& value)
{
    std::vector<const Record*> out;
    const Table* rows = repository.table(table);
    if (rows == nullptr) {
        return out;
    }
    // Both sides go through keyOf, so a field "12" equals 12. Rows without the column are passed
    // over, and the pointers given out are into the table's own records.
    const Value wanted = keyOf(value);
    for (const Record& record : rows->records()) {
        if (const auto field = record.find(column); field && keyOf(valueOf(*field)) == wanted) {
            out.push_back(&record);
        }
    }
    return out;
}

void InsertCardInfo(Win01bData& store, const HeldCard& card)
{
    store.playerHoldCardInfo.insert_or_assign(card.id, card);
}

void RemoveCardInfo(Win01bData& store, const HeldCard& card)
{
    store.playerHoldCardInfo.erase(card.id);
}

} // namespace data
