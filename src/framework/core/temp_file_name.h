#pragma once
// Names of numbered files in the temporary folder (FRPDF1.pdf, FRPDF2.pdf, ...): a name is taken
// when its file is absent or can be removed, so a file still open in a viewer keeps its name and
// the new one gets the next number.
#include <QString>

namespace kx {

// TmpDir + "/" + base + n + "." + extension for the first n from 1 whose file does not exist,
// or whose old file may stay (deleteOld false: the caller overwrites it), or can be deleted.
// With unnumberedFirst the name without a counter (base.extension) is tried before n = 1.
QString NumberedTempFile(const QString& base, const QString& extension, bool deleteOld,
                         bool unnumberedFirst = false);

} // namespace kx
