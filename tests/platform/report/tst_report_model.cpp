// The report model: which objects may hold which, finding objects, paper and orientation,
// variables by category, dataset bindings and the memo's helpers.
#include "platform/report/model/report_model.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kx::report;
using namespace Qt::StringLiterals;

// Exercises the report model through its public calls, with a fresh object tree built inside each
// test, so the tests share no state and can run alone. Parents own their children and the tests
// keep raw pointers into the tree, which stay usable until the object is deleted. The checks
// follow objects from creation through nesting, lookup, cloning and deletion, and cover the values
// that must survive a save and load. Refused operations are tested as closely as successful ones,
// because callers depend on what is left behind afterwards.
class ReportModelTest : public QObject {
    Q_OBJECT
private slots:
    void registryCreatesEveryTypeAndKindsNest();
    void objectsAreFoundByNameAndType();
    // Qt Test pairs this slot with the test of the same name by its _data suffix and runs that
    // test once per row, so renaming one means renaming both.
    void paperFollowsCodeAndOrientation_data();
    void paperFollowsCodeAndOrientation();
    void variablesKeepTheirCategories();
    void datasetsBindByName();
    void memoFormatsAlignmentAndDesignBounds();
    void childBandLink();
    void pictureRejectsDataThatIsNoPng();
    void protectedObjectsAndTheirHoldersAreNotDeleted();
    void embeddedDocumentLoadsFromFile();
};

// Tries each registered type against a report, a page and a band, and expects success exactly
// where the type's kind is the one that parent holds. A band type, for example, is taken by the
// page and refused by the report and the band.
void ReportModelTest::registryCreatesEveryTypeAndKindsNest()
{
    const ObjectRegistry& registry = ReportObjectTypes();
    const QStringList names = registry.TypeNames();
    // The total is exact, 19 types, so registering another type fails here until the sum is
    // raised.
    QCOMPARE(names.size(), 2 + 12 + 5);
    // An unregistered name gives a null pointer rather than an exception, so callers have to check
    // the result.
    QVERIFY(!registry.Create(u"Memo"_s));
    QVERIFY(!registry.Create(u"report"_s));

    Report report;
    ReportPage* page = report.AddReportPage(u"Page1"_s);
    DataPage* data = report.AddDataPage();
    Band* band = page->AddBand(BandType::MasterData, u"MasterData1"_s);
    MemoView* memo = band->Add<MemoView>(u"Memo1"_s);
    const std::vector<std::pair<ReportObject*, ObjectKind>> parents = {
        {&report, ObjectKind::Page}, {page, ObjectKind::Band}, {band, ObjectKind::View}};

    for (const QString& name : names) {
        std::unique_ptr<ReportObject> object = registry.Create(name);
        QVERIFY2(object, qPrintable(name));
        QCOMPARE(object->TypeName(), name);
        const ObjectKind kind = object->Kind();
        for (const auto& [parent, holds] : parents) {
            // AddChild takes ownership, so each attempt needs a newly created child; the object
            // made above stays outside the tree and only supplies the type name and kind.
            std::unique_ptr<ReportObject> child = registry.Create(name);
            if (kind == holds) {
                parent->AddChild(std::move(child));
            } else {
                QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parent->AddChild(std::move(child)));
            }
        }
        // A data page and a view accept no registered type at all, whatever its kind.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, data->AddChild(registry.Create(name)));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, memo->AddChild(registry.Create(name)));
    }
    // The data page goes first, whatever was added before it.
    QCOMPARE(report.Child(0), data);
    QCOMPARE(report.FindDataPage(), data);
    // ReportPages leaves the data page out: that page is child 0 of the report, yet the first
    // entry here is Page1.
    QCOMPARE(report.ReportPages().front(), page);
}

