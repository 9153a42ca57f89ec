#pragma once
// What the print and page-settings dialogs share in building themselves: captions from the
// report engine's texts, and named group boxes and labels placed by position.
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

namespace kx {

class Form;

// The report engine's text for key ("printDialog.caption").
QString ReportCaption(const char* key);

// A group box of form captioned by the text of captionKey.
QGroupBox* MakeCaptionGroup(Form& form, const QString& name, const char* captionKey, const QRect& geometry);

// A label of form at (left, top), as wide as its text.
QLabel* MakePlacedLabel(Form& form, const QString& name, const QString& text, QWidget* parent, int left,
                        int top);

} // namespace kx
