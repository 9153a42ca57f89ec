#pragma once
// An embedded document made into prepared objects: a picture document is a picture scaled into
// the view with its aspect kept; any other document is its file type's icon with the file's
// name as a text beside it (flat views) or below it, so that the name is real text in every
// output. An empty object makes nothing.
#include "platform/report/engine/text_measure.h"
#include "platform/report/prepared_pages.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

namespace kx::report {

class OleView;

class DocumentContent {
public:
    explicit DocumentContent(TextMeasure& measure) : measure_(measure) { }

    // frame: where the view prints in its band (mm).
    void Add(const OleView& ole, const QRectF& frame, PreparedBand& out);

    static constexpr double kMaxIconMm = 12;
    static constexpr int kIconPixels = 128;

private:
    const QImage& IconOf(const OleView& ole);

    struct Icon {
        QByteArray data; // shares the object's bytes: the same buffer means the same document
        QString fileName;
        QImage image;
    };
    TextMeasure& measure_;
    QHash<const OleView*, Icon> icons_;
};

} // namespace kx::report
