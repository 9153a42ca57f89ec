#include "framework/core/msg_dialog.h"

#include "framework/core/main_window.h"
#include "framework/core/msg_print.h"
#include "framework/core/notice_window.h"
#include "framework/core/session.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <cmath>
#include <stdexcept>

namespace kx {

namespace {

MessageLookup& Lookup()
{
    static MessageLookup lookup;
    return lookup;
}

bool g_fullReport = true;

constexpr int kClientWidth = 415;
constexpr int kClientHeight = 282;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 4;
constexpr int kErrorButtonTop = 135;
constexpr int kSideWidth = 26;

const QColor kTeal(0x00, 0x80, 0x80);
const QColor kMaroon(0x80, 0x00, 0x00);

QFont DialogFont()
{
    QFont font(QStringLiteral(u"細明體"));
    font.setPixelSize(16);
    return font;
}

void SetTextColour(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    w->setPalette(palette);
}

// The teal caption down the left edge of a panel, one character below the other.
class SideCaption : public QWidget {
public:
    SideCaption(const QString& text, QWidget* parent) : QWidget(parent), text_(text) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kTeal);
        p.setPen(Qt::white);
        const int n = static_cast<int>(text_.size());
        if (n == 0)
            return;
        const int step = qMin(fontMetrics().height(), (height() - 4) / n);
        int y = (height() - step * n) / 2;
        for (const QChar c : text_) {
            p.drawText(QRect(0, y, width(), step), Qt::AlignCenter, QString(c));
            y += step;
        }
    }

private:
    QString text_;
};

// A lowered panel with its side caption, which follows the panel's height as the panel grows.
class SidePanel : public QFrame {
public:
    SidePanel(const QString& name, const QString& caption, QWidget* parent)
        : QFrame(parent), side_(new SideCaption(caption, this))
    {
        setObjectName(name);
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
        QFont small = font();
        small.setPixelSize(14);
        side_->setFont(small);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        side_->setGeometry(1, 1, kSideWidth, height() - 2);
    }

private:
    SideCaption* side_;
};

// A one-line label as tall as the characters of its font. The dialog was laid out for a face
// whose line is 16 pixels; the faces that stand in for it elsewhere have far taller lines,
// which would push the second message line out of its panel.
class MsgLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        const QFontMetrics fm = fontMetrics();
        return {fm.horizontalAdvance(text()), InkHeight() + 2};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(0, InkTop() + 1, text());
    }

private:
    // Above and below the baseline of a full-height ideograph.
    int InkTop() const { return -fontMetrics().boundingRect(QChar(0x570B)).top(); }
    int InkHeight() const { return fontMetrics().boundingRect(QChar(0x570B)).height(); }
};

QLabel* MakeLabel(const QString& name, QWidget* parent, int left, int top)
{
    auto* label = new MsgLabel(parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

void SetCaption(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
    // A line longer than its panel is cut at the edge: the whole text stays readable as a tip.
    const QWidget* panel = label->parentWidget();
    label->setToolTip(panel && label->geometry().right() >= panel->width() ? text : QString());
}

QPlainTextEdit* MakeMemo(const QString& name, QWidget* parent, const QColor& colour)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTextColour(memo, colour);
    return memo;
}

// The lines of a message text, as a string list would read them: CR LF, LF or CR ends a line,
// and a text that is blank after trimming has none.
QStringList TextLines(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Round as the platform does: halves go to the even neighbour.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(0, kErrorButtonTop, kButtonWidth, kButtonHeight);
    button->setIconSize(QSize(ButtonGlyphSize, ButtonGlyphSize));
    return button;
}

// Releases the dialog on every path, unless its parent already took it along.
struct DialogOwner {
    QPointer<TMsg_f> dialog;
    ~DialogOwner() { delete dialog.data(); }
};

} // namespace

void SetMessageLookup(MessageLookup lookup) { Lookup() = std::move(lookup); }

bool LastFullReport() { return g_fullReport; }

