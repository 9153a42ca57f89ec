#pragma once
// A button that shows a colour and lets the user pick another one through the colour dialog.
#include <QPushButton>

namespace kx {

class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent = nullptr);

    // A stored colour value; ColorNone shows no colour.
    int Color() const { return color_; }
    void SetColor(int color);

signals:
    // After the user picked a colour and pressed OK (not after SetColor).
    void colorChosen(int color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose();

    int color_;
};

} // namespace kx
