#pragma once
// An embedded document: a file's bytes kept in the template with the file's name. Pictures
// print as themselves; any other document prints as its file type's icon with its name.
#include "platform/report/model/view.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kx::report {

class OleView : public View {
public:
    QString TypeName() const override { return QStringLiteral(u"ole"); }

    // Reads the file and keeps its bytes and its name without the folder. A file that cannot be
    // read leaves the object as it was and answers false, with the reason in *error.
    bool LoadFromFile(const QString& path, QString* error = nullptr);
    // Takes a document's bytes and its file name (no folder).
    void SetDocument(const QByteArray& data, const QString& fileName);
    void Clear() { SetDocument({}, {}); }

    // True while it holds no document; it then prints nothing.
    bool IsEmpty() const { return data_.isEmpty() && fileName_.isEmpty(); }
    const QByteArray& Data() const { return data_; }
    const QString& FileName() const { return fileName_; }
    // The document decoded as a picture; null when it is none.
    const QImage& Image() const { return image_; }

    void Exchange(PropertyExchange& x) override;
    void WriteElements(QXmlStreamWriter& xml) const override;
    bool ReadElement(QXmlStreamReader& xml) override;

private:
    QByteArray data_;
    QString fileName_;
    QImage image_;
};

} // namespace kx::report
