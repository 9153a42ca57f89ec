// kx_file_signing on its own: chunked hashing and what it refuses.
#include "support_server/file_signing.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>

namespace {

// Makes a fresh key with OpenSSL and returns it as unencrypted PEM. With param, type is "EC" and
// param names the curve; without it, type is "RSA" and the key has 2048 bits. The keygen call is
// variadic, so the bit count must be passed as size_t.
std::string KeyPem(const char* type, const char* param = nullptr)
{
    EVP_PKEY* key = param ? EVP_PKEY_Q_keygen(nullptr, nullptr, type, param)
                          : EVP_PKEY_Q_keygen(nullptr, nullptr, type, size_t(2048));
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // Copied while the BIO lives, because data points into the BIO's own buffer and BIO_free
    // releases it.
    std::string pem(data, size_t(n));
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pem;
}

} // namespace

class FileSigningTest : public QObject {
    Q_OBJECT

private slots:
    void digestAcrossChunks();
    void publicKeyMatchesPrivateKey();
    void refusesBadInput_data();
    void refusesBadInput();
};

void FileSigningTest::digestAcrossChunks()
{
    // A little over two read chunks, so the tail and the chunk seams both count.
    QByteArray bytes(2 * 1024 * 1024 + 1234, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("f.bin")).toStdString();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // FileSha512 opens the file.
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());

    unsigned char expected[64];
    unsigned int len = 0;
    // The reference value comes from one call over the whole buffer, so a byte lost or repeated
    // between chunks in FileSha512 makes the two differ.
    EVP_Digest(bytes.constData(), size_t(bytes.size()), expected, &len, EVP_sha512(), nullptr);
    const kx::FileDigest digest = kx::FileSha512(path);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(digest.data()), 64),
             QByteArray(reinterpret_cast<const char*>(expected), 64));

    // Signing the file equals signing its digest (Ed25519 is deterministic).
    const std::string pem = kx::GeneratePrivateKeyPem();
    QVERIFY(kx::SignFile(path, pem) == kx::SignDigest(digest, pem));
}

void FileSigningTest::publicKeyMatchesPrivateKey()
{
    const std::string pem = kx::GeneratePrivateKeyPem();
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    unsigned char raw[32];
    // Goes in as the buffer size and comes back as the key length; a raw Ed25519 public key is 32
    // bytes.
    size_t len = sizeof raw;
    QVERIFY(EVP_PKEY_get_raw_public_key(key, raw, &len) == 1);
    EVP_PKEY_free(key);
    BIO_free(bio);
    QCOMPARE(QByteArray::fromStdString(kx::PublicKeyBase64(pem)),
             QByteArray(reinterpret_cast<const char*>(raw), 32).toBase64());
    // Two calls must give different keys, which a fixed or badly seeded key would not.
    QVERIFY(kx::GeneratePrivateKeyPem() != pem);
}

void FileSigningTest::refusesBadInput_data()
{
    QTest::addColumn<QByteArray>("pem");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("message");
    // The RSA and EC rows are well-formed PEM, so they get past parsing and are refused for their
    // type; "hello" already fails at parsing. The message column tells these refusals apart.
    QTest::newRow("RSA key") << QByteArray::fromStdString(KeyPem("RSA")) << true
                             << QByteArray("not an Ed25519 key");
    QTest::newRow("EC key") << QByteArray::fromStdString(KeyPem("EC", "P-256")) << true
                            << QByteArray("not an Ed25519 key");
    QTest::newRow("not PEM") << QByteArray("hello") << true << QByteArray("not a PEM private key");
    // The key is good here, so the missing file is what causes the error.
    QTest::newRow("missing file") << QByteArray::fromStdString(kx::GeneratePrivateKeyPem()) << false
                                  << QByteArray("cannot open");
}

void FileSigningTest::refusesBadInput()
{
    QFETCH(QByteArray, pem);
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("f.bin")).toStdString();
    if (fileExists)
        std::ofstream(path) << "content";
    try {
        kx::SignFile(path, pem.toStdString());
        // Reached when SignFile accepted the input, which is a failure in all four rows.
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QByteArray(e.what()).contains(message), e.what());
    }
}

QTEST_GUILESS_MAIN(FileSigningTest)
#include "tst_file_signing.moc"
