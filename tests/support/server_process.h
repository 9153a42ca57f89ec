#pragma once
// Starts the real kx_support_server on a free port of 127.0.0.1 for a test, and stops it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <httplib.h>

#include <memory>
#include <string>

namespace kx::test {

inline const std::string kDefaultKey = "MOA-KVTB-3817#-R52Q9046!!";

class ServerProcess {
public:
    // Starts the server and waits for its "listening on" line; port() is 0 when that failed.
    // Without env the server gets the test's environment minus KXREMOTE_WEBAPI_KEY.
    bool Start(const QStringList& args, QProcessEnvironment env = DefaultEnvironment())
    {
        EndRunning(); // a restart replaces the server this helper started
        process_ = std::make_unique<QProcess>();
        process_->setProcessEnvironment(env);
        process_->setProgram(QStringLiteral(KX_SUPPORT_SERVER));
        process_->setArguments(args);
        process_->start();
        if (!process_->waitForStarted(10000))
            return false;
        QByteArray out;
        while (!out.contains('\n')) {
            if (!process_->waitForReadyRead(10000))
                return false;
            out += process_->readAllStandardOutput();
        }
        const auto m = QRegularExpression(QStringLiteral("^listening on http://127\\.0\\.0\\.1:(\\d+)\n"))
                           .match(QString::fromUtf8(out));
        if (!m.hasMatch())
            return false;
        port_ = m.captured(1).toInt();
        return port_ > 0;
    }

    // SIGTERM; true when the server ended by itself with exit code 0.
    bool Stop()
    {
        if (!process_ || process_->state() == QProcess::NotRunning)
            return false;
        process_->terminate();
        const bool ended = process_->waitForFinished(10000);
        if (!ended)
            process_->kill();
        return ended && process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
    }

    ~ServerProcess() { EndRunning(); }

    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    httplib::Client Client() const
    {
        httplib::Client cli("127.0.0.1", port_);
        cli.set_read_timeout(30);
        return cli;
    }

    static QProcessEnvironment DefaultEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KXREMOTE_WEBAPI_KEY"));
        return env;
    }

private:
    void EndRunning()
    {
        if (process_ && process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }

    std::unique_ptr<QProcess> process_;
    int port_ = 0;
};

} // namespace kx::test