std::optional<ButtonRow> ButtonRowFor(QChar c)
{
    const ButtonGlyph ok = ButtonGlyph::Ok, cancel = ButtonGlyph::Cancel;
    switch (c.unicode()) {
    case u'1':
        return ButtonRow{QStringLiteral(u"確定"), MsgOk, ok, true, false};
    case u'2':
        return ButtonRow{QStringLiteral(u"取消"), MsgCancel, cancel, false, false};
    case u'3':
        return ButtonRow{QStringLiteral(u"是"), MsgYes, ok, true, false};
    case u'4':
        return ButtonRow{QStringLiteral(u"否"), MsgNo, cancel, false, false};
    case u'5':
        return ButtonRow{QStringLiteral(u"忽略"), MsgIgnore, ButtonGlyph::Ignore, false, false};
    case u'6':
        return ButtonRow{QStringLiteral(u"全部"), MsgAll, ButtonGlyph::All, false, false};
    case u'7':
        return ButtonRow{QStringLiteral(u"重試"), MsgRetry, ButtonGlyph::Retry, false, false};
    case u'8':
        return ButtonRow{QStringLiteral(u"列印"), 0, ButtonGlyph::Print, false, true};
    case u'9':
        return ButtonRow{QStringLiteral(u"結束"), MsgCancel, cancel, false, false};
    case u'A':
        return ButtonRow{QStringLiteral(u"繼續"), MsgRetry, ok, false, false};
    default:
        return std::nullopt;
    }
}

TMsg_f::TMsg_f(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TMsg_f"));
    setWindowTitle(QStringLiteral(u"訊息視窗"));
    setFont(DialogFont());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, DlgColor.isValid() ? DlgColor : QColor(0xC0, 0xC0, 0xC0));
    setPalette(palette);
    setFixedSize(kClientWidth, kClientHeight);

    plMsg = new SidePanel(QStringLiteral("plMsg"), QStringLiteral(u"訊息"), this);
    plMsg->setGeometry(12, 12, 392, 44);
    imIcon = new QLabel(plMsg);
    imIcon->setObjectName(QStringLiteral("imIcon"));
    imIcon->setGeometry(35, 5, KindIconSize, KindIconSize);
    lbMsg1 = MakeLabel(QStringLiteral("lbMsg1"), plMsg, 74, 5);
    lbMsg2 = MakeLabel(QStringLiteral("lbMsg2"), plMsg, 74, 23);

    plSol = new SidePanel(QStringLiteral("plSol"), QStringLiteral(u"解決方法"), this);
    plSol->setGeometry(12, 60, 392, 67);
    lbSol1 = MakeLabel(QStringLiteral("lbSol1"), plSol, 37, 5);
    lbSol2 = MakeLabel(QStringLiteral("lbSol2"), plSol, 37, 25);
    lbSol3 = MakeLabel(QStringLiteral("lbSol3"), plSol, 37, 45);

    mmErr = MakeMemo(QStringLiteral("mmErr"), this, Qt::red);
    mmErr->setGeometry(12, 12, 392, 115);
    mmErr->hide();

    plOrgMsg = new SidePanel(QStringLiteral("plOrgMsg"), QStringLiteral(u"原文訊息"), this);
    plOrgMsg->setGeometry(12, 167, 392, 99);
    mmOrgMsg = MakeMemo(QStringLiteral("mmOrgMsg"), plOrgMsg, kMaroon);
    mmOrgMsg->setGeometry(kSideWidth + 3, 2, 392 - kSideWidth - 5, 95);
    plOrgMsg->hide();

    bt1 = MakeButton(QStringLiteral("bt1"), QStringLiteral(u"確定"), this);
    bt2 = MakeButton(QStringLiteral("bt2"), QStringLiteral(u"取消"), this);
    bt3 = MakeButton(QStringLiteral("bt3"), QStringLiteral(u"說明"), this);
    for (QPushButton* b : {bt1, bt2, bt3})
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonClicked(b); });
}

QPushButton* TMsg_f::Button(int number) const
{
    return findChild<QPushButton*>(QStringLiteral("bt%1").arg(number), Qt::FindDirectChildrenOnly);
}

