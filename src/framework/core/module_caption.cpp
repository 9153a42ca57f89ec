#include "framework/core/module_caption.h"

#include "framework/core/session.h"
#include "framework/core/shared_queries.h"
#include "framework/core/sql_text.h"
#include "framework/core/text.h"

namespace kx {

QString ModCaption;
QString CompShortName;
bool StockAsBatch = false;
bool NoCompInCaption = false;

namespace {

QString DisplayName(const QString& formType)
{
    Query& query = SharedQuery(1);
    query.SetSQL(QStringLiteral("select FSHOWNAME from APPLIST where FAPFNAME=") + QuotedN(formType));
    query.Open();
    QString name = query.Fields(0).AsString().trimmed();
    query.Close();
    name.remove(QChar(0x3000));
    // "code.title" shows as "code title"; a name without "." gets the blank in front.
    const qsizetype dot = name.indexOf(u'.');
    return name.left(std::max<qsizetype>(dot, 0)) + u' ' + name.mid(dot + 1, 255);
}

} // namespace

QString ModuleCaption(const QString& formType, const QString& fallback)
{
    QString caption;
    if (!formType.isEmpty())
        caption = DisplayName(formType);
    else if (!fallback.isEmpty())
        caption = fallback;
    if (StockAsBatch && (PrgId == u"A6D_D" || PrgId == u"A6D_G"))
        caption = ReplaceAll(caption, QStringLiteral(u"存位"), QStringLiteral(u"批號"));
    if (!CompShortName.isEmpty())
        caption += QStringLiteral(" (") + CompShortName + u')';
    if (!CompCode.isEmpty() && !NoCompInCaption) {
        caption += u'(' + CompCode;
        if (LangId > 0)
            caption += u'#' + QString::number(LangId);
        caption += u')';
    }
    // Kept even without the company part: the wait for the started module looks for this text.
    ModCaption = caption;
    return caption;
}

} // namespace kx
