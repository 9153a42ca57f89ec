#pragma once
// The compact form of a prepared page in the page cache file. Fonts and pictures repeat on
// nearly every page, so they are kept once in memory and a page names them by number.
#include "platform/report/prepared_page.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <vector>

namespace kx::report {

class PageCodec {
public:
    QByteArray Encode(const PreparedPage& page);
    // Raises std::runtime_error when the bytes are not a page this codec wrote.
    PreparedPage Decode(const QByteArray& bytes) const;

private:
    int FontId(const QFont& font);
    int ImageId(const QImage& image);

    std::vector<QFont> fonts_;
    QHash<QFont, int> fontIds_;
    std::vector<QImage> images_;
    QHash<qint64, int> imageIds_;
};

// A rough size of a decoded page in memory, for the budget.
qint64 ApproxPageBytes(const PreparedPage& page);

} // namespace kx::report
