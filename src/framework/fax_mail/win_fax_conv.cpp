/*
 * Builds the command text for one fax recipient from SendFaxParams and the dialling settings, and
 * pokes it over a DDE link. SetWinFaxLink has to open link_ before Execute can succeed.
 */
#include "framework/fax_mail/win_fax_conv.h"

#include <QLocale>

namespace kx {

QString TDdeWinFaxConv::FormatPhoneNo() const
{
    QString digits;
    for (const QChar c : SendFaxParams.PhoneNumber) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    const QString area = digits.left(3);
    const QString local = digits.mid(3);
    QString body;
    // Fewer than ten digits count as a number without area code: 5551234 splits into 555 and 1234
    // and is joined again. 2125551234 becomes 5551234 when 212 is the local code to remove, else
    // the long-distance prefix goes before all ten digits.
    if (local.size() < 7)
        body = area + local;
    else if (RemoveLocalAreaCode && area == LocalAreaCode)
        body = local;
    else
        body = LongDistancePrefix + area + local;
    return DialPrefix + body;
}

QString TDdeWinFaxConv::RecipientCommand() const
{
    const TSendFaxParams& p = SendFaxParams;
    QString time, date;
    if (IncludeSendDateTime) {
        time = p.SendDateTime.toString(QStringLiteral("hh:mm:ss"));
        date = p.SendDateTime.toString(QStringLiteral("MM/dd/yy"));
    }
    const QStringList fields{DialAsEntered ? p.PhoneNumber : FormatPhoneNo(),
                             time,
                             date,
                             p.RecipientName,
                             p.RecipientCompany,
                             p.Subject,
                             p.Keywords,
                             p.BillingCode,
                             p.BftFax};
    QString command = QStringLiteral("recipient(");
    // Fields count by position, so an empty one still goes in as a pair of quotes.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            command += u',';
        command += u'"' + fields[i] + u'"';
    }
    return command + u')';
}

bool TDdeWinFaxConv::SetWinFaxLink() { return link_.Open(L"FAXMNG32", L"TRANSMIT"); }

bool TDdeWinFaxConv::Execute() { return link_.Poke(L"sendfax", RecipientCommand().toStdWString()); }

} // namespace kx