void ReportModelTest::objectsAreFoundByNameAndType()
{
    Report report;
    report.AddDataPage();
    ReportPage* page = report.AddReportPage(u"Page1"_s);
    Band* header = page->AddBand(BandType::PageHeader, u"PageHeader1"_s);
    Band* master = page->AddBand(BandType::MasterData, u"MasterData1"_s);
    auto* title = header->Add<MemoView>(u"mmReportTitle"_s);
    auto* line = header->Add<LineView>(u"Line1"_s);
    auto* amount = master->Add<MemoView>(u"Memo1"_s);

    // Names match without regard to case. The typed lookup also checks the class, so Line1 exists
    // but gives null when asked for as a memo, and an empty name finds nothing.
    QCOMPARE(report.FindObject(u"MMREPORTTITLE"_s), title);
    QCOMPARE(report.Find<MemoView>(u"memo1"_s), amount);
    QCOMPARE(report.Find<MemoView>(u"Line1"_s), nullptr);
    QCOMPARE(report.FindObject(QString()), nullptr);
    QCOMPARE(page->FindBand(BandType::MasterData), master);
    QCOMPARE(page->FindBand(BandType::PageFooter), nullptr);
    // Results come in tree order: the header was added before the master band, so its memo is
    // listed first.
    QCOMPARE(report.ObjectsOf<MemoView>(), (std::vector<MemoView*>{title, amount}));
    QCOMPARE(header->Views(), (std::vector<View*>{title, line}));
    QCOMPARE(amount->OwnerReport(), &report);
    QCOMPARE(amount->ParentBand(), master);

    // Memo1 is in use, so the first free number is 2. Once that memo is taken out of the tree
    // below, the same call gives Memo1 again.
    QCOMPARE(report.UniqueName(u"Memo"_s), u"Memo2"_s);
    // TakeChild hands ownership to the caller without destroying the object, so amount stays valid
    // while taken holds it, but its parent and report links are cleared.
    std::unique_ptr<ReportObject> taken = master->TakeChild(amount);
    QCOMPARE(taken.get(), amount);
    QCOMPARE(amount->Parent(), nullptr);
    QCOMPARE(amount->OwnerReport(), nullptr);
    QCOMPARE(report.UniqueName(u"Memo"_s), u"Memo1"_s);
    QCOMPARE(master->ChildCount(), 0);
    // Inserting at index 0 moves the existing children up by one, which puts title at 1.
    header->AddChild(std::move(taken), 0);
    QCOMPARE(header->Child(0), amount);
    QCOMPARE(header->IndexOf(title), 1);
}

void ReportModelTest::paperFollowsCodeAndOrientation_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSizeF>("size");

    // Sizes are in millimetres and already turned: the expected width is the larger side in the
    // landscape rows.
    QTest::newRow("A4") << kPaperA4 << false << QSizeF(210, 297);
    QTest::newRow("A4 landscape") << kPaperA4 << true << QSizeF(297, 210);
    QTest::newRow("Letter") << kPaperLetter << false << QSizeF(215.9, 279.4);
    QTest::newRow("Letter landscape") << kPaperLetter << true << QSizeF(279.4, 215.9);
    QTest::newRow("A3") << 8 << false << QSizeF(297, 420);
    QTest::newRow("custom keeps the size") << kPaperCustom << false << QSizeF(100, 50);
}

void ReportModelTest::paperFollowsCodeAndOrientation()
{
    QFETCH(int, code);
    QFETCH(bool, landscape);
    QFETCH(QSizeF, size);

    ReportPage page;
    // No known paper measures 100 x 50, so the code becomes custom. The size also has to differ
    // from the standard papers, or SetPaper could do nothing and still pass; the custom row relies
    // on it staying as it is.
    page.SetPaperSize(100, 50);
    QCOMPARE(page.paperCode, kPaperCustom);
    // Orientation is set before the paper code, so SetPaper has to respect it: A4 on a landscape
    // page must come out as 297 x 210.
    if (landscape)
        page.SetOrientation(Orientation::Landscape);
    page.SetPaper(code);
    QCOMPARE(page.paperCode, code);
    QCOMPARE(page.PaperSize(), landscape && code == kPaperCustom ? size.transposed() : size);

    // Turning the page swaps width and height; the code stays.
    page.SetOrientation(landscape ? Orientation::Portrait : Orientation::Landscape);
    QCOMPARE(page.PaperSize(), (landscape && code == kPaperCustom ? size.transposed() : size).transposed());
    QCOMPARE(page.paperCode, code);

    // A size given by hand finds its code, either way round.
    page.SetPaperSize(size.height(), size.width());
    // For the A4 row the call above passes 297 x 210, the sides exchanged, and the code found must
    // still be A4.
    QCOMPARE(page.paperCode, code);
}

