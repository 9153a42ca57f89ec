// Report templates written and read back: the whole format, defaults left out, exact texts and
// pictures, and clear errors with line numbers for broken files.
#include "platform/report/model/report_model.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace kx::report;
using namespace Qt::StringLiterals;

namespace {

// A report that sets every stored property to something other than its default.
std::unique_ptr<Report> RichReport()
{
    // Values set here are checked one by one in everyPropertySurvives, so a change on this side
    // needs the same change there.
    auto report = std::make_unique<Report>();
    report->SetName(QStringLiteral(u"SalesOrders"));
    // The script holds what XML cannot carry as it stands: < and & need escaping, ]]> may not
    // appear in character data, and a bare carriage return would be read back as a line feed.
    report->script = QStringLiteral(u"procedure Memo1OnBeforePrint(Sender: TfrxComponent);\r\n"
                                    u"begin\r\n  Memo1.Text := '<訂單> & \"]]>\"';\r\nend;\r\n");
    report->variables.Set(QStringLiteral(u"Title"), QStringLiteral(u"'銷貨單'"));
    // The leading space makes this entry a category named KX. Variables set after it, _QTI and
    // c13, belong to it, while Title, set before it, has no category. The order of these calls
    // therefore decides what CategoryOf returns.
    report->variables.Set(QStringLiteral(u" KX"), QString());
    report->variables.Set(QStringLiteral(u"_QTI"), QStringLiteral(u"2"));
    // The spaces at both ends are part of the value and must come back untrimmed.
    report->variables.Set(QStringLiteral(u"c13"), QStringLiteral(u" Chr(13) + Chr(10) "));
    // No variable follows, so this category is empty; it must still be stored.
    report->variables.AddCategory(QStringLiteral(u"Report"));
    // The values are positional and follow the order in which the fields are declared, so
    // reordering those fields changes what is set here.
    report->printOptions = {3,
                            false,
                            QStringLiteral(u"1,3,5-12"),
                            PrintPages::Even,
                            true,
                            PrintMode::Scale,
                            9,
                            DuplexMode::Horizontal};
    report->previewOptions = {1.5, ZoomMode::PageWidth};
    report->doublePass = true;
    report->lastChange = QDateTime(QDate(2024, 5, 17), QTime(8, 30, 15));
    report->KXReportType = TKXReportType::rtBill;
    report->KXLanguage = TKXLanguage::lgTaiwan;
    report->PaperSizeErr = true;
    report->SetDatasetNames({QStringLiteral(u"HVED"), QStringLiteral(u"HVDT")});

    // The data page is added first and becomes child 0 of the report. PageCount() counts it along
    // with the two report pages, while ReportPages() leaves it out, so ReportPages().at(0) is
    // Page1.
    report->AddDataPage();
    ReportPage* page = report->AddReportPage(QStringLiteral(u"Page1"));
    // Letter paper is 215.9 by 279.4 mm upright. With landscape the page must report 279.4 by
    // 215.9, both here and after loading.
    page->SetOrientation(Orientation::Landscape);
    page->SetPaper(kPaperLetter);
    page->leftMargin = 12.5;
    page->topMargin = 7;
    // Zero is a real setting here: if it were left out as an empty value, loading would bring back
    // the default margin.
    page->rightMargin = 0;
    page->bottomMargin = 15.25;

    Band* header = page->AddBand(BandType::PageHeader, QStringLiteral(u"PageHeader1"));
    header->top = 5;
    header->height = 22.5;
    header->stretch = true;
    header->visible = false;
    header->startNewPage = true;
    header->description = QStringLiteral(u"表頭");
    header->KXExportClass = TKXExportClass::ebcDoNot;
    // The link to the child band is a name, so it can be set before Child1 exists; that band is
    // added further down and ChildBand() resolves the name later.
    header->child = QStringLiteral(u"Child1");
    header->SetDontDelete(true);

    auto* title = header->Add<MemoView>(QStringLiteral(u"mmReportTitle"));
    title->SetRect({1.5, 2, 120.25, 8});
    title->visible = false;
    // Memo text is stored in an attribute, where an XML parser turns raw tabs and line breaks into
    // spaces. They survive only as character references. The outer spaces and both kinds of quotes
    // must come back unchanged too.
    title->text = QStringLiteral(u"  [HVED.\"NO_DH\"]\r\n\t第二行 <&> \"引號\" 'x'  ");
    // The middle format is a default one and has nothing to store, yet it must keep its place:
    // dropping it would move the date format from the third expression to the second.
    title->formats = {{FormatKind::Number, QStringLiteral(u"%2.2n"), TfrxKXFieldKind::skMTI},
                      {},
                      {FormatKind::DateTime, QStringLiteral(u"eee/mm/dd"), TfrxKXFieldKind::skDATL}};
    title->hAlign = HAlign::haBlock;
    title->vAlign = VAlign::vaCenter;
    title->font = QFont(QStringLiteral(u"細明體"));
    title->font.setPointSizeF(16.5);
    // Two style flags are on and two stay off, so the test notices a flag that is lost as well as
    // one that appears from nowhere.
    title->font.setBold(true);
    title->font.setUnderline(true);
    title->color = QColor(0x12, 0x34, 0x56);
    // The alpha of 100 has to be stored with the colour; red, green and blue alone would load as
    // an opaque fill.
    title->fill = QColor(255, 255, 128, 100);
    title->frame.left = title->frame.bottom = true;
    title->frame.widthMm = 0.5;
    title->frame.color = Qt::red;
    title->wordWrap = false;
    title->autoWidth = true;
    title->stretch = true;
    title->suppressRepeated = true;
    title->allowExpressions = false;
    title->KXLGAuto = TKXLGAuto::laTran;
    title->KXLGType = TKXLGType::ltDoNot;
    title->KXLinkStyle = TKXLinkStyle::lsLink2;
    title->KXExportType = TKXExportType::etString;
    title->KXExport = false;
    title->align = BandAlign::baCenter;

    auto* line = header->Add<LineView>(QStringLiteral(u"Line1"));
    // A height of 0 makes the line horizontal: Line() must give (0, 21) to (190, 21).
    line->SetRect({0, 21, 190, 0});
    line->color = Qt::blue;
    line->lineWidth = 0.75;
    line->style = Qt::DashDotLine;
    line->align = BandAlign::baWidth;

    auto* shape = header->Add<ShapeView>(QStringLiteral(u"Shape1"));
    shape->SetRect({150, 1, 30, 15});
    shape->shape = ShapeKind::RoundRectangle;
    shape->color = Qt::darkGreen;
    shape->fill = Qt::yellow;
    shape->lineWidth = 1;
    shape->style = Qt::DotLine;
    shape->curve = 3.5;

    auto* picture = header->Add<PictureView>(QStringLiteral(u"imgLogo"));
    picture->SetRect({182, 1, 10, 10});
    picture->fileLink = QStringLiteral(u"[HVED.\"PIC_PATH\"]");
    picture->keepAspect = false;
    picture->center = true;
    picture->stretched = false;
    // The unequal sides reveal swapped dimensions, and the single green pixel reveals shifted
    // contents. ARGB32 keeps colour and alpha apart, so the half transparent fill reads back as
    // exactly 200, 10, 30, 128; a premultiplied format could round it.
    QImage logo(7, 5, QImage::Format_ARGB32);
    logo.fill(QColor(200, 10, 30, 128));
    logo.setPixelColor(3, 2, Qt::green);
    picture->SetImage(logo);

    auto* document = header->Add<OleView>(QStringLiteral(u"oleManual"));
    document->SetRect({100, 2, 30, 15});
    document->align = BandAlign::baRight;
    // All 256 byte values, stored three times over as 768 bytes, so data that was cut at a zero
    // byte or converted as text would no longer compare equal.
    QByteArray every(256, Qt::Uninitialized);
    for (int i = 0; i < every.size(); ++i)
        every[i] = char(i);
    document->SetDocument(every.repeated(3), QStringLiteral(u"規格 說明 & <1>.pdf"));
    auto* photo = header->Add<OleView>(QStringLiteral(u"olePhoto"));
    photo->SetRect({140, 2, 10, 10});
    // Real PNG bytes in a document object: after loading, this one must yield an image, while the
    // byte sequence above must yield none.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    logo.save(&png, "PNG");
    photo->SetDocument(png.data(), QStringLiteral(u"logo.png"));

    Band* child = page->AddBand(BandType::Child, QStringLiteral(u"Child1"));
    child->top = 30;
    child->height = 5;

    Band* group = page->AddBand(BandType::GroupHeader, QStringLiteral(u"GroupHeader1"));
    group->top = 40;
    group->height = 6;
    group->condition = QStringLiteral(u"HVED.\"CUS_DH\"");

    Band* master = page->AddBand(BandType::MasterData, QStringLiteral(u"MasterData1"));
    master->top = 50;
    master->height = 6;
    master->dataset = QStringLiteral(u"HVED");
    master->KXExportClass = TKXExportClass::ebcMaster;
    master->Add<MemoView>(QStringLiteral(u"Memo1"))->text = QStringLiteral(u"[HVED.\"NO_DH\"]");

    // Each name is the type's text plus 1. These eight bands and the four above make the twelve
    // that everyPropertySurvives counts, so adding a band type here changes that number.
    for (BandType type :
         {BandType::ReportTitle, BandType::ColumnHeader, BandType::DetailData, BandType::GroupFooter,
          BandType::Footer, BandType::PageFooter, BandType::ReportSummary, BandType::Overlay})
        page->AddBand(type, EnumToText(type) + QStringLiteral(u"1"));

    ReportPage* second = report->AddReportPage(QStringLiteral(u"Page2"));
    // A size given in millimetres makes the paper code kPaperCustom, so width and height
    // themselves have to be stored; for the first page the code and orientation are enough to tell
    // the size.
    second->SetPaperSize(100, 150);
    return report;
}

QByteArray Template(const char* body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body;
}

} // namespace

