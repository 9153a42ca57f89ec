#pragma once
// The framework's hidden form: it carries the design-time connection db1, which must never
// be used at run time, and the clean-up that runs on the framework connection before it
// disconnects.
#include <QObject>

namespace kx {

class Connection;

class TPub_f : public QObject {
    Q_OBJECT
public:
    explicit TPub_f(QObject* parent = nullptr);

    // db1 is for design time only: tells the programmer so, then ends the operation silently
    // (EAbort).
    [[noreturn]] void db1BeforeConnect();

    // Takes this session's rows out of WHORUN (development mode with a program id only) and
    // WKVAR (with the rows of sessions that are gone) before connection disconnects. Runs on
    // the first shared query; failures are ignored, the disconnect must go on.
    void xDB_BeforeDisconnecFW(Connection& connection);
};

// The form, or nullptr before CreatePub_f.
TPub_f* Pub_f();

// Start-up: creates the form unless it exists (owned by the application) and lets the error
// report close the framework connection before the program ends.
void CreatePub_f();

// xDB := connection, with the form's clean-up attached as its before-disconnect handler (and
// taken off the connection it was attached to before). nullptr leaves no framework connection.
void SetFrameworkConnection(Connection* connection);

// Closes xDB when there is one: the clean-up runs, then it disconnects. What the error report
// calls when the user ends the program.
void CloseFrameworkConnection();

} // namespace kx
