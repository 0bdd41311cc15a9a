/*
 * Walks a table by moving the table's own cursor: begin() selects the index and positions it, ++
 * steps it and the sentinel test reads its end flags, so moving the table inside the loop shifts
 * the walk.
 */
#include <utility>

#include "platform/store.h"

namespace ludrix::store {

Walk::Walk(Table& table, std::string_view index, Start start, Compare cmp, std::vector<Value> key)
    : table_(&table), index_(index), start_(start), cmp_(cmp), key_(std::move(key)) {}

Walk::Iterator Walk::begin() {
    // On a repeated begin() the new transaction is constructed before the assignment destroys the
    // previous one.
    read_ = std::make_unique<ReadTransaction>(*table_);
    table_->setIndex(index_);
    switch (start_) {
        case Start::First:
            table_->moveFirst();
            break;
        case Start::Seek:
            table_->seek(cmp_, key_);
            break;
        case Start::Last:
            table_->moveLast();
            break;
    }
    // A Seek walk goes forward whatever cmp_ is, and runs to eof() rather than stopping where key_
    // no longer matches.
    return Iterator(table_, start_ == Start::Last);
}

Walk::Iterator& Walk::Iterator::operator++() {
    if (backward_) {
        table_->movePrevious();
    } else {
        table_->moveNext();
    }
    return *this;
}

bool Walk::Iterator::operator==(std::default_sentinel_t) const {
    return backward_ ? table_->bof() || table_->eof() : table_->eof();
}

Walk Table::walk(std::string_view index) {
    return Walk(*this, index, Walk::Start::First);
}

Walk Table::walk(std::string_view index, Compare cmp, std::span<const Value> key) {
    // Copies the key because the seek waits until begin(), when the caller's span may have
    // expired.
    return Walk(*this, index, Walk::Start::Seek, cmp, std::vector<Value>(key.begin(), key.end()));
}

Walk Table::walkBackward(std::string_view index) {
    return Walk(*this, index, Walk::Start::Last);
}

}  // namespace ludrix::store