// Each test builds its own reports, so they can run alone or in any order. Most start from
// RichReport(); those about reading start from literal XML passed through Template(). The slot
// ending in _data supplies the rows for the slot of the same name, which Qt Test runs once for
// each row.
class TemplateTest : public QObject {
    Q_OBJECT
private slots:
    void richTemplateRoundTripsByteForByte();
    void everyPropertySurvives();
    void defaultsAreLeftOut();
    void handWrittenTemplateReadsAsDocumented();
    void filesRoundTripAndNameTheFile();
    void brokenTemplatesNameTheLine_data();
    void brokenTemplatesNameTheLine();
    void failedLoadLeavesReportUnchanged();
    void controlCharactersRefuseToSave();
    void cloneCopiesStoredStateOnly();
};

// Saving must be stable: what is loaded from a template writes the same bytes, and a second pass
// adds no drift. This depends on a fixed order of attributes and on numbers and colours having one
// written form.
void TemplateTest::richTemplateRoundTripsByteForByte()
{
    const QByteArray saved = SaveTemplate(*RichReport());
    {
        QFile a("/tmp/rm/rich.xml");
        a.open(QIODevice::WriteOnly);
        a.write(saved);
    }
    const QByteArray again = SaveTemplate(*LoadTemplate(saved));
    QCOMPARE(again, saved);
    QCOMPARE(SaveTemplate(*LoadTemplate(again)), saved);
    QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report version=\"1\""));
}

