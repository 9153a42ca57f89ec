// What goes over a module window's socket and where the socket lies: every request and reply
// read back as written, also in pieces and back to back; damaged input refused; a folder only
// this user may enter.
#include "platform/os/module_socket.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace kx::os;

// Each slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name
// once for each row of it. The socket folder case has no table, because its steps change the same
// folder one after another.
class TestModuleSocket : public QObject {
    Q_OBJECT
private slots:
    // Only the text row carries a body. It mixes a semicolon, a line break and a character beyond
    // U+FFFF, which takes four bytes in UTF-8, so a decoder that counts characters instead of
    // bytes gets the length wrong.
    void requestsReadBack_data()
    {
        QTest::addColumn<char>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("query") << 'Q' << QString();
        QTest::newRow("show") << 'S' << QString();
        QTest::newRow("text") << 'T' << QStringLiteral(u"A19;C002 第二 客戶\n𠀋;x");
    }
    void requestsReadBack()
    {
        QFETCH(char, kind);
        QFETCH(QString, text);
        const ModuleRequest sent{static_cast<ModuleRequestKind>(kind), text.toStdWString()};
        const std::string one = EncodeModuleRequest(sent);
        // A second request directly behind the first shows whether the decoder stops at the end of
        // one message.
        const std::string two = one + EncodeModuleRequest({ModuleRequestKind::Show, {}});
        ModuleRequest got;
        std::size_t used = 0;
        // Every proper prefix is tried, the empty one included. Each must read as Incomplete and
        // not Damaged, so a reader can keep its bytes and try again when more arrive.
        for (std::size_t n = 0; n < one.size(); ++n)
            QCOMPARE(DecodeModuleRequest(std::string_view(one).substr(0, n), got, used),
                     DecodeStatus::Incomplete);
        QCOMPARE(DecodeModuleRequest(two, got, used), DecodeStatus::Complete);
        QCOMPARE(used, one.size());
        QCOMPARE(static_cast<char>(got.kind), kind);
        QCOMPARE(QString::fromStdWString(got.text), text);
        // The slice is worked out before the call begins, so it still starts at the first
        // request's length although the same variable also receives the new one.
        QCOMPARE(DecodeModuleRequest(std::string_view(two).substr(used), got, used), DecodeStatus::Complete);
        QCOMPARE(got.kind, ModuleRequestKind::Show);
    }

    void replyReadsBack()
    {
        const std::wstring caption = L"A19 客戶資料維護 (科沃司二廠)(002#2)";
        const std::string bytes = EncodeModuleReply({4242, caption});
        ModuleReply got;
        std::size_t used = 0;
        QCOMPARE(DecodeModuleReply(bytes, got, used), DecodeStatus::Complete);
        QCOMPARE(got.processId, 4242);
        QVERIFY(got.caption == caption);
    }

    // The rows show the frame: a kind byte, four length bytes with the highest first, then the
    // body. The sizes are given explicitly because a plain C string would end at the first zero
    // byte.
    void damagedInputIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reply");
        QTest::newRow("unknown kind") << QByteArray("X\0\0\0\0", 5) << false;
        // The length says 2147483647 and no body follows. The answer must be Damaged, since
        // Incomplete would leave the reader waiting for it.
        QTest::newRow("too long") << QByteArray("T\x7f\xff\xff\xff", 5) << false;
        QTest::newRow("broken utf-8") << QByteArray("T\0\0\0\2\xe5\x41", 7) << false;
        // C0 BB would decode to 0x3B, a semicolon spelled in two bytes instead of one.
        QTest::newRow("overlong utf-8") << QByteArray("T\0\0\0\2\xc0\xbb", 7) << false;
        QTest::newRow("surrogate") << QByteArray("T\0\0\0\3\xed\xa0\x80", 8) << false;
        QTest::newRow("reply without pid") << QByteArray("R\0\0\0\2\nA", 7) << true;
        // The literal is split because \3 followed directly by the digit 1 would be read as the
        // single octal escape \31.
        QTest::newRow("reply pid not a number") << QByteArray("R\0\0\0\3"
                                                              "1x\n",
                                                              8)
                                                << true;
        // The body has the shape of a reply, a number and a line break, so only the kind byte is
        // wrong.
        QTest::newRow("request as reply") << QByteArray("Q\0\0\0\2"
                                                        "1\n",
                                                        7)
                                          << true;
    }
    void damagedInputIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reply);
        const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        std::size_t used = 0;
        ModuleRequest request;
        ModuleReply answer;
        QCOMPARE(reply ? DecodeModuleReply(view, answer, used) : DecodeModuleRequest(view, request, used),
                 DecodeStatus::Damaged);
    }

    void socketFolderIsPrivate()
    {
        QTemporaryDir runtime;
        QVERIFY(
            QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        // This call also has to make the folder: setting its permissions further down fails if it
        // does not exist.
        const QString a = QString::fromStdString(ModuleSocketPath(L"A19 客戶資料維護(001)"));
        QCOMPARE(QFileInfo(a).absolutePath(), runtime.path() + QStringLiteral("/kx-modules"));
        // The mask covers Qt's group bits (0x70) and other bits (0x07), so nobody but the owner
        // may have a right here.
        QCOMPARE(QFileInfo(QFileInfo(a).absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());
        // The same caption must give the same path, as this is how two programs meet; one added
        // blank must give another.
        QCOMPARE(QString::fromStdString(ModuleSocketPath(L"A19 客戶資料維護(001)")), a);
        QVERIFY(QString::fromStdString(ModuleSocketPath(L"A19 客戶資料維護 (001)")) != a);
        // The caption is 6000 bytes in UTF-8, far more than a file name can hold, so it cannot
        // appear in the path as it is.
        QVERIFY(QString::fromStdString(ModuleSocketPath(std::wstring(2000, L'長')))
                    .endsWith(QStringLiteral(".sock")));

        // A kx-modules folder others may enter is not used.
        QVERIFY(QFile::setPermissions(runtime.path() + QStringLiteral("/kx-modules"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
        // An open kx-modules folder ends in an exception, not in a quiet move to another place.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ModuleSocketPath(L"x"));

        // A runtime folder open to others is passed by for the one below /tmp.
        QVERIFY(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
        const QString fallback = QString::fromStdString(ModuleSocketPath(L"x"));
        QCOMPARE(QFileInfo(fallback).absolutePath(), QStringLiteral("/tmp/kx-modules-%1").arg(getuid()));
        qunsetenv("XDG_RUNTIME_DIR");
    }
};

QTEST_MAIN(TestModuleSocket)
#include "tst_module_socket.moc"
