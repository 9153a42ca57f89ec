#pragma once
// Page tabs drawn by the settings dialog itself: the active tab in blue text on the dialog's
// colour, the others on grey, captions at a fixed offset from the tab's corner.
#include <QTabBar>
#include <QTabWidget>

namespace kx {

class OwnerDrawnTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit OwnerDrawnTabBar(QWidget* parent = nullptr);

    // The background of the active tab (the dialog's colour).
    void SetActiveColor(const QColor& color);
    QColor ActiveColor() const { return activeColor_; }

    static QColor InactiveColor() { return {180, 180, 180}; }
    static QColor ActiveTextColor() { return Qt::blue; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;

private:
    QColor activeColor_;
};

// A page control whose tabs are an OwnerDrawnTabBar.
class OwnerDrawnTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit OwnerDrawnTabWidget(QWidget* parent = nullptr);
    OwnerDrawnTabBar* Tabs() const { return tabs_; }

private:
    OwnerDrawnTabBar* tabs_;
};

} // namespace kx
