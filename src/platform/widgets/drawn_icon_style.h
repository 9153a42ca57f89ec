#pragma once
// The application's style with the menu and tool bars' overflow chevrons drawn in code. The base
// style reads them from image files, and the first image read without a known reader makes Qt load
// every image-format plugin and its libraries, which doubled the start-up time of a small window.
#include <QProxyStyle>

namespace kx {

class DrawnIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Puts DrawnIconStyle over the application's current style.
void InstallDrawnIconStyle();

} // namespace kx