// Comparing bytes cannot reveal a property that is never written, since it would be missing from
// both outputs. This test therefore looks at the loaded objects themselves, against fixed values
// or against the report they were saved from.
void TemplateTest::everyPropertySurvives()
{
    const std::unique_ptr<Report> original = RichReport();
    const std::unique_ptr<Report> loaded = LoadTemplate(SaveTemplate(*original));

    QCOMPARE(loaded->Name(), original->Name());
    QCOMPARE(loaded->script, original->script);
    QCOMPARE(loaded->printOptions, original->printOptions);
    QCOMPARE(loaded->previewOptions, original->previewOptions);
    QCOMPARE(loaded->doublePass, true);
    QCOMPARE(loaded->lastChange, original->lastChange);
    QCOMPARE(loaded->KXReportType, TKXReportType::rtBill);
    QCOMPARE(loaded->KXLanguage, TKXLanguage::lgTaiwan);
    QCOMPARE(loaded->PaperSizeErr, true);
    QCOMPARE(loaded->DatasetNames(), original->DatasetNames());
    // Names() leaves the categories out, and Categories() gives KX without its leading space. Both
    // keep the order in which the entries were set.
    QCOMPARE(loaded->variables.Names(), QStringList({u"Title"_s, u"_QTI"_s, u"c13"_s}));
    QCOMPARE(loaded->variables.Categories(), QStringList({u"KX"_s, u"Report"_s}));
    QCOMPARE(loaded->variables.CategoryOf(u"c13"_s), u"KX"_s);
    QCOMPARE(loaded->variables.CategoryOf(u"Title"_s), QString());
    QCOMPARE(loaded->variables.Value(u"c13"_s), u" Chr(13) + Chr(10) "_s);

    // One data page and two report pages.
    QCOMPARE(loaded->PageCount(), 3);
    QVERIFY(loaded->FindDataPage() == loaded->Child(0));
    ReportPage* page = loaded->ReportPages().at(0);
    QCOMPARE(page->paperCode, kPaperLetter);
    QCOMPARE(page->orientation, Orientation::Landscape);
    QCOMPARE(page->PaperSize(), QSizeF(279.4, 215.9));
    QCOMPARE(page->leftMargin, 12.5);
    QCOMPARE(page->topMargin, 7.0);
    QCOMPARE(page->rightMargin, 0.0);
    QCOMPARE(page->bottomMargin, 15.25);
    QCOMPARE(loaded->ReportPages().at(1)->paperCode, kPaperCustom);
    QCOMPARE(loaded->ReportPages().at(1)->PaperSize(), QSizeF(100, 150));

    QCOMPARE(int(page->Bands().size()), 12);
    // The types are compared as a sequence, so bands that come back in another order fail even
    // when all twelve are there.
    QList<int> types, wanted;
    for (Band* band : page->Bands())
        types << int(band->Type());
    for (Band* band : original->ReportPages().at(0)->Bands())
        wanted << int(band->Type());
    QCOMPARE(types, wanted);
    auto* header = loaded->Find<Band>(u"PageHeader1"_s);
    QCOMPARE(header->Type(), BandType::PageHeader);
    QCOMPARE(header->top, 5.0);
    QCOMPARE(header->height, 22.5);
    QVERIFY(header->stretch && !header->visible && header->startNewPage);
    QCOMPARE(header->description, u"表頭"_s);
    QCOMPARE(header->KXExportClass, TKXExportClass::ebcDoNot);
    QVERIFY(header->DontDelete());
    // The flag belongs to the one object it was set on: neither the linked child band nor, further
    // down, a memo inside the protected header takes it over.
    QVERIFY(!loaded->Find<Band>(u"Child1"_s)->DontDelete());
    // The name must resolve to the band inside the loaded report, not to one of the original.
    QCOMPARE(header->ChildBand(), loaded->Find<Band>(u"Child1"_s));
    QCOMPARE(loaded->Find<Band>(u"GroupHeader1"_s)->condition, u"HVED.\"CUS_DH\""_s);
    auto* master = loaded->Find<Band>(u"MasterData1"_s);
    QCOMPARE(master->dataset, u"HVED"_s);
    QCOMPARE(master->KXExportClass, TKXExportClass::ebcMaster);

    auto* want = original->Find<MemoView>(u"mmReportTitle"_s);
    auto* memo = loaded->Find<MemoView>(u"mmReportTitle"_s);
    QCOMPARE(memo->Rect(), want->Rect());
    QCOMPARE(memo->visible, false);
    QCOMPARE(memo->text, want->text);
    QCOMPARE(memo->formats, want->formats);
    QCOMPARE(memo->hAlign, HAlign::haBlock);
    QCOMPARE(memo->vAlign, VAlign::vaCenter);
    QCOMPARE(memo->font.family(), u"細明體"_s);
    QCOMPARE(memo->font.pointSizeF(), 16.5);
    QVERIFY(memo->font.bold() && memo->font.underline());
    QVERIFY(!memo->font.italic() && !memo->font.strikeOut());
    QCOMPARE(memo->color, want->color);
    QCOMPARE(memo->fill, want->fill);
    QVERIFY(memo->frame.left && memo->frame.bottom && !memo->frame.top && !memo->frame.right);
    QCOMPARE(memo->frame.widthMm, 0.5);
    QCOMPARE(memo->frame.color, QColor(Qt::red));
    QVERIFY(!memo->wordWrap && memo->autoWidth && memo->stretch && memo->suppressRepeated);
    QVERIFY(!memo->allowExpressions);
    QCOMPARE(memo->KXLGAuto, TKXLGAuto::laTran);
    QCOMPARE(memo->KXLGType, TKXLGType::ltDoNot);
    QCOMPARE(memo->KXLinkStyle, TKXLinkStyle::lsLink2);
    QCOMPARE(memo->KXExportType, TKXExportType::etString);
    QCOMPARE(memo->KXExport, false);
    QCOMPARE(memo->align, BandAlign::baCenter);
    QVERIFY(!memo->DontDelete());

    auto* line = loaded->Find<LineView>(u"Line1"_s);
    QCOMPARE(line->Line(), QLineF(0, 21, 190, 21));
    QCOMPARE(line->color, QColor(Qt::blue));
    QCOMPARE(line->lineWidth, 0.75);
    QCOMPARE(line->style, Qt::DashDotLine);
    QCOMPARE(line->align, BandAlign::baWidth);

    auto* shape = loaded->Find<ShapeView>(u"Shape1"_s);
    QCOMPARE(shape->shape, ShapeKind::RoundRectangle);
    QCOMPARE(shape->color, QColor(Qt::darkGreen));
    QCOMPARE(shape->fill, QColor(Qt::yellow));
    QCOMPARE(shape->lineWidth, 1.0);
    QCOMPARE(shape->style, Qt::DotLine);
    QCOMPARE(shape->curve, 3.5);

    auto* picture = loaded->Find<PictureView>(u"imgLogo"_s);
    QCOMPARE(picture->fileLink, u"[HVED.\"PIC_PATH\"]"_s);
    QVERIFY(!picture->keepAspect && picture->center && !picture->stretched);
    // The encoded bytes must be identical, not just the decoded picture, because a fresh encoding
    // could change the saved file. The pixels are then read to show that the stored bytes decode.
    QCOMPARE(picture->ImageData(), original->Find<PictureView>(u"imgLogo"_s)->ImageData());
    QCOMPARE(picture->Image().size(), QSize(7, 5));
    QCOMPARE(picture->Image().pixelColor(3, 2), QColor(Qt::green));
    QCOMPARE(picture->Image().pixelColor(0, 0), QColor(200, 10, 30, 128));
    QCOMPARE(picture->align, BandAlign::baNone);

    auto* document = loaded->Find<OleView>(u"oleManual"_s);
    const auto* sent = original->Find<OleView>(u"oleManual"_s);
    QCOMPARE(document->Rect(), sent->Rect());
    QCOMPARE(document->align, BandAlign::baRight);
    QCOMPARE(document->FileName(), u"規格 說明 & <1>.pdf"_s);
    QCOMPARE(document->Data(), sent->Data());
    // The bytes 0 to 255 in sequence are no picture format, so there is nothing to show. A
    // document that cannot be drawn gives a null image and still keeps its data.
    QVERIFY(document->Image().isNull());
    auto* photo = loaded->Find<OleView>(u"olePhoto"_s);
    QCOMPARE(photo->Data(), original->Find<OleView>(u"olePhoto"_s)->Data());
    QCOMPARE(photo->Image().size(), QSize(7, 5));
    QCOMPARE(photo->Image().pixelColor(3, 2), QColor(Qt::green));
}