// A name with a leading space opens a category, and a variable set without a category joins the
// last one. Categories are named without that space everywhere else.
void ReportModelTest::variablesKeepTheirCategories()
{
    ReportVariables variables;
    // The framework's way: a category entry, then its variables.
    variables.Set(u" KX"_s, QString());
    variables.Set(u"_QTI"_s, u"2"_s);
    variables.Set(u"_Comp"_s, u"'01'"_s);
    variables.Set(u" Report"_s, QString());
    variables.Set(u"NoteDate"_s, u"' (1130517 08:30)'"_s);
    variables.Set(u"_qti"_s, u"3"_s); // same variable, any case
    variables.Set(u"KX"_s, u"_PTI"_s, u"2"_s); // last of KX, before Report
    variables.Set(QString(), u"Top"_s, u"1"_s); // before every category
    variables.Set(u" KX"_s, QString()); // exists already

    // Setting KX again neither duplicates nor moves it, so it still comes before Report.
    QCOMPARE(variables.Categories(), QStringList({u"KX"_s, u"Report"_s}));
    // Setting _qti changed the value in place: the entry keeps its position and its first
    // spelling, _QTI. Top leads because variables without a category precede all categories.
    QCOMPARE(variables.Names(), QStringList({u"Top"_s, u"_QTI"_s, u"_Comp"_s, u"_PTI"_s, u"NoteDate"_s}));
    QCOMPARE(variables.Names(u"KX"_s), QStringList({u"_QTI"_s, u"_Comp"_s, u"_PTI"_s}));
    QCOMPARE(variables.Names(u"Report"_s), QStringList({u"NoteDate"_s}));
    QCOMPARE(variables.Names(QString()), QStringList({u"Top"_s}));
    QCOMPARE(variables.Names(u"None"_s), QStringList());
    QCOMPARE(variables.Value(u"_QTI"_s), u"3"_s);
    QCOMPARE(variables.CategoryOf(u"notedate"_s), u"Report"_s);
    // A category is not a variable, so Contains denies it; asking for the value of an unknown name
    // gives an empty string.
    QVERIFY(!variables.Contains(u"KX"_s));
    QCOMPARE(variables.Value(u"missing"_s), QString());

    QVERIFY(variables.Remove(u"_comp"_s));
    QVERIFY(!variables.Remove(u"_Comp"_s));
    // Removing a category removes its variables too, here _QTI and _PTI, while Top and NoteDate
    // stay.
    QVERIFY(variables.RemoveCategory(u"KX"_s));
    QCOMPARE(variables.Names(), QStringList({u"Top"_s, u"NoteDate"_s}));
    QCOMPARE(variables.Categories(), QStringList({u"Report"_s}));
}

void ReportModelTest::datasetsBindByName()
{
    Report report;
    // Names that differ only in case count as one, and the first spelling is kept.
    report.SetDatasetNames({u"HVED"_s, u"hved"_s, u"HVDT"_s});
    QCOMPARE(report.DatasetNames(), QStringList({u"HVED"_s, u"HVDT"_s}));

    // The report does not own the datasets it is bound to; these pointers do, which lets the test
    // destroy one while the report still refers to it.
    auto master = std::make_unique<kx::Dataset>();
    auto extra = std::make_unique<kx::Dataset>();
    report.BindDataset(u"hved"_s, master.get());
    // Binding a name that is not yet listed appends it, whereas hved above was matched to the
    // existing HVED.
    report.BindDataset(u"CUS"_s, extra.get());
    QCOMPARE(report.DatasetNames(), QStringList({u"HVED"_s, u"HVDT"_s, u"CUS"_s}));
    QCOMPARE(report.FindDataset(u"HVED"_s), master.get());
    // A name may be listed with no dataset bound to it, so callers must expect null even for names
    // from DatasetNames.
    QCOMPARE(report.FindDataset(u"HVDT"_s), nullptr);

    // Loading another layout keeps the bindings for the names it uses.
    report.LoadFromBytes("<report version=\"1\"><datasets><dataset name=\"HVED\"/></datasets>"
                         "</report>");
    // Loading replaces the name list with the layout's own, so HVDT and CUS are gone, while the
    // binding for HVED still holds.
    QCOMPARE(report.DatasetNames(), QStringList({u"HVED"_s}));
    QCOMPARE(report.FindDataset(u"HVED"_s), master.get());

    // A dataset that goes away is not left dangling.
    master.reset();
    QCOMPARE(report.FindDataset(u"HVED"_s), nullptr);
    report.BindDataset(u"CUS"_s, nullptr);
    QCOMPARE(report.FindDataset(u"CUS"_s), nullptr);
}

