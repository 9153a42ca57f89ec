/*
 * Builds a dialog that edits a memo's text and its first display format. The memo is read in the
 * constructor and not written to: after the dialog is accepted, the caller fetches the results
 * with Text and Formats. Changing the category refills the format list through FillFormats, and
 * formats_ holds the memo's formats as they were on opening, so that those after the first survive
 * the edit.
 */
#include "platform/report/designer/memo_editor.h"

#include "platform/data/dataset.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"
#include "platform/report/texts/report_texts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kx::report {

namespace {

QString T(const char* key) { return ReportText(QString::fromLatin1(key)); }

// Categories in the order the combo box lists them. Text comes first and is therefore the fallback
// when a memo's kind is not in the list.
constexpr FormatKind kCategories[] = {FormatKind::Text, FormatKind::Number, FormatKind::DateTime,
                                      FormatKind::Boolean};

// Suggestions for a category. Text has none, and the user may type a format that is not listed.
QStringList BuiltInFormats(FormatKind kind)
{
    switch (kind) {
    case FormatKind::Number:
        return {QStringLiteral("#,##0"), QStringLiteral("#,##0.00"), QStringLiteral("0.00"),
                QStringLiteral("%g")};
    case FormatKind::DateTime:
        return {QStringLiteral("yyyy/mm/dd"), QStringLiteral("yyyy-mm-dd"), QStringLiteral("hh:nn:ss"),
                QStringLiteral("yyyy/mm/dd hh:nn")};
    case FormatKind::Boolean:
        return {QStringLiteral(u"是,否"), QStringLiteral("True,False")};
    case FormatKind::Text:
        break;
    }
    return {};
}

} // namespace

