#pragma once
// The small pictures of the print and page-settings dialogs, drawn rather than loaded: sheets of
// collated or uncollated copies, and a page standing or lying.
#include <QWidget>

namespace kx {

// Two copies of three pages: stacked 1 2 3 / 1 2 3 when collated, 1 1 / 2 2 / 3 3 when not.
class CollatePicture : public QWidget {
    Q_OBJECT
public:
    explicit CollatePicture(QWidget* parent = nullptr);
    bool Collated() const { return collated_; }
    void SetCollated(bool collated);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool collated_ = true;
};

// A standing or lying page with a large "A" on it; the chosen orientation is drawn sharp, the
// other one greyed.
class OrientationPicture : public QWidget {
    Q_OBJECT
public:
    OrientationPicture(bool landscape, QWidget* parent = nullptr);
    bool Landscape() const { return landscape_; }
    bool Chosen() const { return chosen_; }
    void SetChosen(bool chosen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool landscape_;
    bool chosen_ = false;
};

} // namespace kx
