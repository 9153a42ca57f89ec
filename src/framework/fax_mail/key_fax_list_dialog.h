#pragma once
// The recipient list of a fax or mail: the user checks and completes the fax numbers or mail
// addresses (and PDF passwords) of the preview's list; the contact picker fills addresses from
// a customer's contacts. Both are made once and kept for the process.
#include "framework/reports/fax_list.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/forms/form.h"

class QPushButton;

namespace kx {

class DataGrid;
class DBComboDlg;

enum FaxListMode : int { flmFax = 1, flmMail = 2 };

class TKeyFaxList_f : public Form {
    Q_OBJECT
public:
    explicit TKeyFaxList_f(QWidget* parent = nullptr);

    Dataset qyFax; // rows in memory only, never written to a table
    DataSource dsFax;
    DataGrid* gdFax;
    DBComboDlg* edMail;
    QPushButton* btOK;
    QPushButton* btCancel;
    QPushButton* btHelp;
    int Mode = flmFax;

    // Fills the rows from list and shows the columns of the mode.
    void Fill(const TKXFaxListArray& list, int mode, int content);
    // Writes the edited numbers, addresses and passwords back to list.
    void WriteBack(TKXFaxListArray& list);
    // Opens the contact picker for the current row (only with a recipient code).
    void PickContacts();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButtons();
};

TKeyFaxList_f& KeyFaxList_f();

// Shows the list of mode (1 fax, 2 mail; content 26 adds the PDF password column); true when
// confirmed, and then list holds the edits. Cancel leaves list as it was.
bool ShowKeyFaxList(TKXFaxListArray& list, int mode, int content);

class TKeyFaxMail_f : public Form {
    Q_OBJECT
public:
    explicit TKeyFaxMail_f(QWidget* parent = nullptr);

    Dataset qyMan;
    DataSource dsMan;
    DataGrid* gdMan;
    QPushButton* btOK;
    QPushButton* btCancel;

    // Reads the contacts of customer cusId of the session's company, all unchecked.
    void Load(const QString& cusId);
    // Toggles the check of row recNo.
    void Toggle(int recNo);
    // mail followed by the checked contacts' addresses, ";"-separated.
    QString Result(const QString& mail) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

TKeyFaxMail_f& KeyFaxMail_f();

// Shows the contacts of customer cusId; on OK returns true with the new address text (mail
// plus the checked contacts' addresses) in DlgResult[0].
bool ShowKeyFaxMail(const QString& cusId, const QString& mail);

} // namespace kx
