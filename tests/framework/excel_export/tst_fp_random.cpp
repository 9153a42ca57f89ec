// The engine's sorted and hashed structures against a direct transcription of the rules (linear
// lookups, selection sorts, a dense grid with row and column moves) on random small reports whose
// positions sit on a coarse grid, so that ties, merges, collisions and replaced places happen.
#include "fp_fixture.h"
#include "fp_reference.h"
#include "framework/core/session.h"
#include "framework/excel_export/export_fp_engine.h"

#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace kx;
using namespace kx::test;
using report::TKXExportClass;

namespace {

// Runs random small reports through ReferenceSheet and through the engine and requires equal
// sheets. RandomReport takes its choices from the generator it is given, so adding, removing or
// moving a draw changes the report behind a seed. The test uses the seed a second time for the
// option bits and skips seeds for which the reference has no sheet. Two counters show at the end
// that enough reports were compared and that enough of them had fewer cells than memos.
report::PreparedReport RandomReport(std::mt19937& rng)
{
    // Gives 0 to n - 1, so pick(3) is 0, 1 or 2; n must be above zero because it is the divisor.
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // Gaps of 10 and of 11 both occur here, such as 0 to 10 and 0 to 11, which are the two sides
    // of the row merge limit.
    static const double tops[] = {0, 3, 6, 10, 11, 16, 20, 21, 30};
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    static const char* names[] = {"A", "B", "C", "D", "mmTitle2", "mmReportTitle", "mmTitle1"};
    static const char* texts[] = {
        "", "x", "abc\r\n", "1,234.5", "12\r\n34", "a\r\n\r\n", "-7", "\r\n", "Quarterly total\r\nQ3"};
    static const double desWidths[] = {0, 40, 120, 260};
    std::vector<std::vector<report::PreparedBand>> pages(size_t(1 + pick(4)));
    for (auto& bands : pages) {
        const int count = pick(4);
        for (int b = 0; b < count; ++b) {
            std::vector<report::PreparedMemo> memos;
            const int memoCount = pick(7);
            for (int m = 0; m < memoCount; ++m) {
                const double x = pick(14) * 20 + (pick(4) == 0 ? pick(3) * 5 : 0);
                report::DisplayFormat format;
                if (pick(2) == 0)
                    format = NumberFormat(pick(2) ? QStringLiteral("%2.2n") : QStringLiteral("%2.1f"));
                report::PreparedMemo memo = FPMemo(
                    QString::fromLatin1(names[pick(pick(3) ? 4 : 7)]), x, tops[pick(9)], 20 + pick(4) * 20,
                    QString::fromLatin1(texts[pick(9)]), aligns[pick(4)], desWidths[pick(4)], format);
                memo.font.setPointSizeF(9 + pick(3));
                memos.push_back(memo);
            }
            // Doubled entries act as weights: two bands in five have no class, two are master
            // bands and one is not exported.
            static const TKXExportClass classes[] = {TKXExportClass::ebcNone, TKXExportClass::ebcNone,
                                                     TKXExportClass::ebcMaster, TKXExportClass::ebcMaster,
                                                     TKXExportClass::ebcDoNot};
            bands.push_back(FPBand(pick(2) * 10, 20 + b * 40 + pick(3) * 5, memos, classes[pick(5)]));
        }
    }
    report::PreparedReport report = FPReport(pages);
    if (pick(3) == 0)
        report.pages.Edit(0).paperSize = QSizeF(297, 210);
    return report;
}

} // namespace

class FPRandomTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void initTestCase() { TmpDir = dir_.path(); }

    void engine_matches_the_rules()
    {
        int compared = 0, merged = 0;
        for (unsigned seed = 1; seed <= 400; ++seed) {
            std::mt19937 rng(seed);
            const report::PreparedReport report = RandomReport(rng);
            // Bits 0 to 2 of the seed set the options, so eight seeds in a row cover the eight
            // combinations; seed 5 sets the first and third.
            const TFPExcelOption option{bool(seed & 1), bool(seed & 2), bool(seed & 4)};
            const std::optional<FPSheet> expected = ReferenceSheet(report, option);
            if (!expected)
                continue; // nothing to export: the engine's message is tested on its own
            TExportFPEngine engine;
            engine.ExcelOption = option;
            const FPSheet sheet = engine.ComputeSheet(report);
            const QString where = QStringLiteral("seed %1").arg(seed);
            // The seed is joined to both sides, so it shows in a mismatch without causing one.
            QCOMPARE_EQ(Describe(sheet).join(QLatin1String("; ")) + QLatin1Char(' ') + where,
                        Describe(*expected).join(QLatin1String("; ")) + QLatin1Char(' ') + where);
            // Comparing the records themselves keeps the check independent of what Describe puts
            // into its text.
            QVERIFY2(sheet.cells == expected->cells, qPrintable(where));
            QVERIFY2(sheet.columnWidths == expected->columnWidths, qPrintable(where));
            ++compared;
            size_t memos = 0;
            for (const auto& page : report.pages)
                for (const auto& band : page.bands)
                    memos += band.objects.size();
            // Counts reports, not memos: 9 memos in 6 cells add one.
            merged += sheet.cells.size() < memos ? 1 : 0;
        }
        // Most reports export something, and many of them put several memos into one place or row.
        QVERIFY2(compared > 250, qPrintable(QString::number(compared)));
        QVERIFY(merged > 100);
    }
};

QTEST_MAIN(FPRandomTest)
#include "tst_fp_random.moc"
