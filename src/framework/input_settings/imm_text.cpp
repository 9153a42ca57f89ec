// The settings text of a form: one line of ten TAB-separated fields per record that holds
// something, lines joined by CR LF. Reading applies what each line holds up to its first error.
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/imm_values.h"

#include "platform/widgets/forms/components.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include <QStringList>

namespace kx {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// A separator inside a text field would shift every field after it when read back.
QString FieldText(QString text)
{
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

bool ReadColor(const QString& text, int& color)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        color = value;
    return ok;
}

// Fills a record from one line; stops at the first field it cannot read.
void ReadLine(TKXFormImm& imm, const QStringList& f)
{
    TKXControlIMM* r = imm.GetControlIMM(f[0], true);
    r->IMM = f[1];
    if (SortsAfterZero(r->IMM))
        imm.SetIMM_Enabled(true);
    r->TabStop = f[2];
    if (!ReadColor(f[3], r->FontColor))
        return;
    r->NextRow = f[4] == u"1";
    r->LongHint = f[5];
    if (f.size() > 6 && !ReadColor(f[6], r->LongColor))
        return;
    if (f.size() > 7)
        r->DefGetPrev = f[7] == u"1";
    if (f.size() > 8 && !ReadColor(f[8], r->Color1))
        return;
    if (f.size() > 9)
        ReadColor(f[9], r->Color2);
}

QWidget* FormControl(Form* form, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    if (auto* control = qobject_cast<QWidget*>(FindComponent(form, name)))
        return control;
    return form->findChild<QWidget*>(name);
}

void ApplyRecord(Form* form, TKXFormImm& imm, TKXControlIMM* r)
{
    const qsizetype dot = r->ID.indexOf(u'.');
    if (dot < 0) {
        imm.SetControl(r, FormControl(form, r->ID));
        return;
    }
    auto* grid = qobject_cast<DataGrid*>(FormControl(form, r->ID.left(dot)));
    imm.SetGridColumn(r, grid, r->ID.mid(dot + 1));
}

void AttachGridMenu(Form* form)
{
    for (DataGrid* grid : form->findChildren<DataGrid*>()) {
        if (grid->property("kxGridMenu").toBool())
            continue;
        grid->setProperty("kxGridMenu", true);
        QObject::connect(grid, &DataGrid::indicatorButtonClicked, grid, [grid] {
            if (GridMenuHandler)
                GridMenuHandler(*grid);
        });
    }
}

} // namespace

QString GetImmOfString(Form* xForm)
{
    TKXFormImm* imm = FindFormImm(xForm);
    if (!imm)
        return {};
    QStringList lines;
    for (const auto& r : imm->ImmList()) {
        if (r->Empty())
            continue;
        lines << QStringList{FieldText(r->ID),
                             FieldText(r->IMM),
                             FieldText(r->TabStop),
                             QString::number(r->FontColor),
                             Flag(r->NextRow),
                             FieldText(r->LongHint),
                             QString::number(r->LongColor),
                             Flag(r->DefGetPrev),
                             QString::number(r->Color1),
                             QString::number(r->Color2)}
                     .join(u'\t');
    }
    return lines.join(kLineBreak);
}

void SetImmOfString(Form* xForm, const QString& cImStr)
{
    if (!xForm)
        return;
    if (GridMenuEnabled)
        AttachGridMenu(xForm);
    TKXFormImm* imm = FindFormImm(xForm);
    // Lines broken at a bare LF (a text that went through another editor) read the same.
    for (QString line : cImStr.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList fields = line.split(u'\t');
        // A record without ID could never reach a control.
        if (fields.size() < 6 || fields[0].isEmpty())
            continue;
        ReadLine(*imm, fields);
    }
    const auto& list = imm->ImmList();
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            ApplyRecord(xForm, *imm, list[i].get());
        } catch (...) {
            // One record that cannot be applied leaves the others to be applied.
        }
    }
}

} // namespace kx
