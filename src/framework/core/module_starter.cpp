/*
 * Finds a running module by its caption, or starts its file and waits for that caption to appear,
 * then hands over a text. RunModule drives this: it switches the session's company for the time of
 * the call, looks for the window, starts the process through ExecModule when needed and ends with
 * HandText. The steps share ModCaption, which ModuleCaption sets as a side effect of
 * FindModuleWindow, so that lookup has to come before anything that searches by ModCaption.
 * StartScope restores the changed globals, also when Abort leaves by exception.
 */
#include "framework/core/module_starter.h"

#include "framework/core/date_format.h"
#include "framework/core/module_caption.h"
#include "framework/core/module_window_listener.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/rights.h"
#include "framework/core/session.h"
#include "framework/core/shared_queries.h"
#include "framework/core/sql_text.h"
#include "platform/base/silent_abort.h"
#include "platform/os/debugger.h"
#include "platform/os/process_start.h"
#include "platform/widgets/application.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kx {

bool AskReopen = false;

namespace {

// Together 101 tries of 200 ms, about 20.2 seconds plus the time the lookups take.
constexpr int WaitTries = 101;
constexpr int WaitStepMs = 200;
// SendMessage waits for the module without end; a hung module must not hang this one.
constexpr int HandTextTimeoutMs = 10000;

bool IsOwn(const os::ModuleWindow& window) { return window.processId == QCoreApplication::applicationPid(); }

// What RunModule changes for one start, put back on every path.
class StartScope {
public:
    ~StartScope()
    {
        if (cursorSet_)
            QApplication::restoreOverrideCursor();
        // The window may have been closed while events ran during the wait; the QPointer is then
        // null and only the application title is put back.
        if (renamed_)
            renamed_->setWindowTitle(title_);
        if (appTitleChanged_)
            QGuiApplication::setApplicationDisplayName(appTitle_);
        CompCode = compCode_;
        CompShortName = compShortName_;
        CurPrgId = curPrgId_;
    }

