#pragma once
// The small non-modal window the preview shows while its text search runs ("尋找中...").
// It lives only for one search: shown over the preview, closed when the search ends.
#include <QFrame>

class QLabel;

namespace kx::report {

class SearchNotice : public QFrame {
    Q_OBJECT
public:
    // Shows `text` centred over `over`'s window and paints it at once: the search that follows
    // keeps the event loop busy.
    SearchNotice(const QString& text, QWidget* over);

    QString Text() const;

private:
    QLabel* label_ = nullptr;
};

} // namespace kx::report
