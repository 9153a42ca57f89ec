/*
 * Checks VerifyFileSignature against one published vector and against signatures made on the spot
 * with OpenSSL. For the table-driven rows a new key pair signs the SHA-512 digest of generated
 * content, then one thing is spoiled: the file, the signature, the key or the path. The file is
 * written only after that, so the signature still belongs to the unspoiled content. The verifier
 * takes the signature as raw bytes and the public key as base64, and must give a matching reason
 * for a refusal.
 */
#include "platform/net/file_signature.h"

#include "local_http_server.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <openssl/evp.h>

#include <memory>

namespace {

// Lets unique_ptr release keys through OpenSSL's own function; plain delete would not fit an
// EVP_PKEY.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// The publisher's side, done here with OpenSSL directly: Ed25519 over SHA-512 of the content.
QByteArray Sign(EVP_PKEY* key, const QByteArray& message)
{
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 hashes internally, so OpenSSL requires the digest argument to be null here; naming
    // SHA-512 would make the call fail.
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1)
        return {};
    QByteArray signature(64, '\0');
    // Goes in as the room in the buffer and comes back as the bytes written, which is why the
    // array is resized from it afterwards.
    size_t length = signature.size();
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.constData()), message.size())
        != 1)
        return {};
    signature.resize(qsizetype(length));
    return signature;
}

QByteArray PublicKeyBase64(EVP_PKEY* key)
{
    // A raw Ed25519 public key is 32 bytes, without the wrapping of a PEM or DER file.
    QByteArray raw(32, '\0');
    size_t length = raw.size();
    EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()), &length);
    return raw.left(qsizetype(length)).toBase64();
}

// Returns an empty path when opening or writing fails, so that the caller can assert on it; the
// file is closed before the path is used.
QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

class FileSignatureTest : public QObject {
    Q_OBJECT

private slots:
    void matchesThePublishedTestVector();
    void checksSignedFiles_data();
    void checksSignedFiles();
};

void FileSignatureTest::matchesThePublishedTestVector()
{
    // RFC 8032's "SHA(abc)" case signs exactly the SHA-512 digest of "abc": our scheme for a file
    // holding "abc", checked against numbers that do not come from our own code.
    QTemporaryDir folder;
    const QString path = WriteFile(folder, QStringLiteral("abc.txt"), "abc");
    // The vector is given in hex, but the verifier wants the key as base64 and the signature as
    // raw bytes, so only the key is encoded again.
    const QByteArray publicKey =
        QByteArray::fromHex("ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf").toBase64();
    const QByteArray signature = QByteArray::fromHex(
        "dc2a4459e7369633a52b1bf277839a00201009a3efbf3ecb69bea2186c26b589"
        "09351fc9ac90b3ecfdfbc7c66431e0303dca179c138ac17ad9bef1177331a704");
    const kx::VerifyResult result = kx::VerifyFileSignature(path, signature, publicKey);
    QVERIFY2(result.ok, qPrintable(result.reason));
}

void FileSignatureTest::checksSignedFiles_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QString>("reason"); // empty: accepted

    QTest::newRow("good, small") << QString() << qsizetype(1000) << QString();
    // 5242883 bytes, three more than a multiple of 1 MiB, so a digest that dropped a short last
    // piece would not match.
    QTest::newRow("good, several read pieces") << QString() << qsizetype(5 * 1024 * 1024 + 3) << QString();
    // No content still has a 64-byte SHA-512 digest, so an empty file can be signed and must be
    // accepted.
    QTest::newRow("good, empty file") << QString() << qsizetype(0) << QString();
    const QString mismatch = QStringLiteral("does not match");
    QTest::newRow("file tampered") << QStringLiteral("tamper") << qsizetype(300000) << mismatch;
    QTest::newRow("file cut short") << QStringLiteral("truncate") << qsizetype(300000) << mismatch;
    QTest::newRow("other key") << QStringLiteral("other key") << qsizetype(1000) << mismatch;
    // This signature is valid for the content itself; accepting it would mean the verifier does
    // not use the digest scheme.
    QTest::newRow("signed raw content, not digest") << QStringLiteral("raw") << qsizetype(1000) << mismatch;
    QTest::newRow("signature flipped bit") << QStringLiteral("flip signature") << qsizetype(1000) << mismatch;
    // Wrong lengths must be named as such, with both numbers, rather than reported as a mismatch.
    QTest::newRow("signature too short")
        << QStringLiteral("short signature") << qsizetype(1000) << QStringLiteral("63 bytes instead of 64");
    QTest::newRow("no signature") << QStringLiteral("no signature") << qsizetype(1000)
                                  << QStringLiteral("0 bytes instead of 64");
    QTest::newRow("key not base64") << QStringLiteral("key not base64") << qsizetype(1000)
                                    << QStringLiteral("not valid base64");
    QTest::newRow("key 31 bytes") << QStringLiteral("short key") << qsizetype(1000)
                                  << QStringLiteral("31 bytes instead of 32");
    QTest::newRow("file missing") << QStringLiteral("missing file") << qsizetype(1000)
                                  << QStringLiteral("cannot read");
}

void FileSignatureTest::checksSignedFiles()
{
    QFETCH(QString, change);
    QFETCH(qsizetype, size);
    QFETCH(QString, reason);

    KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    KeyPtr otherKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    QVERIFY(key && otherKey);

    QByteArray content = kx::test::PatternBytes(size);
    // Taken before the changes below, so a tampered or shortened file no longer fits its
    // signature.
    const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Sha512);
    QByteArray signature = Sign(key.get(), change == u"raw" ? content : digest);
    // Sign returns an empty array on failure; without this stop, a refusal row could fail for the
    // wrong cause.
    QCOMPARE(signature.size(), 64);
    // For "other key" the key is well formed but belongs to the second pair, so only the signature
    // check can refuse it.
    QByteArray publicKey = PublicKeyBase64(change == u"other key" ? otherKey.get() : key.get());

    // One flipped bit at byte 150000 of 300000 keeps the size the same, so the content itself has
    // to be covered.
    if (change == u"tamper")
        content[content.size() / 2] = char(content[content.size() / 2] ^ 0x01);
    if (change == u"truncate")
        content.chop(1);
    // The length stays 64, so the length check passes and the cryptographic check has to catch it.
    if (change == u"flip signature")
        signature[10] = char(signature[10] ^ 0x80);
    if (change == u"short signature")
        signature.chop(1);
    if (change == u"no signature")
        signature.clear();
    if (change == u"key not base64")
        publicKey = "not*base64!";
    // Cut after decoding and encoded again: the text stays valid base64 and only the decoded
    // length, 31, is wrong.
    if (change == u"short key")
        publicKey = QByteArray::fromBase64(publicKey).left(31).toBase64();

    QTemporaryDir folder;
    QString path = WriteFile(folder, QStringLiteral("tool.exe"), content);
    QVERIFY(!path.isEmpty());
    // The folder exists and the signed file is in it; just this name was not written.
    if (change == u"missing file")
        path = folder.filePath(QStringLiteral("gone.exe"));

    const kx::VerifyResult result = kx::VerifyFileSignature(path, signature, publicKey);
    if (reason.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.reason));
        // An accepted result must carry no reason, and a refused one has to contain the row's
        // text.
        QVERIFY(result.reason.isEmpty());
    } else {
        QVERIFY(!result.ok);
        QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
    }
}

// No GUI is needed: files, OpenSSL and a core application cover it.
QTEST_GUILESS_MAIN(FileSignatureTest)
#include "tst_file_signature.moc"