void TMsg_f::reject() { done(MsgCancel); }

void TMsg_f::ButtonClicked(QPushButton* button)
{
    if (button->property("Prints").toBool()) {
        PrtClick(*this);
        return;
    }
    if (const int result = button->property("ModalResult").toInt())
        done(result);
}

void TMsg_f::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FocusDefaultButton();
        LayoutOriginalMessage();
        if (centred_)
            CentreOverMainWindow(this);
    }
    QDialog::showEvent(event);
}

void TMsg_f::FocusDefaultButton()
{
    // In the order 1, 2, 3: the last marked button wins.
    for (int i = 1; i <= 3; ++i) {
        QPushButton* b = Button(i);
        if (!b->isHidden() && b->property("Tag").toInt() == 1) {
            b->setDefault(true);
            b->setFocus();
        }
    }
}

void TMsg_f::LayoutOriginalMessage()
{
    if (OrgMsgText.isEmpty()) {
        plOrgMsg->hide();
        return;
    }
    // Below the lowest panel, with the gap that separates the message and solution panels.
    const int gap = plSol->y() - (plMsg->y() + plMsg->height());
    const QFrame* lowest = plSol->isHidden() ? plMsg : plSol;
    plOrgMsg->move(plOrgMsg->x(), lowest->y() + lowest->height() + gap);
    mmOrgMsg->setPlainText(OrgMsgText);
    plOrgMsg->show();
    const int grow = gap + plOrgMsg->height();
    setFixedSize(width(), height() + grow);
    for (QPushButton* b : {bt1, bt2, bt3})
        b->move(b->x(), b->y() + grow);
    OrgMsgText.clear();
}

namespace {

// The message and solution lines of a plain message or a message code; returns the top of the
// buttons below the panels and sets buttons to the table's code for a message code.
int FillMessage(TMsg_f& dlg, const QString& Kind, const QString& Msg1, const QString& Msg2,
                const QColor& MsgColor, const QColor& SolColor, QString& buttons)
{
    QString message = Msg1, solution = Msg2;
    if (Kind.size() >= 2) {
        const std::optional<MessageRow> row = Lookup() ? Lookup()(Kind) : std::nullopt;
        message += row ? row->MSG1_MS : QString();
        solution += row ? row->MSG2_MS : QString();
        buttons = row ? row->BTN_MS : QString();
    }
    QStringList messageLines = TextLines(message);
    const QStringList solutionLines = TextLines(solution);
    if (messageLines.isEmpty())
        messageLines = {QStringLiteral(u"查無訊息代碼：") + Kind};

    SetCaption(dlg.lbMsg1, messageLines.value(0));
    SetCaption(dlg.lbMsg2, messageLines.value(1));
    if (dlg.lbMsg2->text().isEmpty())
        dlg.lbMsg1->move(dlg.lbMsg1->x(), RoundHalfEven((dlg.plMsg->height() - dlg.lbMsg1->height()) / 2.0));

    int buttonTop = dlg.plMsg->y() + dlg.plMsg->height() + 10;

    QList<QLabel*> solutionLabels{dlg.lbSol1, dlg.lbSol2, dlg.lbSol3};
    dlg.plSol->setHidden(solutionLines.isEmpty());
    if (!solutionLines.isEmpty()) {
        SetCaption(dlg.lbSol1, solutionLines.value(0));
        SetCaption(dlg.lbSol2, solutionLines.value(1));
        SetCaption(dlg.lbSol3, solutionLines.value(2));
        const int step = dlg.lbSol3->y() - dlg.lbSol2->y();
        for (int k = 4; k <= solutionLines.size(); ++k) {
            QLabel* label = MakeLabel(QStringLiteral("lbSol%1").arg(k), dlg.plSol, 0, 0);
            label->setFont(dlg.lbSol3->font());
            label->move(dlg.lbSol3->x(), dlg.lbSol3->y() + (k - 3) * step);
            SetCaption(label, solutionLines.at(k - 1));
            dlg.plSol->resize(dlg.plSol->width(), dlg.plSol->height() + step);
            solutionLabels.append(label);
        }
        buttonTop += dlg.plSol->height() + 5;
    }

    QColor messageColour = MsgColor, solutionColour = SolColor;
    if (Kind == u"C0104")
        std::swap(messageColour, solutionColour);
    SetTextColour(dlg.lbMsg1, messageColour);
    SetTextColour(dlg.lbMsg2, messageColour);
    for (QLabel* label : solutionLabels)
        SetTextColour(label, solutionColour);
    return buttonTop;
}

// Shows, places and configures the three buttons after the button code; returns the top of
// the first visible one.
int PlaceButtons(TMsg_f& dlg, const QString& code, int buttonTop)
{
    // A code shorter than three characters hides the buttons it does not name.
    const auto codeAt = [&code](int i) { return i < code.size() ? code.at(i) : QChar(u'0'); };
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        shown += codeAt(i) != u'0';
    // The outer width: the frame is not known before the window is shown, so this is the
    // client width here, which centres the buttons under the panels.
    int left = RoundHalfEven((dlg.frameGeometry().width() - kButtonWidth * shown - kButtonGap * (shown - 1))
                             / 2.0);
    int firstTop = -1;
    for (int i = 1; i <= 3; ++i) {
        QPushButton* b = dlg.Button(i);
        const QChar c = codeAt(i - 1);
        if (c == u'0') {
            b->hide();
            continue;
        }
        b->move(left, buttonTop);
        b->show();
        if (firstTop < 0)
            firstTop = b->y();
        left += b->width() + kButtonGap;
        b->setProperty("Tag", 0);
        b->setIcon(QIcon());
        b->setProperty("Prints", false);
        b->setProperty("ModalResult", 0);
        if (const std::optional<ButtonRow> row = ButtonRowFor(c)) {
            b->setText(row->caption);
            b->setProperty("ModalResult", row->result);
            b->setIcon(ButtonGlyphIcon(row->glyph));
            b->setProperty("Tag", row->isDefault ? 1 : 0);
            b->setProperty("Prints", row->prints);
        }
    }
    return firstTop < 0 ? buttonTop : firstTop;
}

} // namespace