MemoEditor::MemoEditor(const MemoView& memo, const Report* report, const MemoEditorOptions& options,
                       QWidget* parent)
    : QDialog(parent), options_(options), formats_(memo.formats)
{
    setObjectName(QStringLiteral("MemoEditor"));
    setWindowTitle(
        T(options.simplified ? "designer.memoEditor.simpleCaption" : "designer.memoEditor.caption"));
    resize(520, 360);
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    layout->addWidget(pages);

    auto* textPage = new QWidget(pages);
    auto* textLayout = new QVBoxLayout(textPage);
    btInsertField = new QPushButton(T("designer.memoEditor.insertField"), textPage);
    btInsertField->setToolTip(T("designer.memoEditor.insertField"));
    auto* fields = new QMenu(btInsertField);
    // Without a report the menu stays empty. A dataset name that FindDataset cannot resolve still
    // gets a submenu, but one without fields.
    if (report) {
        for (const QString& name : report->DatasetNames()) {
            QMenu* sub = fields->addMenu(name);
            if (Dataset* dataset = report->FindDataset(name)) {
                for (int i = 0; i < dataset->FieldCount(); ++i) {
                    const QString field = dataset->Fields(i)->FieldName();
                    sub->addAction(field, this, [this, name, field] {
                        // Inserts at the cursor and replaces selected text. Dataset Orders with
                        // field Name gives [Orders."Name"]. Both names are captured as copies
                        // because the loop variables are gone by the time of the click.
                        mmText->insertPlainText(QStringLiteral("[%1.\"%2\"]").arg(name, field));
                    });
                }
            }
        }
    }
    btInsertField->setMenu(fields);
    textLayout->addWidget(btInsertField, 0, Qt::AlignLeft);
    mmText = new QPlainTextEdit(memo.text, textPage);
    mmText->setObjectName(QStringLiteral("mmText"));
    textLayout->addWidget(mmText);
    pages->addTab(textPage, T("designer.memoEditor.textPage"));

    auto* formatPage = new QWidget(pages);
    auto* form = new QFormLayout(formatPage);
    cbCategory = new QComboBox(formatPage);
    for (FormatKind kind : kCategories) {
        // Rows can be missing here, so the kind is stored as item data and looked up by that, not
        // by row number.
        if (options.simplified && kind == FormatKind::Boolean)
            continue;
        cbCategory->addItem(ReportText(QStringLiteral("designer.format.%1").arg(int(kind))), int(kind));
    }
    cbFormat = new QComboBox(formatPage);
    cbFormat->setEditable(true);
    cbFieldKind = new QComboBox(formatPage);
    // Relies on the field kinds being consecutive numbers from skNone to skCPTI. The number is
    // both the end of the text key and the stored data.
    for (int k = int(TfrxKXFieldKind::skNone); k <= int(TfrxKXFieldKind::skCPTI); ++k)
        cbFieldKind->addItem(ReportText(QStringLiteral("designer.fieldKind.%1").arg(k)), k);
    form->addRow(T("designer.memoEditor.category"), cbCategory);
    form->addRow(T("designer.memoEditor.format"), cbFormat);
    form->addRow(T("designer.memoEditor.fieldKind"), cbFieldKind);
    pages->addTab(formatPage, T("designer.memoEditor.formatPage"));

    const DisplayFormat first = memo.FirstFormat();
    // findData returns -1 for a kind that is not listed, such as Boolean in simplified mode, and
    // max turns that into the first row.
    cbCategory->setCurrentIndex(std::max(0, cbCategory->findData(int(first.kind))));
    FillFormats();
    // Has to follow FillFormats, which sets the edit text itself and blanks it for the Text
    // category.
    cbFormat->setEditText(first.formatString);
    cbFieldKind->setCurrentIndex(std::max(0, cbFieldKind->findData(int(first.fieldKind))));
    // Connected after the initial values are set, so choosing the first category above does not
    // trigger a second fill.
    connect(cbCategory, &QComboBox::currentIndexChanged, this, [this] { FillFormats(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(T("button.ok"), this);
    btCancel = new QPushButton(T("button.cancel"), this);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Rebuilds the suggestions for the current category. The typed text is saved first because
// clearing the combo box and adding rows both change it.
void MemoEditor::FillFormats()
{
    const auto kind = FormatKind(cbCategory->currentData().toInt());
    const QString typed = cbFormat->currentText();
    cbFormat->clear();
    if (kind == FormatKind::DateTime) {
        for (const QString& entry : options_.extraDateFormats) {
            const qsizetype semicolon = entry.indexOf(u';');
            // The whole entry is shown but the part after the first semicolon is stored:
            // "Short;yyyy-mm-dd" stores yyyy-mm-dd. An entry without a semicolon stores itself.
            cbFormat->addItem(entry, semicolon < 0 ? entry : entry.mid(semicolon + 1));
        }
    }
    for (const QString& format : BuiltInFormats(kind))
        cbFormat->addItem(format, format);
    // A typed format survives a change between the other categories, while switching to Text
    // clears it.
    cbFormat->setEditText(kind == FormatKind::Text ? QString() : typed);
}

QString MemoEditor::Text() const { return mmText->toPlainText(); }

std::vector<DisplayFormat> MemoEditor::Formats() const
{
    std::vector<DisplayFormat> formats = formats_;
    DisplayFormat first;
    first.kind = FormatKind(cbCategory->currentData().toInt());
    // A listed entry reads "description;format": the format is what is kept.
    const int index = cbFormat->findText(cbFormat->currentText());
    // Text equal to a listed row yields that row's stored format; other text is taken as typed.
    first.formatString = index >= 0 ? cbFormat->itemData(index).toString() : cbFormat->currentText();
    first.fieldKind = TfrxKXFieldKind(cbFieldKind->currentData().toInt());
    // A memo that had no formats still has none if the fields are left at their defaults, so
    // accepting the dialog unchanged adds no entry.
    const bool plain = first == DisplayFormat();
    if (formats.empty()) {
        if (!plain)
            formats.push_back(first);
    } else {
        // An existing first format is overwritten even by a default one. Removing it would move
        // the second format into first place.
        formats.front() = first;
    }
    return formats;
}

} // namespace kx::report
