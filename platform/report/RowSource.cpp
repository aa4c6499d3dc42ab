/*
 * Adapts a database Query to the RowSource interface that the report engine walks. queryRows wraps
 * the query without taking it over, and a null query gives a null source. A closed query counts as
 * empty. position() and restore() let the engine put the query back after layout, using a bookmark
 * for a row, kAtEnd for a query past its last row, and kNoRow when there is nothing to restore.
 */
#include "platform/report/RowSource.h"
#include "platform/db/Query.h"

namespace platform::report {

RowSource::~RowSource() = default;

namespace {

// Position of a query that stood past its last row.
constexpr int kAtEnd = -2;
constexpr int kNoRow = -1;

class QueryRows : public RowSource {
public:
    explicit QueryRows(platform::db::Query* query) : q_(query) {}
    bool isEmpty() const override { return !q_->isOpen() || q_->isEmpty(); }
    void first() override { q_->first(); }
    void next() override { q_->next(); }
    void last() override { q_->last(); }
    bool eof() const override { return isEmpty() || q_->eof(); }
    // A recNo() above 0 is taken as standing on a row.
    bool hasRow() const override { return !isEmpty() && q_->recNo() > 0; }
    int position() const override {
        if (isEmpty())
            return kNoRow;
        return q_->eof() ? kAtEnd : q_->bookmark();
    }
    void restore(int position) override {
        if (isEmpty() || position == kNoRow)
            return;
        // Past the end is reached again by going to the last row and one step further.
        if (position == kAtEnd) {
            q_->last();
            q_->next();
        } else {
            q_->gotoBookmark(position);
        }
    }
    QVariant value(const QString& field) const override { return q_->fieldByName(field).value(); }
    QString text(const QString& field) const override { return q_->fieldByName(field).asString(); }

private:
    platform::db::Query* q_;
};

} // namespace

std::unique_ptr<RowSource> queryRows(platform::db::Query* query) {
    if (!query)
        return nullptr;
    return std::make_unique<QueryRows>(query);
}

} // namespace platform::report