// Saves objects that were given nothing but a name. Any other attribute in the output means that
// the writer and the class disagree about a default. The names are written even when they were not
// passed in, as with Data for the data page.
void TemplateTest::defaultsAreLeftOut()
{
    Report report;
    report.AddDataPage();
    ReportPage* page = report.AddReportPage(u"Page1"_s);
    Band* band = page->AddBand(BandType::MasterData, u"MasterData1"_s);
    band->Add<MemoView>(u"Memo1"_s);
    band->Add<PictureView>(u"Picture1"_s);
    band->Add<LineView>(u"Line1"_s);
    band->Add<ShapeView>(u"Shape1"_s);
    band->Add<OleView>(u"Ole1"_s);
    // An empty display format still counts: the memo's second expression uses the second one.
    band->Find<MemoView>(u"Memo1"_s)->FormatAt(1);

    // FormatAt(1) extends the list up to index 1, so two format elements are expected, for indexes
    // 0 and 1, each without attributes.
    QCOMPARE(QString::fromUtf8(SaveTemplate(report)),
             QString::fromUtf8(Template("<report version=\"1\">\n"
                                        "  <dataPage name=\"Data\"/>\n"
                                        "  <page name=\"Page1\">\n"
                                        "    <masterData name=\"MasterData1\">\n"
                                        "      <memo name=\"Memo1\">\n"
                                        "        <format/>\n"
                                        "        <format/>\n"
                                        "      </memo>\n"
                                        "      <picture name=\"Picture1\"/>\n"
                                        "      <line name=\"Line1\"/>\n"
                                        "      <shape name=\"Shape1\"/>\n"
                                        "      <ole name=\"Ole1\"/>\n"
                                        "    </masterData>\n"
                                        "  </page>\n"
                                        "</report>\n")));
}

