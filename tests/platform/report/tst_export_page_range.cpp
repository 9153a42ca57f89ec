/*
 * Runs page range texts through ParsePageRange, once for texts it must accept and once for texts
 * it must refuse. The tables use page numbers as a user types them, while the parser returns
 * indexes from zero, so the accepting test adds one before comparing. Refused texts are also given
 * to PagesToExport, which has to throw where the parser returns nothing.
 */
#include "platform/report/export/export_error.h"
#include "platform/report/export/page_range.h"

#include <QTest>

using namespace kx::report;

class PageRangeTest : public QObject {
    Q_OBJECT
private slots:
    void parses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QList<int>>("pages"); // 1-based for readability

        QTest::newRow("empty is all") << "" << 3 << QList<int>{1, 2, 3};
        QTest::newRow("blank is all") << "  " << 2 << QList<int>{1, 2};
        QTest::newRow("list and range") << "1,3,5-12" << 20 << QList<int>{1, 3, 5, 6, 7, 8, 9, 10, 11, 12};
        QTest::newRow("spaces") << " 2 , 4 - 5 " << 9 << QList<int>{2, 4, 5};
        // Pages come in the order typed and a repeat is dropped: 3, 1, then from 2-3 only the 2,
        // as 3 is already in the list.
        QTest::newRow("order kept, each page once") << "3,1,3,2-3" << 5 << QList<int>{3, 1, 2};
        QTest::newRow("open end") << "4-" << 6 << QList<int>{4, 5, 6};
        QTest::newRow("open start") << "-2" << 6 << QList<int>{1, 2};
        // Zero in a range means an open side, so "2-0" of four pages runs to page 4. A zero
        // standing alone is refused below.
        QTest::newRow("dispatcher zero end") << "2-0" << 4 << QList<int>{2, 3, 4};
        QTest::newRow("dispatcher zero start") << "0-2" << 4 << QList<int>{1, 2};
        QTest::newRow("reversed") << "5-3" << 9 << QList<int>{3, 4, 5};
        // A range that starts inside the report is cut at its last page, whereas "7-9" of five
        // pages, wholly outside, is an error.
        QTest::newRow("clipped at the end") << "2-99" << 3 << QList<int>{2, 3};
        QTest::newRow("empty pieces") << "1,,2," << 3 << QList<int>{1, 2};
    }
    void parses()
    {
        QFETCH(QString, text);
        QFETCH(int, pageCount);
        QFETCH(QList<int>, pages);
        QString error;
        const auto parsed = ParsePageRange(text, pageCount, &error);
        // On failure the parser's own message is printed, which tells more than a missing value.
        QVERIFY2(parsed.has_value(), qPrintable(error));
        QList<int> oneBased;
        for (int page : *parsed)
            oneBased << page + 1;
        QCOMPARE(oneBased, pages);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pageCount");
        QTest::newRow("letters") << "1,a" << 5;
        QTest::newRow("page zero") << "0" << 5;
        QTest::newRow("lone dash") << "-" << 5;
        QTest::newRow("two dashes") << "1-2-3" << 5;
        QTest::newRow("past the end") << "7-9" << 5;
        // Empty text means all pages, but with no pages there is nothing to export, so it is
        // refused.
        QTest::newRow("no pages") << "" << 0;
        // This number does not fit in 64 bits, so it must fail as a number and not wrap round to
        // some valid page.
        QTest::newRow("huge number") << "99999999999999999999" << 5;
    }
    void refuses()
    {
        QFETCH(QString, text);
        QFETCH(int, pageCount);
        QString error;
        QVERIFY(!ParsePageRange(text, pageCount, &error).has_value());
        // The parser has to explain each refusal, not just return nothing.
        QVERIFY(!error.isEmpty());
        QVERIFY_THROWS_EXCEPTION(ExportError, PagesToExport(text, pageCount));
    }
};

// Only text is parsed here, so no GUI application is needed.
QTEST_GUILESS_MAIN(PageRangeTest)
#include "tst_export_page_range.moc"
