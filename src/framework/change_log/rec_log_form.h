#pragma once
// The hidden holder of the change log's queries, made the first time a definition starts.
#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "platform/widgets/forms/form.h"

namespace kx {

class Connection;

class TRecLog_f : public Form {
    Q_OBJECT
public:
    explicit TRecLog_f(QWidget* parent = nullptr);

    // Puts every query on connection (the framework connection when the log starts an edit).
    void Bind(Connection* connection);
    Connection* Bound() const { return connection_; }

    Query qyTmp1; // snapshot batches and lookups
    Query qyE1; // "before" rows of one table
    Query qyE2; // "after" rows of one table
    Query qyRD; // appends one change document to RCLD
    Dataset qyRF; // display definitions (RCLF) of one log type and table, with cached updates

private:
    Connection* connection_ = nullptr;
};

// The holder; made on first use, released with the application's other top-level windows.
TRecLog_f& RecLog_f();
bool RecLogFormExists();

} // namespace kx