// Reads a template given as literal text and then saves it again. Because the result is compared
// with the sample itself, the sample has to keep the writer's attribute order and two-space
// indent, and may not spell out a default value.
void TemplateTest::handWrittenTemplateReadsAsDocumented()
{
    // The sample of docs/report-format.md, as a user would write it.
    const QByteArray sample = Template(
        "<report version=\"1\" name=\"SalesList\" KXReportType=\"rtBill\" copies=\"2\">\n"
        "  <datasets>\n"
        "    <dataset name=\"HVED\"/>\n"
        "  </datasets>\n"
        "  <variables>\n"
        "    <category name=\"KX\">\n"
        "      <variable name=\"_QTI\" value=\"2\"/>\n"
        "    </category>\n"
        "  </variables>\n"
        "  <script>procedure Check;&#13;\nbegin&#13;\nend;</script>\n"
        "  <dataPage name=\"Data\"/>\n"
        "  <page name=\"Page1\" leftMargin=\"15\">\n"
        "    <masterData name=\"MasterData1\" height=\"6\" KXExportClass=\"ebcMaster\" "
        "dataset=\"HVED\">\n"
        "      <memo name=\"mmAmount\" left=\"120\" width=\"30\" height=\"6\" "
        "text=\"[HVED.&quot;AMT_DH&quot;]\" hAlign=\"haRight\" fontStyle=\"bold\" "
        "frame=\"top,bottom\">\n"
        "        <format kind=\"number\" formatString=\"%2.2n\" KXFieldKind=\"skMTI\"/>\n"
        "      </memo>\n"
        "    </masterData>\n"
        "    <pageFooter name=\"PageFooter1\" dontDelete=\"true\" height=\"15\">\n"
        "      <line name=\"lnFooter\" visible=\"false\" align=\"baWidth\"/>\n"
        "      <ole name=\"oleTerms\" width=\"40\" height=\"15\" align=\"baRight\" "
        "fileName=\"terms.txt\">\n"
        "        <data>UGF5bWVudCB3aXRoaW4gMzAgZGF5cy4=</data>\n"
        "      </ole>\n"
        "    </pageFooter>\n"
        "  </page>\n"
        "</report>\n");
    const std::unique_ptr<Report> report = LoadTemplate(sample);
    QCOMPARE(report->printOptions.copies, 2);
    // The carriage returns are written as &#13; and the line feeds are raw, which together give
    // CRLF. A raw carriage return would have been folded into the line feed by the XML parser.
    QCOMPARE(report->script, u"procedure Check;\r\nbegin\r\nend;"_s);
    // Variable names are found regardless of case: the template says _QTI.
    QCOMPARE(report->variables.Value(u"_qti"_s), u"2"_s);
    QCOMPARE(report->ReportPages().at(0)->leftMargin, 15.0);
    auto* memo = report->Find<MemoView>(u"mmAmount"_s);
    QCOMPARE(memo->text, u"[HVED.\"AMT_DH\"]"_s);
    // The sample gives just hAlign, so the vertical part is the default, top.
    QCOMPARE(memo->Alignment(), Qt::AlignRight | Qt::AlignTop);
    QVERIFY(memo->font.bold());
    QCOMPARE(memo->FirstFormat(), (DisplayFormat{FormatKind::Number, u"%2.2n"_s, TfrxKXFieldKind::skMTI}));
    QCOMPARE(memo->ParentBand()->dataset, u"HVED"_s);
    QVERIFY(report->Find<Band>(u"PageFooter1"_s)->DontDelete());
    QCOMPARE(report->Find<LineView>(u"lnFooter"_s)->align, BandAlign::baWidth);
    auto* terms = report->Find<OleView>(u"oleTerms"_s);
    QCOMPARE(terms->align, BandAlign::baRight);
    QCOMPARE(terms->FileName(), u"terms.txt"_s);
    QCOMPARE(terms->Data(), QByteArray("Payment within 30 days."));
    // Written back by us, it is the same document.
    QCOMPARE(QString::fromUtf8(SaveTemplate(*report)), QString::fromUtf8(sample));
}

