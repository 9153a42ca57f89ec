#pragma once
// What the designer tests share: a program folder with report R01 (standard format and variant
// A) and its delivered copy, the report list filled for R01, and answers to the dialogs the
// commands open.
#include "framework/reports/report_list.h"
#include "framework/reports/show_report.h"

#include "modal_driver.h"
#include "report_fixture.h"
#include "screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace kx::test {

class DesignerFolders : public ReportFolders {
public:
    DesignerFolders()
    {
        CurrentReportId = QStringLiteral("R01");
        QDir().mkpath(Report());
        SmallReport(QStringLiteral(u"標準"))->SaveToFile(Report() + QStringLiteral("R01.FR3"));
        SmallReport(QStringLiteral(u"格式A"))->SaveToFile(Report() + QStringLiteral("R01_A.FR3"));
        QDir().mkpath(DefReport());
        SmallReport(QStringLiteral(u"原始"))->SaveToFile(DefReport() + QStringLiteral("R01.FR3"));
        list = std::make_unique<DBComboBox>();
        FillReportList(QStringLiteral("R01"), list.get(), {}, {}, QStringLiteral("A"));
        DesignerResult = 0;
    }
    ~DesignerFolders() { CurrentReportList = nullptr; }

    std::unique_ptr<DBComboBox> list;
};

// Answers the next modal widget of type T.
template <class T>
void Answer(std::function<void(T*)> action)
{
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                           [action](QWidget* w) { action(qobject_cast<T*>(w)); });
}

// Answers the next message box with button and keeps its text in *text.
inline void AnswerMessage(QString* text, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    Answer<QMessageBox>([text, button](QMessageBox* box) {
        if (text)
            *text = box->windowTitle() + u'|' + box->text();
        box->button(button) ? box->button(button)->click() : box->accept();
    });
}

inline QString FileTitle(const QString& path)
{
    report::Report r;
    r.LoadFromFile(path);
    return r.Find<report::MemoView>(QStringLiteral("mmReportTitle"))->text;
}

} // namespace kx::test