int ShowMsg(const QString& Kind, const QString& Msg1, const QString& Msg2, const QString& BtnCode, int Top,
            int Left, bool FullReport, const QColor& MsgColor, const QColor& SolColor)
{
    if (Kind.isEmpty())
        throw std::invalid_argument("ShowMsg: the message kind is empty");

    CloseNotice();
    g_fullReport = FullReport;

    DialogOwner owner{new TMsg_f(AppMainWindow())};
    TMsg_f& dlg = *owner.dialog;
    QString buttons = BtnCode;
    int buttonTop = 0;
    if (Kind == u"X") {
        buttons = FullReport ? QStringLiteral("A98") : QStringLiteral("082");
        dlg.mmErr->setPlainText(QString(Msg1).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        dlg.mmErr->show();
        dlg.mmErr->raise();
        buttonTop = kErrorButtonTop;
    } else {
        buttonTop = FillMessage(dlg, Kind, Msg1, Msg2, MsgColor, SolColor, buttons);
    }

    dlg.imIcon->clear();
    dlg.imIcon->setPixmap(KindIconPixmap(KindIconFor(Kind)));

    if (buttons.isEmpty())
        buttons = QStringLiteral("001");
    const int firstTop = PlaceButtons(dlg, buttons, buttonTop);

    // The gap below the buttons equals the gap between the lowest panel and the buttons.
    const QFrame* lowest = dlg.plSol->isHidden() ? dlg.plMsg : dlg.plSol;
    dlg.setFixedSize(kClientWidth, dlg.bt1->height() + 2 * firstTop - (lowest->y() + lowest->height()));

    if (Top != 0 || Left != 0) {
        dlg.SetCentred(false);
        dlg.move(Left, Top);
    }
    return dlg.exec();
}

} // namespace kx