    // Marks this process's window so that looking for the caption passes it by.
    void Rename(QWidget* window)
    {
        // A second rename would save the title that already ends in ">>" as the original.
        if (!window || renamed_)
            return;
        renamed_ = window;
        title_ = window->windowTitle();
        window->setWindowTitle(title_ + QStringLiteral(">>"));
        appTitle_ = QGuiApplication::applicationDisplayName();
        appTitleChanged_ = true;
        QGuiApplication::setApplicationDisplayName(appTitle_ + QStringLiteral(">>"));
    }
    void WaitCursor()
    {
        if (!cursorSet_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    // Ends the wait before the scope does. Override cursors form a stack, so cursorSet_ is cleared
    // to keep the destructor from popping one that belongs to somebody else.
    void EndWait()
    {
        if (cursorSet_)
            QApplication::restoreOverrideCursor();
        cursorSet_ = false;
        CurPrgId = curPrgId_;
    }

private:
    // These initialisers copy the globals when the scope is constructed, so it has to stand before
    // the first change to CompCode or CurPrgId.
    QString compCode_ = CompCode;
    QString compShortName_ = CompShortName;
    QString curPrgId_ = CurPrgId;
    QPointer<QWidget> renamed_;
    QString title_;
    QString appTitle_;
    bool appTitleChanged_ = false;
    bool cursorSet_ = false;
};

// Uses the same shared query as ModuleCaption, so the name is copied out and the query closed
// before the caption is composed.
QString CompanyShortName(const QString& company)
{
    Query& query = SharedQuery(1);
    query.SetSQL(QStringLiteral("select PDG_W0 from PAW0 where COMP_W0=") + QuotedN(company));
    query.Open();
    const QString name = query.Fields(0).AsString();
    query.Close();
    return name;
}

// This process's form that W stands for.
QWidget* OwnForm(const os::ModuleWindow& window, const QString& caption)
{
    if (ModuleWindowListener* listener = ModuleWindowListener::ForWindow(window))
        return listener->Window();
    // Without a listener the title decides. No match gives null, which Rename ignores.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == caption)
            return w;
    return nullptr;
}

void BringToFront(const os::ModuleWindow& window)
{
    // A window of this process is served by a direct call. One of this process without a listener
    // takes the same way as a foreign one.
    if (ModuleWindowListener* listener = IsOwn(window) ? ModuleWindowListener::ForWindow(window) : nullptr)
        listener->ShowWindow();
    else
        os::RaiseModuleWindow(window);
}

void HandText(const os::ModuleWindow& window, const QString& text)
{
    if (ModuleWindowListener* listener = IsOwn(window) ? ModuleWindowListener::ForWindow(window) : nullptr)
        listener->Receive(text);
    else
        os::SendModuleText(window, text.toStdWString(), HandTextTimeoutMs);
}

// Waits in an event loop of its own, so the program keeps painting and answering. Handlers
// therefore run during the pause and can close windows or change globals.
void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::optional<os::ModuleWindow> WaitForModuleWindow()
{
    std::optional<os::ModuleWindow> window;
    // The pause also follows a successful lookup, so a window just found gets another 200 ms
    // before it is raised and sent its text. ModCaption is read anew on each pass and must still
    // be the caption of the started module.
    for (int i = 0; i < WaitTries && !window && !Application::Terminating(); ++i) {
        window = FindModuleWindowByCaption(ModCaption);
        Pause(WaitStepMs);
    }
    return window;
}

// The order is top, left, height, width: top 10, left 20, height 300 and width 400 give
// "10,20,300,400".
QString AreaRectText()
{
    if (!AreaRect)
        return QStringLiteral("''");
    return QStringLiteral("%1,%2,%3,%4")
        .arg(AreaRect->top)
        .arg(AreaRect->left)
        .arg(AreaRect->height)
        .arg(AreaRect->width);
}

} // namespace

QString QuoteIfBlank(const QString& text) { return text.contains(u' ') ? u'"' + text + u'"' : text; }

QString ModuleFile(const QString& program)
{
    for (const char* extension : {".qel", ".exe"}) {
        const QString path = ExeDir + u'/' + program + QLatin1String(extension);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QStringList ModuleParameters(const QString& param11, const QString& param12)
{
    // Two apostrophes stand for "no value" in the places that use this. param12 goes in as it is,
    // even when empty.
    const QString none = QStringLiteral("''");
    // The user code needs no QuoteIfBlank here: every entry reaches the module as one argument
    // (the Windows process start quotes what has blanks).
    return {CompCode,
            UserCode,
            none,
            QString::number(UserNo),
            CurPrgId,
            QString::number(TopMin),
            FormatDate(ShortDateFormat, LoginDate),
            DateFmt,
            DateSys,
            RightsOn,
            param11.isEmpty() ? none : param11,
            param12,
            AreaRectText(),
            Param14 ? QStringLiteral("T") : none,
            QString::number(LangId)};
}

std::optional<os::ModuleWindow> FindModuleWindowByCaption(const QString& caption)
{
    // Our own socket would be asked by the thread that has to answer it.
    if (ModuleWindowListener* listener = ModuleWindowListener::ForCaption(caption))
        return listener->AsModuleWindow();
    return os::FindModuleWindow(caption.toStdWString());
}

// Also leaves the composed caption in ModCaption, which RunModule, ExecModule and
// WaitForModuleWindow go on to use.
std::optional<os::ModuleWindow> FindModuleWindow(const QString& FormType)
{
    return FindModuleWindowByCaption(ModuleCaption(FormType, QString()));
}

void ShowModuleWindow(const os::ModuleWindow& window)
{
    if (ModuleWindowListener* listener = IsOwn(window) ? ModuleWindowListener::ForWindow(window) : nullptr)
        listener->ShowWindow();
    else
        os::ShowModuleWindow(window);
}

void ExecModule(const QString& Path, const QString& FormType, const QStringList& Params, bool Force)
{
    // The lookup stands in the initialiser and so runs even with Force or a debugger: it sets
    // ModCaption for the search after the start.
    if (const auto window = FindModuleWindow(FormType); window && !os::DebuggerAttached() && !Force) {
        kx::ShowModuleWindow(*window);
        return;
    }
    std::vector<std::wstring> arguments;
    for (const QString& p : Params)
        arguments.push_back(p.toStdWString());
    // Waiting twenty seconds for a module that never started would tell the user nothing.
    if (!os::StartProcess(Path.toStdWString(), arguments)) {
        ShowMsg(QStringLiteral("E"),
                QStringLiteral(u"無法啟動 ") + QFileInfo(Path).completeBaseName() + QStringLiteral(u" 程式"),
                QStringLiteral("(process start failed: ") + Path + u')', QStringLiteral("001"));
        Abort();
    }
    os::DiscardPendingInput();
    // A single try, without waiting; a module that needs longer to show its window is left to the
    // caller, as RunModule does with WaitForModuleWindow.
    if (const auto window = FindModuleWindowByCaption(ModCaption))
        BringToFront(*window);
}

void RunModule(const QString& ProgId, const QString& FormType, const QString& Data, bool Force,
               const QString& Param11, const QString& Company, const QString& Param12)
{
    StartScope scope;
    // The company has to change before the first lookup, since it is part of the caption: "A6D
    // 庫存查詢" for company 021 with short name ABC becomes "A6D 庫存查詢 (ABC)(021)" when LangId is 0 and
    // NoCompInCaption is off.
    if (!Company.isEmpty() && Company != CompCode) {
        CompCode = Company;
        CompShortName = CompanyShortName(Company);
    }
    auto window = FindModuleWindow(FormType);
    // A hit in this process is renamed with ">>", which makes its listener follow the new title.
    // The second lookup can then find a copy in another process, or nothing, and a new one is
    // started.
    if (window && IsOwn(*window)) {
        scope.Rename(OwnForm(*window, ModCaption));
        window = FindModuleWindow(FormType);
    }
    bool reopen = false;
    // Answer 6 drops the window found, so the start branch below is taken, and reopen makes
    // ExecModule skip its own check for a running copy.
    if (AskReopen && window && !Force
        && ShowMsg(QStringLiteral("W"), QStringLiteral(u"該程式已被開啟,是否繼續開啟 ?"), QString(),
                   QStringLiteral("034"))
            == 6) {
        reopen = true;
        window.reset();
    }

    QString program = ProgId;
    if (window && !Force) {
        kx::ShowModuleWindow(*window);
    } else {
        // CurPrgId is what the module receives as its program id, while program names the file.
        // AP8_B, for example, passes "AP8_B" but starts AXY.qel or AXY.exe, and its text begins
        // with "AXY;".
        if (ProgId == u"A63" && PrgId == u"C06_1") {
            CurPrgId = PrgId;
        } else if (ProgId == u"AP8_B") {
            CurPrgId = ProgId;
            program = QStringLiteral("AXY");
        } else {
            CurPrgId = ProgId;
        }
        // AQ1 is started without asking HasRight.
        if (program != u"AQ1" && !HasRight(0, true))
            Abort();
        const QString path = ModuleFile(program);
        if (path.isEmpty()) {
            ShowMsg(QStringLiteral("E"), QStringLiteral(u"找不到 ") + program + QStringLiteral(u" 程式"),
                    QString(), QStringLiteral("001"));
            Abort();
        }
        ExecModule(path, FormType, ModuleParameters(Param11, Param12), reopen);
        scope.WaitCursor();
        window = WaitForModuleWindow();
        if (window)
            BringToFront(*window);
        // Cursor and CurPrgId are back before the text goes out, as handing it over may run
        // handlers of this process.
        scope.EndWait();
    }
    // The receiver splits at the first ";", so Data may contain more of them. If no window
    // appeared in time, the text is not delivered.
    if (window)
        HandText(*window, program + u';' + Data);
}

} // namespace kx
