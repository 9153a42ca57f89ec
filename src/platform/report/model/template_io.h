#pragma once
// Our report template format: XML, root <report version="1">, one element per object named by
// its registered type, stored properties as named attributes in millimetres, defaults left out.
// docs/report-format.md describes it. Saving is deterministic, so a loaded template saves to
// the same bytes.
#include "platform/base/error.h"
#include "platform/report/model/report.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

namespace kx::report {

inline constexpr int kTemplateVersion = 1;

// A template that cannot be read (or written). line is 0 when no line is to blame.
// Message() is the full text, naming the file and line.
class TemplateError : public Error {
public:
    TemplateError(const QString& source, qint64 line, const QString& reason);
    const QString& Reason() const { return reason_; }
    const QString& Source() const { return source_; }
    qint64 Line() const { return line_; }

private:
    QString reason_;
    QString source_;
    qint64 line_;
};

QByteArray SaveTemplate(const Report& report);
// sourceName names the file in error messages.
std::unique_ptr<Report> LoadTemplate(const QByteArray& bytes, const QString& sourceName = {});

// An object (and its children) written as a template element and read back: the same type,
// name and stored properties. Used by ReportObject::Clone().
std::unique_ptr<ReportObject> CopyObject(const ReportObject& object);

} // namespace kx::report
