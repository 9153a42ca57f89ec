#pragma once
// Plays a silent AVI clip frame by frame in a label, in the place of the Windows animation control.
#include "platform/widgets/avi_clip.h"

#include <QLabel>
#include <QTimer>

#include <optional>

namespace kx {

class AnimationControl : public QLabel {
public:
    explicit AnimationControl(QWidget* parent = nullptr);

    // False (and nothing shown) when the file is missing or not a clip we can play.
    bool Load(const QString& path);
    bool Loaded() const { return clip_.has_value(); }
    void Start();
    void Stop() { timer_.stop(); }
    bool Running() const { return timer_.isActive(); }

private:
    void Advance();

    std::optional<AviClip> clip_;
    qsizetype frame_ = 0;
    QTimer timer_;
};

} // namespace kx
