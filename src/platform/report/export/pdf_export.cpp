#include "platform/report/export/pdf_export.h"

// qpdf 11: use std::shared_ptr in its interfaces, no transition warnings.
#define POINTERHOLDER_TRANSITION 4

#include "platform/report/export/export_error.h"
#include "platform/report/export/export_file.h"
#include "platform/report/export/page_range.h"
#include "platform/report/export/pdf_incremental_update.h"
#include "platform/report/export/pdf_text_map.h"
#include "platform/report/render/page_renderer.h"

#include <QFile>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSet>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <exception>

namespace kx::report {

namespace {

QPageLayout LayoutOf(const PreparedPage& page)
{
    QSizeF size = page.paperSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (page.landscape && size.width() > size.height()) {
        size.transpose();
        orientation = QPageLayout::Landscape;
    }
    // A known paper keeps its name in the PDF when the sizes agree; anything else is custom.
    QPageSize pageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    if (page.paperCode != 256) {
        const QPageSize known(QPageSize::id(page.paperCode));
        const QSizeF knownSize = known.size(QPageSize::Millimeter);
        if (known.isValid() && std::abs(knownSize.width() - size.width()) < 1
            && std::abs(knownSize.height() - size.height()) < 1)
            pageSize = known;
    }
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0));
}

// The characters drawn in each face, gathered page by page so that no page has to stay.
class DrawnTexts {
public:
    void Add(const PreparedPage& page)
    {
        for (const PreparedMemo* memo : MemosOf(page)) {
            QFont face = memo->font;
            face.setPointSize(12);
            auto& entry = byFace_[face.key()];
            entry.first = face;
            for (char32_t c : memo->text.toUcs4())
                entry.second.insert(c);
        }
    }
    QList<QPair<QString, QFont>> Texts() const
    {
        QList<QPair<QString, QFont>> texts;
        for (const auto& [face, characters] : byFace_) {
            QString all;
            for (char32_t c : characters)
                all += QString::fromUcs4(&c, 1);
            texts.append({all, face});
        }
        return texts;
    }

private:
    QHash<QString, QPair<QFont, QSet<char32_t>>> byFace_;
};

// An owner password nobody knows: with no owner password set, the user password must not give
// the owner's rights.
QByteArray RandomOwnerPassword()
{
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toBase64();
}

// The writer's text maps name shared glyphs by the wrong character: new maps are appended to the
// written file, so the fix costs the fonts, not the pages.
void FixTextMaps(const QString& written, const TextMap& drawn)
{
    std::vector<PdfStreamUpdate> updates;
    for (PdfToUnicodeMap& map : ReadToUnicodeMaps(written)) {
        QByteArray fixed = FixToUnicodeCMap(map.cmap, drawn);
        if (fixed != map.cmap)
            updates.push_back({map.object, map.generation, std::move(fixed)});
    }
    AppendPdfStreams(written, updates);
}

// AES-256 through qpdf, which rewrites every object. The user may read, print and copy;
// changing the document takes the owner password.
void EncryptPdf(const QString& written, const QString& finished, const QString& userPassword,
                const QString& ownerPassword)
{
    try {
        const QByteArray source = QFile::encodeName(written), target = QFile::encodeName(finished);
        QPDF document;
        document.processFile(source.constData());
        // The writer keeps the name's pointer (for the document's ID), so the name outlives it.
        QPDFWriter writer(document, target.constData());
        writer.setCompressStreams(true);
        const QByteArray user = userPassword.toUtf8();
        const QByteArray owner = ownerPassword.isEmpty() ? RandomOwnerPassword() : ownerPassword.toUtf8();
        writer.setR6EncryptionParameters(user.constData(), owner.constData(), /*accessibility*/ true,
                                         /*extract*/ true, /*assemble*/ false, /*annotate*/ false,
                                         /*form filling*/ false, /*modify other*/ false, qpdf_r3p_full,
                                         /*encrypt metadata*/ true);
        writer.write();
    } catch (const std::exception& error) {
        throw ExportError(QStringLiteral(u"PDF 檔處理失敗: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

} // namespace

QString ExportPdf(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                  const PdfExportOptions& options)
{
    const std::vector<int> pages = PagesToExport(pageRange, int(report.pages.size()));
    const QString target = ExportTarget(fileName, QStringLiteral("pdf"));

    // Pages go to the file as they are drawn; only the fonts' glyphs stay for the end.
    StagedFile written(target);
    DrawnTexts drawn;
    {
        QFile file(written.Path());
        if (!file.open(QIODevice::WriteOnly))
            throw ExportError(QStringLiteral(u"無法寫入檔案 %1: %2").arg(target, file.errorString()));
        QPdfWriter writer(&file);
        writer.setResolution(options.resolution);
        writer.setTitle(options.title.isEmpty() ? report.name : options.title);
        writer.setCreator(QStringLiteral("KX"));
        writer.setPageLayout(LayoutOf(report.pages.Paper(size_t(pages.front()))));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ExportError(QStringLiteral(u"無法產生 PDF 檔 %1").arg(target));
        for (size_t i = 0; i < pages.size(); ++i) {
            const PageRef page = report.pages[size_t(pages[i])];
            if (i > 0) {
                writer.setPageLayout(LayoutOf(*page));
                writer.newPage();
            }
            const QRect paint = writer.pageLayout().paintRectPixels(writer.resolution());
            RenderPage(painter, *page, QRectF(QPointF(0, 0), QSizeF(paint.size())),
                       RenderOptions{.paperBackground = false});
            drawn.Add(*page);
        }
        painter.end();
        if (file.error() != QFileDevice::NoError || !file.flush())
            throw ExportError(QStringLiteral(u"無法寫入檔案 %1: %2").arg(target, file.errorString()));
    }
    const TextMap map = TextMapOf(drawn.Texts());
    if (NeedsTextMapFix(map))
        FixTextMaps(written.Path(), map);
    if (options.userPassword.isEmpty()) {
        written.Commit();
        return target;
    }
    StagedFile finished(target);
    EncryptPdf(written.Path(), finished.Path(), options.userPassword, options.ownerPassword);
    finished.Commit();
    return target;
}

} // namespace kx::report
