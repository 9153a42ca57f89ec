#pragma once
// What a report script sees of the report: every named band and view under its own name
// (Memo1.Text = ..., MasterData1.Visible = false) and the Engine object with the page being
// prepared. Changes go straight into the template objects, as report scripts have always
// worked: a memo hidden in one record's before-print stays hidden until the script shows it.
#include <QObject>
#include <QString>

namespace kx::report {

class ReportObject;
struct RunValues;

class ObjectProxy : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(double Left READ Left WRITE SetLeft)
    Q_PROPERTY(double Top READ Top WRITE SetTop)
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(QString FillColor READ FillColor WRITE SetFillColor)
    Q_PROPERTY(double FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(bool FontBold READ FontBold WRITE SetFontBold)
    Q_PROPERTY(QString FileLink READ FileLink WRITE SetFileLink)
public:
    ObjectProxy(ReportObject& object, QObject* parent);
    ReportObject& Object() const { return object_; }

    QString Name() const;
    bool Visible() const;
    void SetVisible(bool visible);
    double Left() const;
    void SetLeft(double value);
    double Top() const;
    void SetTop(double value);
    double Width() const;
    void SetWidth(double value);
    double Height() const;
    void SetHeight(double value);
    // Memos only; other objects read an empty text and ignore writes.
    QString Text() const;
    void SetText(const QString& text);
    QString TextColor() const; // #rrggbb
    void SetTextColor(const QString& color);
    QString FillColor() const; // empty: transparent
    void SetFillColor(const QString& color);
    double FontSize() const;
    void SetFontSize(double points);
    bool FontBold() const;
    void SetFontBold(bool bold);
    // Pictures only.
    QString FileLink() const;
    void SetFileLink(const QString& link);

private:
    ReportObject& object_;
};

class EngineProxy : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool FinalPass READ FinalPass)
    Q_PROPERTY(int PageNo READ PageNo)
    Q_PROPERTY(int TotalPages READ TotalPages)
    Q_PROPERTY(double CurY READ CurY)
    Q_PROPERTY(double FreeSpace READ FreeSpace)
public:
    EngineProxy(const RunValues& run, QObject* parent);
    bool FinalPass() const;
    int PageNo() const;
    int TotalPages() const;
    double CurY() const; // mm from the top of the paper
    double FreeSpace() const; // mm left above the page footer

private:
    const RunValues& run_;
};

} // namespace kx::report
