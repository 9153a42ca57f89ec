#pragma once
// A status bar of fixed-width panels; the last panel takes the rest of the bar. Panels can be
// double-clicked.
#include <QFrame>
#include <QList>

class QLabel;

namespace kx {

class StatusBar : public QFrame {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds a panel and returns its index.
    int AddPanel(int width, Qt::Alignment alignment);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QLabel* Panel(int index) const { return panels_.at(index); }

    // The designed width of a panel (the last one stretches beyond it); zoom multiplies it.
    int PanelWidth(int index) const;
    void SetPanelWidth(int index, int width);

    QString Text(int index) const;
    void SetText(int index, const QString& text);

signals:
    void PanelDoubleClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLabel*> panels_;
};

} // namespace kx