void ReportModelTest::memoFormatsAlignmentAndDesignBounds()
{
    MemoView memo;
    QCOMPARE(memo.font.family(), u"Arial"_s);
    QCOMPARE(memo.font.pointSizeF(), 10.0);
    QCOMPARE(memo.FirstFormat(), DisplayFormat{});
    // FormatAt grows the list as needed: index 2 on an empty list makes three entries, the first
    // two left at their defaults. Asking again for an existing index adds nothing.
    memo.FormatAt(2).formatString = u"%2.2n"_s;
    QCOMPARE(memo.formats.size(), size_t(3));
    QCOMPARE(memo.FirstFormat(), DisplayFormat{});
    QCOMPARE(memo.FormatAt(2).formatString, u"%2.2n"_s);
    QCOMPARE(memo.formats.size(), size_t(3));

    const std::pair<std::pair<HAlign, VAlign>, Qt::Alignment> alignments[] = {
        {{HAlign::haLeft, VAlign::vaTop}, Qt::AlignLeft | Qt::AlignTop},
        {{HAlign::haRight, VAlign::vaBottom}, Qt::AlignRight | Qt::AlignBottom},
        {{HAlign::haCenter, VAlign::vaCenter}, Qt::AlignHCenter | Qt::AlignVCenter},
        {{HAlign::haBlock, VAlign::vaTop}, Qt::AlignJustify | Qt::AlignTop},
    };
    for (const auto& [align, expected] : alignments) {
        memo.hAlign = align.first;
        memo.vAlign = align.second;
        QCOMPARE(memo.Alignment(), expected);
    }

    // The first drawing is what counts; later ones (after stretching, zoom) do not move it.
    QCOMPARE(memo.FDesWidth(), 0.0);
    memo.RecordDesignBounds(12.5, 40);
    memo.RecordDesignBounds(3, 80);
    QCOMPARE(memo.FDesLeft(), 12.5);
    QCOMPARE(memo.FDesWidth(), 40.0);

    // Run-time only: neither saved nor copied.
    memo.SetName(u"Memo1"_s);
    Report report;
    report.AddReportPage(u"Page1"_s)->AddBand(BandType::MasterData, u"M"_s)->AddChild(memo.Clone());
    auto* copy = report.Find<MemoView>(u"Memo1"_s);
    QVERIFY(copy);
    QVERIFY(!copy->DesignBoundsRecorded());
    QCOMPARE(copy->FDesWidth(), 0.0);
    QCOMPARE(copy->formats, memo.formats);
    const QByteArray saved = SaveTemplate(report);
    // This searches the whole saved text, so any other saved value containing these digits, such
    // as a width of 140, would fail the check. Keep that in mind when changing the objects above.
    QVERIFY(!saved.contains("12.5") && !saved.contains("40"));

    // A font sized in pixels still saves as a readable point size.
    copy->font.setPixelSize(16);
    const std::unique_ptr<Report> loaded = LoadTemplate(SaveTemplate(report));
    QCOMPARE(loaded->Find<MemoView>(u"Memo1"_s)->font.pointSizeF(), 12.0);
}

void ReportModelTest::childBandLink()
{
    Report report;
    ReportPage* page = report.AddReportPage(u"Page1"_s);
    Band* master = page->AddBand(BandType::MasterData, u"MasterData1"_s);
    Band* child = page->AddBand(BandType::Child, u"Child1"_s);
    page->AddBand(BandType::PageFooter, u"PageFooter1"_s);

    // Standing directly after the master band is not enough; a child band is linked by name alone,
    // and the name is matched without regard to case.
    QCOMPARE(master->ChildBand(), nullptr);
    master->child = u"child1"_s;
    QCOMPARE(master->ChildBand(), child);
    master->child = u"PageFooter1"_s; // not a child band
    QCOMPARE(master->ChildBand(), nullptr);
    child->child = u"Child1"_s; // itself
    // A band that names itself resolves to null, so following the links from it ends at once.
    QCOMPARE(child->ChildBand(), nullptr);
}

