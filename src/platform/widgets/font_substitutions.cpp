#include "platform/widgets/font_substitutions.h"

#include <QFont>

namespace kx {

QStringList TraditionalChineseFaces()
{
    return {QStringLiteral(u"細明體"),       QStringLiteral(u"新細明體"),
            QStringLiteral(u"細明體_HKSCS"), QStringLiteral(u"標楷體"),
            QStringLiteral(u"微軟正黑體"),   QStringLiteral("MingLiU"),
            QStringLiteral("PMingLiU"),      QStringLiteral("MingLiU_HKSCS"),
            QStringLiteral("DFKai-SB"),      QStringLiteral("Microsoft JhengHei")};
}

void InstallFontSubstitutions()
{
    // The sans face first: at the forms' 13 and 16 pixels it stays crisper than the serif one.
    const QStringList substitutes{QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Serif CJK TC"),
                                  QStringLiteral("Noto Sans TC"), QStringLiteral("AR PL UMing TW"),
                                  QStringLiteral("WenQuanYi Zen Hei")};
    for (const QString& face : TraditionalChineseFaces())
        QFont::insertSubstitutions(face, substitutes);
    // The forms' Latin face: its stand-in for Latin letters, then the Traditional Chinese face
    // for the Chinese characters of its captions, ahead of the system's fallback.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), substitutes.first()});
}

} // namespace kx
