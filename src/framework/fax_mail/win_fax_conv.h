#pragma once
// The desktop fax program's DDE conversation: each recipient is announced as a "recipient(...)"
// command poked to item "sendfax" before the pages are printed to its fax printer.
#include "platform/os/fax_service.h"

#include <QDateTime>
#include <QString>

namespace kx {

struct TSendFaxParams {
    QString PhoneNumber;
    QDateTime SendDateTime = QDateTime::currentDateTime();
    QString RecipientName;
    QString RecipientCompany;
    QString Subject;
    QString Keywords;
    QString BillingCode;
    QString BftFax = QStringLiteral("Fax");
};

class TDdeWinFaxConv {
public:
    bool IncludeSendDateTime = false;
    QString LocalAreaCode;
    bool RemoveLocalAreaCode = false;
    QString DialPrefix;
    QString LongDistancePrefix;
    TSendFaxParams SendFaxParams;
    bool DialAsEntered = true;

    // The number to dial for SendFaxParams.PhoneNumber: digits only, area code (three digits)
    // dropped or prefixed as the settings say.
    QString FormatPhoneNo() const;
    // The recipient command Execute pokes.
    QString RecipientCommand() const;
    // Opens the link to service FAXMNG32, topic TRANSMIT.
    bool SetWinFaxLink();
    // Pokes the recipient command; false when the link is not open or the poke failed.
    bool Execute();

private:
    os::DdeTextConversation link_;
};

} // namespace kx