void ReportModelTest::pictureRejectsDataThatIsNoPng()
{
    PictureView picture;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    picture.SetImage(image);
    // SetImage stores the picture as PNG bytes, recognised here by the signature at their start.
    QVERIFY(picture.ImageData().startsWith("\x89PNG"));
    // Refused data does not leave the old picture in place: both the image and its bytes are empty
    // afterwards.
    QVERIFY(!picture.SetImageData("GIF89a not really"));
    QVERIFY(picture.Image().isNull());
    QVERIFY(picture.ImageData().isEmpty());
    // Set again so that the null image on the next line has something to clear.
    picture.SetImage(image);
    picture.SetImage(QImage());
    QVERIFY(picture.ImageData().isEmpty());
}

void ReportModelTest::protectedObjectsAndTheirHoldersAreNotDeleted()
{
    Report report;
    report.AddDataPage();
    ReportPage* page = report.AddReportPage(u"Page1"_s);
    Band* header = page->AddBand(BandType::PageHeader, u"PageHeader1"_s);
    Band* footer = page->AddBand(BandType::PageFooter, u"PageFooter1"_s);
    auto* title = header->Add<MemoView>(u"mmReportTitle"_s);
    auto* signin = footer->Add<MemoView>(u"mmNoteSignin"_s);
    footer->Add<LineView>(u"Line1"_s);
    // Protection is placed at two levels: on a band whose memo is unprotected, and on a memo whose
    // band is unprotected. The first must not spread down to title, the second must block deleting
    // footer and page.
    header->SetDontDelete(true);
    signin->SetDontDelete(true);

    // Refused: nothing changes, not even inside the object.
    for (ReportObject* refused :
         std::initializer_list<ReportObject*>{header, signin, footer, page, &report, nullptr}) {
        QVERIFY(!DeleteObject(refused));
    }
    QCOMPARE(report.FindObject(u"PageHeader1"_s), header);
    QCOMPARE(header->ChildCount(), 1);
    QCOMPARE(footer->ChildCount(), 2);
    // The count includes the data page, so 2 means that Page1 is still there.
    QCOMPARE(report.PageCount(), 2);

    // An unprotected object inside a protected band may go.
    QVERIFY(DeleteObject(title));
    QCOMPARE(report.FindObject(u"mmReportTitle"_s), nullptr);
    QVERIFY(DeleteObject(report.FindObject(u"Line1"_s)));
    QCOMPARE(footer->ChildCount(), 1);

    // Once the protection is taken off, the holders go too.
    signin->SetDontDelete(false);
    QVERIFY(DeleteObject(footer));
    // Deleting footer destroyed signin with it, so that pointer must not be used from here on; the
    // check goes by name instead.
    QCOMPARE(report.FindObject(u"mmNoteSignin"_s), nullptr);
    QVERIFY(!DeleteObject(page)); // still holds the protected header
    header->SetDontDelete(false);
    QVERIFY(DeleteObject(page));
    QCOMPARE(report.ReportPages().size(), size_t(0));

    // An object on its own belongs to no report.
    MemoView alone;
    // This memo lives on the stack, so a DeleteObject that freed it instead of refusing would
    // corrupt memory.
    QVERIFY(!DeleteObject(&alone));
}

void ReportModelTest::embeddedDocumentLoadsFromFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"報價單.docx"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 not really a document");
    // Closing flushes the buffered bytes to disk; without it the load below could read an empty
    // file.
    file.close();

    OleView ole;
    QVERIFY(ole.IsEmpty());
    QVERIFY(ole.LoadFromFile(path));
    // Only the file name is kept, without its folder, and the non-ASCII characters must come
    // through unchanged. The bytes are stored as read, with no check that they form a real
    // document.
    QCOMPARE(ole.FileName(), u"報價單.docx"_s);
    QCOMPARE(ole.Data(), QByteArray("PK\x03\x04 not really a document"));
    QVERIFY(ole.Image().isNull());

    // A file that cannot be read keeps the document it had and says why.
    QString error;
    // The error argument is optional, as the earlier call shows. Unlike refused picture data, a
    // failed load leaves the previous content untouched.
    QVERIFY(!ole.LoadFromFile(dir.filePath(u"missing.pdf"_s), &error));
    QVERIFY2(error.contains(u"missing.pdf"_s), qPrintable(error));
    QCOMPARE(ole.FileName(), u"報價單.docx"_s);

    ole.Clear();
    QVERIFY(ole.IsEmpty() && ole.Data().isEmpty() && ole.FileName().isEmpty());
}

// Creates the application object before running the tests, which the fonts in the memo test need.
// The moc include has to stay because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ReportModelTest)
#include "tst_report_model.moc"