// Saving and loading both set the report's file name, so it follows the file last used
// successfully. The files live in a temporary directory that is removed when the test returns.
void TemplateTest::filesRoundTripAndNameTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"INV_A4.fr3"_s);
    const std::unique_ptr<Report> original = RichReport();
    original->SaveToFile(path);
    QCOMPARE(original->FileName(), path);

    Report loaded;
    loaded.LoadFromFile(path);
    QCOMPARE(loaded.FileName(), path);
    QCOMPARE(loaded.SaveToBytes(), original->SaveToBytes());

    const QString missing = dir.filePath(u"NONE.fr3"_s);
    try {
        loaded.LoadFromFile(missing);
        QFAIL("a missing file loaded");
    } catch (const TemplateError& error) {
        // The error carries the path on its own for callers and also inside the message for the
        // user.
        QCOMPARE(error.Source(), missing);
        QVERIFY2(error.Message().contains(missing), qPrintable(error.Message()));
    }
    // The failed load must not take over the missing path; otherwise the report would claim to
    // come from a file it was never read from.
    QCOMPARE(loaded.FileName(), path);
}

// Each row gives a template body, the line the error must name and a piece of the expected reason.
// Lines count in the whole document, including the declaration that Template() adds.
void TemplateTest::brokenTemplatesNameTheLine_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray head = "<report version=\"1\">\n  <page name=\"Page1\">\n";
    QTest::newRow("tags do not match") << head + "    <masterData name=\"M\">\n    </pageHeader>\n"
                                       << 5 << u"XML 格式錯誤"_s;
    QTest::newRow("unknown object type")
        << head + "    <masterData name=\"M\">\n      <mem name=\"Memo1\"/>\n"
        << 5 << u"未知的物件類型 <mem>"_s;
    QTest::newRow("number that is not one")
        << head + "    <masterData name=\"M\"\n                height=\"6mm\">\n"
        << 5 << u"屬性 height 的值 \"6mm\" 無效"_s;
    // For an enumeration the reason lists the accepted values, so the user can correct the file
    // without the documentation.
    QTest::newRow("enumeration value")
        << head + "    <masterData name=\"M\">\n      <memo name=\"A\" hAlign=\"middle\"/>\n"
        << 5 << u"haLeft, haRight, haCenter, haBlock"_s;
    QTest::newRow("framework enumeration") << head + "    <pageFooter name=\"F\" KXExportClass=\"ebcAll\"/>\n"
                                           << 4 << u"屬性 KXExportClass"_s;
    QTest::newRow("colour") << head
            + "    <pageFooter name=\"F\">\n"
              "      <line name=\"L\" color=\"blue\"/>\n"
                            << 5 << u"屬性 color"_s;
    QTest::newRow("boolean") << head + "    <pageFooter name=\"F\" stretch=\"yes\"/>\n"
                             << 4 << u"true 或 false"_s;
    QTest::newRow("flag set") << head
            + "    <pageFooter name=\"F\">\n\n"
              "      <memo name=\"A\" frame=\"left,middle\"/>\n"
                              << 6 << u"屬性 frame"_s;
    // A misspelt attribute is an error. If it were skipped, the band would quietly keep its
    // default height.
    QTest::newRow("unknown attribute") << head + "    <pageFooter name=\"F\" heigth=\"5\"/>\n"
                                       << 4 << u"未知的屬性 heigth"_s;
    // The accepted attributes depend on the band type: dataset is valid on masterData but not on a
    // page header.
    QTest::newRow("attribute of another band type")
        << head + "    <pageHeader name=\"H\" dataset=\"HVED\"/>\n"
        << 4 << u"未知的屬性 dataset"_s;
    QTest::newRow("memo straight on a page") << head + "    <memo name=\"A\"/>\n"
                                             << 4 << u"<memo> 不能放在 <page> 裡"_s;
    QTest::newRow("band inside a data page")
        << QByteArray("<report version=\"1\">\n  <dataPage name=\"D\">\n    <child name=\"C\"/>\n") << 4
        << u"<child> 不能放在 <dataPage> 裡"_s;
    // Names are unique without regard to case, so BAND1 clashes with Band1. The second object is
    // the one reported, in its own spelling.
    QTest::newRow("same name twice") << head
            + "    <pageHeader name=\"Band1\"/>\n    <pageFooter name=\"BAND1\"/>\n"
                                     << 5 << u"物件名稱 BAND1 重複"_s;
    QTest::newRow("format with a child") << head
            + "    <footer name=\"F\">\n      <memo name=\"A\">\n        <format>\n"
              "          <format/>\n" << 7
                                         << u"<format> 裡不能有 <format>"_s;
    // The asterisk is outside the base64 alphabet. Qt's plain decoding skips such characters, so
    // the reader has to be strict or a damaged picture would load as different bytes.
    QTest::newRow("picture that is not base64") << head
            + "    <footer name=\"F\">\n      <picture name=\"P\">\n"
              "        <image>not*base64</image>\n"
                                                << 6 << u"<image>"_s;
    QTest::newRow("document that is not base64") << head
            + "    <footer name=\"F\">\n      <ole name=\"O\" fileName=\"a.txt\">\n"
              "        <data>not*base64</data>\n" << 6
                                                 << u"<data>"_s;
    QTest::newRow("alignment") << head + "    <footer name=\"F\">\n      <ole name=\"O\" align=\"top\"/>\n"
                               << 5 << u"baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient"_s;
    // Only the words true and false count as booleans; 1 is refused just as yes is.
    QTest::newRow("protection flag") << head + "    <footer name=\"F\" dontDelete=\"1\"/>\n"
                                     << 4 << u"屬性 dontDelete"_s;
    QTest::newRow("negative paper") << QByteArray("<report version=\"1\">\n\n"
                                                  "  <page name=\"P\" paperWidth=\"-210\"/>\n")
                                    << 4 << u"紙張寬度"_s;
    QTest::newRow("variable without name")
        << QByteArray("<report version=\"1\">\n  <variables>\n    <variable value=\"1\"/>\n") << 4
        << u"<variable> 缺少名稱"_s;
    QTest::newRow("missing version") << QByteArray("\n<report name=\"R\">\n") << 3 << u"缺少版本"_s;
    QTest::newRow("newer version") << QByteArray("<report version=\"2\">\n") << 2 << u"範本版本 2"_s;
    QTest::newRow("not a report") << QByteArray("<html>\n</html>\n") << 2 << u"<report>"_s;
    QTest::newRow("no report in the file") << QByteArray() << 2 << u"檔案裡沒有報表範本"_s;
    QTest::newRow("garbage after the report")
        << QByteArray("<report version=\"1\"/>\n<report version=\"1\"/>\n") << 3 << u"XML 格式錯誤"_s;
}

