#pragma once
// A real SMTP server on 127.0.0.1 for one test (smtp_sink.py on a free port), ended by its own
// process id; the messages it received come back parsed (read_mails.py).
#include "fax_mail_driver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

namespace kx::test {

// The SMTP server of one test, ended by its own process id.
class SmtpSink {
public:
    explicit SmtpSink(const QStringList& options = {})
    {
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        process_.setArguments(QStringList{FaxMailScript("smtp_sink.py"), QStringLiteral("--dir"), dir_.path()}
                              + options);
        process_.start();
        if (process_.waitForStarted(10000)) {
            while (!process_.canReadLine() && process_.waitForReadyRead(15000)) {
            }
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("PORT "))
                port_ = line.mid(5).toInt();
        }
    }
    ~SmtpSink()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    int port() const { return port_; }
    QJsonArray Mails()
    {
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {FaxMailScript("read_mails.py"), dir_.path(), out_.path()});
        reader.waitForFinished(30000);
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    }

private:
    QTemporaryDir dir_;
    QTemporaryDir out_;
    QProcess process_;
    int port_ = 0;
};

} // namespace kx::test
