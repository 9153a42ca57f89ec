#include "platform/widgets/controls/picture_mask.h"

#include <QScopeGuard>

namespace kx {

namespace {

// Reads a picture from left to right into regular-expression text.
class PictureReader {
public:
    explicit PictureReader(const QString& picture) : p_(picture) { }

    // A sequence of items up to one of the stop characters (not consumed) or the end.
    QString Sequence(QStringView stops)
    {
        QString out;
        while (i_ < p_.size() && !stops.contains(p_[i_]))
            out += Item();
        return out;
    }

private:
    QString Item()
    {
        const QChar c = p_[i_++];
        // Groups and repeats read themselves recursively; nested deeper than any real mask,
        // they stand for themselves, so a broken mask cannot overflow the stack.
        if (depth_ >= kMaxDepth)
            return QRegularExpression::escape(QString(c));
        ++depth_;
        const auto leave = qScopeGuard([this] { --depth_; });
        switch (c.unicode()) {
        case u'#':
            return QStringLiteral("[0-9]");
        case u'?':
        case u'&':
        case u'~':
            return QStringLiteral("\\p{L}");
        case u'@':
        case u'!':
            return QStringLiteral(".");
        case u';':
            return i_ < p_.size() ? QRegularExpression::escape(QString(p_[i_++])) : QString();
        case u'[': {
            const QString inner = Sequence(u"]");
            Skip(u']');
            return QStringLiteral("(?:%1)?").arg(inner);
        }
        case u'{': {
            QStringList choices{Sequence(u",}")};
            while (i_ < p_.size() && p_[i_] == u',') {
                ++i_;
                choices << Sequence(u",}");
            }
            Skip(u'}');
            return QStringLiteral("(?:%1)").arg(choices.join(u'|'));
        }
        case u'*': {
            int start = i_;
            while (i_ < p_.size() && p_[i_].isDigit())
                ++i_;
            const QString count = p_.mid(start, i_ - start);
            if (i_ >= p_.size())
                return {};
            const QString item = Item();
            return count.isEmpty() ? QStringLiteral("(?:%1)*").arg(item)
                                   : QStringLiteral("(?:%1){%2}").arg(item, count);
        }
        default:
            return QRegularExpression::escape(QString(c));
        }
    }

    void Skip(QChar close)
    {
        if (i_ < p_.size() && p_[i_] == close)
            ++i_;
    }

    static constexpr int kMaxDepth = 64;

    const QString& p_;
    int i_ = 0;
    int depth_ = 0;
};

} // namespace

QString PictureRegex(const QString& picture)
{
    // Outside any group a closing character or a comma stands for itself.
    const QString body = PictureReader(picture).Sequence({});
    return QRegularExpression::anchoredPattern(body);
}

PictureValidator::PictureValidator(const QString& picture, QObject* parent)
    : QValidator(parent), picture_(picture), regex_(PictureRegex(picture))
{
}

QValidator::State PictureValidator::validate(QString& input, int&) const
{
    const QRegularExpressionMatch m = regex_.match(input, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (m.hasMatch())
        return Acceptable;
    return m.hasPartialMatch() ? Intermediate : Invalid;
}

} // namespace kx