// Runs once for each row above; the fetched names must match the column names there.
void TemplateTest::brokenTemplatesNameTheLine()
{
    QFETCH(QByteArray, body);
    QFETCH(int, line);
    QFETCH(QString, reason);
    // Broken documents are cut short: the error must come before the missing end tags.
    try {
        // The second argument is the name shown in errors; no file is opened for it.
        LoadTemplate(Template(body), u"R01.fr3"_s);
        QFAIL("the broken template loaded");
    } catch (const TemplateError& error) {
        // Reason() is the explanation alone and is matched by a fragment. Message() puts the
        // source name and the line in front of it, and that prefix is checked exactly.
        QVERIFY2(error.Reason().contains(reason), qPrintable(error.Message()));
        // QCOMPARE wants the same type on both sides, and Line() is a qint64.
        QCOMPARE(error.Line(), qint64(line));
        QVERIFY2(error.Message().startsWith(u"R01.fr3 第 %1 行："_s.arg(line)), qPrintable(error.Message()));
    }
}

// A load either succeeds completely or changes nothing. The broken template fails only after a
// page element was opened, so a reader that filled the report as it went along would leave traces,
// which the comparison of the saved bytes would show.
void TemplateTest::failedLoadLeavesReportUnchanged()
{
    const std::unique_ptr<Report> report = RichReport();
    // Counts calls of the handler, to show later that it is still installed and that loading
    // itself does not run it.
    int begun = 0;
    report->OnBeginDoc = [&begun](Report&) { ++begun; };
    const QByteArray before = report->SaveToBytes();
    QVERIFY_THROWS_EXCEPTION(TemplateError,
                             report->LoadFromBytes(Template("<report version=\"1\">\n<page>")));
    QCOMPARE(report->SaveToBytes(), before);

    // A good load replaces the template and keeps the handlers the framework installed.
    report->LoadFromBytes(Template("<report version=\"1\">\n  <page name=\"Only\"/>\n</report>\n"));
    QCOMPARE(report->PageCount(), 1);
    QCOMPARE(report->ReportPages().at(0)->Name(), u"Only"_s);
    // Settings that the new template does not mention return to their defaults: the script,
    // variables and dataset names of the rich report are gone and rtBill is back to rtNone.
    QVERIFY(report->script.isEmpty() && report->variables.IsEmpty());
    QCOMPARE(report->KXReportType, TKXReportType::rtNone);
    QVERIFY(report->DatasetNames().isEmpty());
    QVERIFY(report->OnBeginDoc);
    report->OnBeginDoc(*report);
    // Exactly one call, the direct one above: neither the failed nor the good load started the
    // document.
    QCOMPARE(begun, 1);
}

