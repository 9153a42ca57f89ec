/*
 * Keeps an embedded document as raw bytes with a file name. Loading a file and reading a template
 * both end in SetDocument, which renews the decoded image along with the bytes. In a template the
 * name is an attribute and the bytes a base64 child element, so they arrive in separate steps,
 * each passing on the half already held.
 */
#include "platform/report/model/ole_view.h"

#include "platform/report/model/template_xml.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kx::report {

bool OleView::LoadFromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral(u"無法讀取檔案 %1：%2").arg(path, file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    // readAll() returns what it got even after a failure, so the error is checked before the old
    // document is replaced.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral(u"無法讀取檔案 %1：%2").arg(path, file.errorString());
        return false;
    }
    SetDocument(data, QFileInfo(path).fileName());
    return true;
}

void OleView::SetDocument(const QByteArray& data, const QString& fileName)
{
    data_ = data;
    fileName_ = fileName;
    // Decoded once here: a band prints the object once per record.
    image_ = data.isEmpty() ? QImage() : QImage::fromData(data);
}

void OleView::Exchange(PropertyExchange& x)
{
    View::Exchange(x);
    QString fileName = fileName_;
    x.Prop(u"fileName", fileName);
    // Writing leaves the members alone and so does not decode the image again.
    if (x.Reading())
        SetDocument(data_, fileName);
}

void OleView::WriteElements(QXmlStreamWriter& xml) const
{
    if (!data_.isEmpty())
        WriteBase64Element(xml, QStringLiteral(u"data"), data_);
}

bool OleView::ReadElement(QXmlStreamReader& xml)
{
    if (xml.name() != u"data")
        return false;
    ReadAttributesInto(xml, [](PropertyExchange&) {});
    const QByteArray data = ReadBase64ElementText(xml);
    // WriteElements writes no element for empty data, so an empty result here is an error.
    if (data.isEmpty())
        throw PropertyError(QStringLiteral(u"<data> 不是有效的 base64 資料"));
    SetDocument(data, fileName_);
    return true;
}

} // namespace kx::report
