// Hostile texts through the framework's SQL building: QuotedN and LikeCond literals and
// KeyUpsert parameters, on a real SQLite file. Every row must come back exactly as written,
// and nothing else in the database may change.
#include "framework/core/key_upsert.h"
#include "framework/core/sql_text.h"

#include "framework_db_fixture.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

QStringList HostileTexts()
{
    QStringList texts{
        u"O'Neil"_s,
        u"'; DROP TABLE MSG; --"_s,
        u"x' OR '1'='1"_s,
        u"N''"_s,
        u"]]"_s,
        u"[MSG]"_s,
        u"a%b"_s,
        u"%"_s,
        u"_"_s,
        u":NO_DS"_s,
        u"-- comment"_s,
        u"/* open"_s,
        u"end */"_s,
        u"\\'"_s,
        u"'''"_s,
        u"中'文"_s,
        u"𠀋'𠀋"_s,
        u" trailing "_s,
        u"?"_s,
        u"@@spid"_s,
        u"'\r\nelse insert into MSG (NUM_MS) values (N'X')"_s,
        u"'); delete from VEW5; --"_s,
        u"\" or \"\"=\""_s,
        u"N'N'N'"_s,
        u"#A#temp"_s,
        u"\u3000全形空白\u3000"_s,
    };
    const QStringList pieces{
        u"'"_s,        u"''"_s,         u"N'"_s,
        u"\""_s,       u"--"_s,         u";"_s,
        u"/*"_s,       u"*/"_s,         u"["_s,
        u"]"_s,        u"%"_s,          u"_"_s,
        u"\\"_s,       u":NO_DS"_s,     u":x"_s,
        u"?"_s,        u"@@spid"_s,     u"#"_s,
        u"char(39)"_s, u" or 1=1"_s,    u" drop table MSG"_s,
        u"');"_s,      u"\r\n"_s,       u"\t"_s,
        u" "_s,        u"中文"_s,       u"𠀋"_s,
        u"é"_s,        u"\u3000"_s,     u"\u200b"_s,
        u"\u00a0"_s,   u"\x01"_s,       u"$1"_s,
        u"%s"_s,       u"if exists("_s, u"else insert"_s,
        u"dbo."_s,     u"x"_s,
    };
    QRandomGenerator random(20240301); // fixed: a failure can be repeated
    for (int i = 0; i < 200; ++i) {
        QString text;
        const int count = 1 + random.bounded(8);
        for (int k = 0; k < count; ++k)
            text += pieces[random.bounded(static_cast<int>(pieces.size()))];
        texts << text;
    }
    QSet<QString> seen;
    QStringList unique;
    for (const QString& text : texts) {
        if (!seen.contains(text)) {
            seen.insert(text);
            unique << text;
        }
    }
    return unique;
}

QStringList Column(Connection& db, const QString& sql)
{
    Query query(&db);
    query.SetSQL(sql);
    query.Open();
    QStringList values;
    for (query.First(); !query.Eof(); query.Next())
        values << query.Fields(0).AsString();
    return values;
}

// Every schema object, and the row count of every table but the one written to.
QStringList DatabaseShape(Connection& db, const QString& writtenTable)
{
    QStringList shape;
    Query objects(&db);
    objects.SetSQL(u"select type, name, sql from sqlite_master order by type, name"_s);
    objects.Open();
    QStringList tables;
    for (objects.First(); !objects.Eof(); objects.Next()) {
        const QString name = objects.Fields(1).AsString();
        shape << objects.Fields(0).AsString() + u' ' + name + u' ' + objects.Fields(2).AsString();
        if (objects.Fields(0).AsString() == u"table" && name != writtenTable && name != u"kx_sysprocesses")
            tables << name;
    }
    for (const QString& table : tables)
        shape << table + u'=' + Column(db, u"select count(*) from "_s + table).value(0);
    return shape;
}

} // namespace

class TestSqlFuzz : public QObject {
    Q_OBJECT
private slots:
    void hostileTextsTravelUnchanged();
};

void TestSqlFuzz::hostileTextsTravelUnchanged()
{
    test::DemoDb demo;
    Connection& db = demo.db();
    const QStringList texts = HostileTexts();
    QVERIFY(texts.size() > 150);
    const QStringList shapeBefore = DatabaseShape(db, u"DEFSIGN"_s);
    const int rowsBefore = Column(db, u"select count(*) from DEFSIGN"_s).value(0).toInt();

    for (int i = 0; i < texts.size(); ++i) {
        const QString& key = texts[i];
        // insert, then update the same row with another hostile text
        QVERIFY2(KeyUpsert(u"DEFSIGN"_s, u"NO_DS"_s, u"SIGNIN_DS"_s, false, true, {key, key}),
                 qPrintable(key));
        const QString value = texts[(i + 1) % texts.size()] + u"|值"_s;
        QVERIFY2(KeyUpsert(u"DEFSIGN"_s, u"NO_DS"_s, u"SIGNIN_DS"_s, false, true, {key, value}),
                 qPrintable(key));

        QCOMPARE(Column(db, u"select SIGNIN_DS from DEFSIGN where NO_DS="_s + QuotedN(key)),
                 QStringList{value});
        QCOMPARE(Column(db, u"select NO_DS from DEFSIGN where NO_DS="_s + QuotedN(key)), QStringList{key});

        // no "%" in the value: an exact comparison; with one, the value is its own pattern
        const QStringList exact = Column(
            db, u"select NO_DS from DEFSIGN where "_s + LikeCond(u"NO_DS"_s, key, QString()));
        if (key.contains(u'%'))
            QVERIFY2(exact.contains(key), qPrintable(key));
        else
            QCOMPARE(exact, QStringList{key});
        // As on the server: a '[' opens a character class in a LIKE pattern ("[MSG]" matches one
        // of M, S, G, not itself), and a key of blanks only equals '' so NO_DS>'' leaves it out.
        if (key.contains(u'[') || key.trimmed().isEmpty())
            continue;
        for (const QString& mode : {u"R"_s, u"L"_s, u"A"_s}) {
            const QStringList like = Column(db,
                                            u"select NO_DS from DEFSIGN where NO_DS>'' "_s
                                                + LikeCond(u"NO_DS"_s, key, mode, u"and"_s));
            QVERIFY2(like.contains(key), qPrintable(mode + u": "_s + key));
        }
    }

    QCOMPARE(Column(db, u"select count(*) from DEFSIGN"_s).value(0).toInt(), rowsBefore + texts.size());
    QCOMPARE(DatabaseShape(db, u"DEFSIGN"_s), shapeBefore);
    // and the rows as a whole, read on another connection: nothing lost, nothing changed
    for (int i = 0; i < texts.size(); i += 17)
        QCOMPARE(demo.Column(u"select SIGNIN_DS from DEFSIGN where NO_DS="_s + QuotedN(texts[i])),
                 QStringList{texts[(i + 1) % texts.size()] + u"|值"_s});
}

QTEST_MAIN(TestSqlFuzz)
#include "tst_sql_fuzz.moc"
