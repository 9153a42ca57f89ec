// https against a TLS server on 127.0.0.1 with a certificate made for the test: refused with
// the reason while untrusted, fetched once its authority is trusted.
#include "platform/net/http_client.h"

#include <QBuffer>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

// initTestCase makes one certificate and starts one server, which the two fetching tests share.
// Each of them builds its own HttpClient, and only the client given the certificate as an
// authority may succeed.
class HttpsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QSslServer server_;

    QString Cert() const { return dir_.filePath(QStringLiteral("cert.pem")); }

    // An HttpError from Get passes through to the caller. The server lives in this same thread, so
    // it can answer only while Get lets the thread's events be handled.
    QByteArray Fetch(HttpClient& client)
    {
        QByteArray body;
        QBuffer sink(&body);
        sink.open(QIODevice::WriteOnly);
        client.Get(QUrl(QStringLiteral("https://127.0.0.1:%1/hello").arg(server_.serverPort())), sink);
        return body;
    }

private slots:
    void initTestCase()
    {
        // A skip here skips the tests of the whole class.
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        // -x509 signs the certificate with its own key, so the same file can later serve as the
        // authority. -nodes leaves the key without a passphrase, so QSslKey can read it below. The
        // address stands in subjectAltName because an IP host is matched against that entry.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                       dir_.filePath("key.pem"), "-out", Cert()});
        // This is also false when openssl cannot be started, so the exit code is read only from a
        // process that has ended.
        QVERIFY(openssl.waitForFinished(60000));
        QVERIFY2(openssl.exitCode() == 0, openssl.readAll().constData());
        QFile certFile(Cert()), keyFile(dir_.filePath("key.pem"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        server_.setSslConfiguration(tls);
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection())) {
                connect(socket, &QSslSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    // Content-Length must stay equal to the length of the body, here the five
                    // bytes of "hello".
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
                    // The socket closes only after the queued reply has been written out.
                    socket->disconnectFromHost();
                });
                connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // With no port given the system picks a free one, which Fetch reads back through
        // serverPort().
        QVERIFY(server_.listen(QHostAddress::LocalHost));
    }

    void untrustedCertificateIsRefusedWithItsReason()
    {
        HttpClient client;
        client.SetTimeout(std::chrono::seconds(10));
        try {
            Fetch(client);
            QFAIL("an untrusted certificate was accepted");
        } catch (const HttpError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral(u"伺服器憑證不被信任")), e.what());
            // The reason is the TLS library's own text, which differs between versions in the
            // hyphen.
            QVERIFY2(e.Message().contains(QStringLiteral("self signed"), Qt::CaseInsensitive)
                         || e.Message().contains(QStringLiteral("self-signed"), Qt::CaseInsensitive),
                     e.what());
            QVERIFY(!e.Transient()); // trying again cannot help
        }
    }

    void trustedAuthorityFetches()
    {
        HttpClient client;
        client.SetTimeout(std::chrono::seconds(10));
        client.AddCaCertificates(LoadCaFile(Cert()));
        QCOMPARE(Fetch(client), QByteArray("hello"));
    }

    // key.pem was written by initTestCase, so the second call finds a file and must fail on its
    // content, while the first fails on a missing path.
    void unreadableCaFileIsReported()
    {
        QVERIFY_THROWS_EXCEPTION(HttpError, LoadCaFile(dir_.filePath("none.pem")));
        QVERIFY_THROWS_EXCEPTION(HttpError, LoadCaFile(dir_.filePath("key.pem"))); // no certificate in it
    }
};

QTEST_GUILESS_MAIN(HttpsTest)
#include "tst_https.moc"
