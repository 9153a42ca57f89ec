#pragma once
// Changes a few objects of a written PDF by appending their new versions and a new cross-reference
// section (an incremental update): the bytes already written stay where they are, so the cost is
// that of the changed objects, not of the document's hundreds of thousands of page objects.
#include <QByteArray>
#include <QString>

#include <vector>

namespace kx::report {

struct PdfStreamUpdate {
    int object = 0;
    int generation = 0;
    QByteArray data; // the stream's new, decoded content; it is stored compressed
};

// Reads the objects that the written file's font dictionaries name as /ToUnicode. The file is
// read lazily: only the cross-reference table, the trailer and the fonts are parsed.
struct PdfToUnicodeMap {
    int object = 0;
    int generation = 0;
    QByteArray cmap;
};
std::vector<PdfToUnicodeMap> ReadToUnicodeMaps(const QString& file);

// Appends the new stream objects and their cross-reference section to file. Throws ExportError.
void AppendPdfStreams(const QString& file, const std::vector<PdfStreamUpdate>& updates);

} // namespace kx::report
