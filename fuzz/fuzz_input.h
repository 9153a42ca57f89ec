#pragma once
// What the fuzz targets share: the input as text, cut into fields, or written to a file for the
// readers that take a path; and an offscreen application for the targets that need widgets.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace kx::fuzz {

// The bytes as UTF-8 text (broken sequences become replacement characters).
QString Text(const uint8_t* data, size_t size);

// The text cut at each separator, as many parts as it holds.
QStringList Fields(const QString& text, QChar separator);

// The bytes written to this process's scratch file; its path.
QString ScratchFile(const uint8_t* data, size_t size);

// A scratch folder of this process (made once), for targets that need files around them.
QString ScratchDir();

// Makes the offscreen QApplication once; for targets that build widgets.
void EnsureApplication();

// Stops the run with a message: a property that must hold for every input did not.
[[noreturn]] void Fail(const char* what);

} // namespace kx::fuzz