// XML 1.0 cannot hold most control characters, not even as references. Saving has to throw,
// because the file it would write could not be loaded again.
void TemplateTest::controlCharactersRefuseToSave()
{
    Report report;
    report.AddReportPage(u"Page1"_s)->AddBand(BandType::MasterData, u"M"_s)->Add<MemoView>(u"Memo1"_s)->text =
        u"A\x01B"_s;
    // Nothing is written under this name; it is set so that the error can say which report is
    // affected.
    report.SetFileName(u"R01.fr3"_s);
    try {
        SaveTemplate(report);
        QFAIL("a control character was saved");
    } catch (const TemplateError& error) {
        QVERIFY2(error.Message().contains(u"R01.fr3"_s), qPrintable(error.Message()));
    }
}

// A clone carries what a template stores, including nested objects, but not what was noted while
// the report was in use. It is an independent tree without a parent, owned by the caller.
void TemplateTest::cloneCopiesStoredStateOnly()
{
    const std::unique_ptr<Report> report = RichReport();
    auto* header = report->Find<Band>(u"PageHeader1"_s);
    // These are the memo's own left and width. They are working data that no template holds, so
    // the clone must come out without them.
    report->Find<MemoView>(u"mmReportTitle"_s)->RecordDesignBounds(1.5, 120.25);

    std::unique_ptr<ReportObject> copy = header->Clone();
    // Clone() returns the base class, and the cast shows that the copy is really a Band. The
    // pointer only borrows: copy stays the owner.
    auto* band = dynamic_cast<Band*>(copy.get());
    QVERIFY(band);
    QCOMPARE(band->Type(), BandType::PageHeader);
    QCOMPARE(band->ChildCount(), header->ChildCount());
    QCOMPARE(band->Parent(), nullptr);
    auto* memo = band->Find<MemoView>(u"mmReportTitle"_s);
    QCOMPARE(memo->text, report->Find<MemoView>(u"mmReportTitle"_s)->text);
    QCOMPARE(memo->formats.size(), size_t(3));
    QVERIFY(!memo->DesignBoundsRecorded());
    QCOMPARE(band->Find<PictureView>(u"imgLogo"_s)->Image().size(), QSize(7, 5));
    QVERIFY(band->DontDelete());
    QCOMPARE(band->Find<OleView>(u"oleManual"_s)->Data(), report->Find<OleView>(u"oleManual"_s)->Data());

    std::unique_ptr<ReportObject> reportCopy = report->Clone();
    // Equal bytes stand for equal stored state, which covers the pages, variables and settings
    // without comparing them one by one.
    QCOMPARE(SaveTemplate(*dynamic_cast<Report*>(reportCopy.get())), SaveTemplate(*report));
}

// The reports hold fonts, which need a QGuiApplication, so the variant without a GUI will not do
// here.
QTEST_MAIN(TemplateTest)
#include "tst_template.moc"
