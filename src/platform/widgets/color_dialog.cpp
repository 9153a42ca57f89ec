/*
 * Builds Qt's colour dialog with its captions translated in code. Making a dialog first installs
 * one translator on the application object, which Qt then consults when it looks up texts;
 * ChooseColor runs such a dialog and reads the result.
 */
#include "platform/widgets/color_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QHash>
#include <QTranslator>
#include <memory>

namespace kx {

namespace {

// Qt ships no Traditional Chinese texts here; the dialog's own strings are few. Installed once
// for the process, so "OK" and "Cancel" of Qt's standard buttons read Chinese everywhere.
class ColorDialogTexts : public QTranslator {
public:
    // The base class reports itself empty when no translation file was loaded, which would have Qt
    // treat this translator as having nothing to offer.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // The dialog's buttons take their captions from the platform theme.
        if (qstrcmp(context, "QPlatformTheme") == 0) {
            if (qstrcmp(sourceText, "OK") == 0)
                return QStringLiteral(u"確定");
            if (qstrcmp(sourceText, "Cancel") == 0)
                return QStringLiteral(u"取消");
            // A null string tells Qt that this translator has no such text, so other translators
            // or the source text are used.
            return {};
        }
        if (qstrcmp(context, "QColorDialog") != 0)
            return {};
        // Keys have to match Qt's source texts exactly, including the ampersands; a text not
        // listed here stays as Qt has it.
        static const QHash<QByteArray, QString> texts = {
            {"Hu&e:", QStringLiteral(u"色調(&E):")},
            {"&Sat:", QStringLiteral(u"飽和度(&S):")},
            {"&Val:", QStringLiteral(u"亮度(&V):")},
            {"&Red:", QStringLiteral(u"紅(&R):")},
            {"&Green:", QStringLiteral(u"綠(&G):")},
            {"Bl&ue:", QStringLiteral(u"藍(&U):")},
            {"A&lpha channel:", QStringLiteral(u"透明度(&L):")},
            {"&HTML:", QStringLiteral(u"色碼(&H):")},
            {"&Basic colors", QStringLiteral(u"基本色彩(&B)")},
            {"&Custom colors", QStringLiteral(u"自訂色彩(&C)")},
            {"&Add to Custom Colors", QStringLiteral(u"加入自訂色彩(&A)")},
            {"&Pick Screen Color", QStringLiteral(u"擷取螢幕色彩(&P)")},
            {"Select Color", QStringLiteral(u"選擇色彩")},
            {"Cursor at %1, %2\nPress ESC to cancel", QStringLiteral(u"游標位於 %1, %2\n按 ESC 取消")},
        };
        return texts.value(QByteArray(sourceText));
    }
};

void InstallTexts()
{
    static ColorDialogTexts* texts = nullptr;
    // Without an application object nothing is marked as installed, so a later call tries again.
    if (texts || !qApp)
        return;
    texts = new ColorDialogTexts;
    texts->setParent(qApp);
    QCoreApplication::installTranslator(texts);
}

} // namespace

// With a null parent the caller owns the dialog and must delete it.
QColorDialog* MakeColorDialog(const QColor& initial, QWidget* parent)
{
    InstallTexts();
    auto* dialog = new QColorDialog(initial.isValid() ? initial : QColor(Qt::white), parent);
    dialog->setObjectName(QStringLiteral("ColorDialog1"));
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QStringLiteral(u"色彩"));
    return dialog;
}

std::optional<QColor> ChooseColor(const QColor& initial, QWidget* parent)
{
    // Deletes the dialog on return; otherwise it would live as long as parent.
    std::unique_ptr<QColorDialog> dialog(MakeColorDialog(initial, parent));
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->currentColor();
}

} // namespace kx
