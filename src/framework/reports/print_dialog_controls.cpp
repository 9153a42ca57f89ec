/*
 * Builds captioned group boxes and labels for dialogs, registering each with the form under its
 * name through Own.
 */
#include "framework/reports/print_dialog_controls.h"

#include "platform/report/texts/report_texts.h"
#include "platform/widgets/forms/form.h"

#include <QGroupBox>
#include <QLabel>

namespace kx {

QString ReportCaption(const char* key) { return report::ReportText(QString::fromLatin1(key)); }

QGroupBox* MakeCaptionGroup(Form& form, const QString& name, const char* captionKey, const QRect& geometry)
{
    auto* group = form.Own(name, new QGroupBox(ReportCaption(captionKey), &form));
    group->setGeometry(geometry);
    return group;
}

// The size is fitted once, to the text given here; a caller that sets another text later has to
// size the label itself.
QLabel* MakePlacedLabel(Form& form, const QString& name, const QString& text, QWidget* parent, int left,
                        int top)
{
    auto* label = form.Own(name, new QLabel(text, parent));
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace kx
