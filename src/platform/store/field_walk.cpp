/*
 * Reads a few named fields of the records at or past a key in the current index, with a query of
 * its own instead of the cursor's window. The index, the fields and the number of key values shape
 * the SQL text, and the prepared statement is kept under that text for the next walk of the same
 * shape. Each row lands in the caller's one record buffer before visit is asked whether to go on.
 */
#include <algorithm>
#include <cctype>

#include "platform/store/store_impl.h"

namespace ludrix::store {

namespace {

// The sizes are compared first because std::equal reads b as far as a reaches; tolower needs the
// cast, as a negative char is outside its range.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

}  // namespace

void Table::walkFields(std::span<const Value> from, const std::vector<std::string>& fields,
                       std::span<uint8_t> record, const std::function<bool()>& visit) {
    Impl& m = *impl_;
    const detail::Index* ix = m.current;
    if (ix == &m.rowidOrder) throw StoreError("No index is chosen on " + m.layout.table);
    if (from.size() > ix->columns.size()) {
        throw StoreError("A key of " + m.layout.table + "." + ix->name + " has 1 to " +
                         std::to_string(ix->columns.size()) + " values");
    }
    // readColumn writes at the field's offset in the packed record, so even a single field needs
    // the full length.
    if (record.size() < static_cast<size_t>(m.layout.length)) {
        throw StoreError("A record of " + m.layout.table + " is " +
                         std::to_string(m.layout.length) + " bytes long");
    }
    std::vector<const detail::Column*> wanted;
    std::string select;
    for (const auto& f : fields) {
        auto it = std::find_if(m.columns.begin(), m.columns.end(),
                               [&](const detail::Column& c) { return sameName(c.name, f); });
        if (it == m.columns.end()) throw StoreError("The table " + m.layout.table + " has no field " + f);
        wanted.push_back(&*it);
        select += (select.empty() ? "" : ",") + quoted(it->name);
    }
    std::string keys, params, order;
    for (size_t i = 0; i < ix->columns.size(); ++i) {
        const std::string name = quoted(m.columns[ix->columns[i]].name);
        if (i < from.size()) {
            keys += (i ? "," : "") + name;
            params += (i ? ",?" : "?") + std::to_string(i + 1);
        }
        order += name + ",";
    }
    // With no fields named, rowid keeps the SELECT valid and visit still runs for each record.
    std::string sql = "SELECT " + (select.empty() ? std::string("rowid") : select) + " FROM " +
                      quoted(m.layout.table);
    // Row values compare from the left: for (Num, Name) >= (1, 'b') the record (2, 'a') counts and
    // (1, 'a') does not.
    if (!from.empty()) sql += " WHERE (" + keys + ") >= (" + params + ")";
    sql += " ORDER BY " + order + "rowid";
    auto& slot = m.fieldWalks[sql];
    if (!slot) slot = std::make_unique<detail::Statement>(m.conn->db, sql);
    detail::beforeRead(*m.conn);
    detail::Use u(*slot);
    m.bindSeekKey(*u, from);
    int rc;
    while ((rc = sqlite3_step(*u)) == SQLITE_ROW) {
        for (size_t i = 0; i < wanted.size(); ++i)
            detail::readColumn(*u, static_cast<int>(i), *wanted[i], record.data());
        if (!visit()) return;
    }
    if (rc != SQLITE_DONE) detail::fail(m.conn->db, "Cannot read " + m.layout.table);
}

}  // namespace ludrix::store
