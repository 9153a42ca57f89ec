/*
 * Decodes a whole clip up front, then plays it by swapping the label's pixmap on a timer; Start
 * has no effect until Load has succeeded.
 */
#include "platform/widgets/animation_control.h"

#include <QPixmap>

namespace kx {

AnimationControl::AnimationControl(QWidget* parent) : QLabel(parent)
{
    timer_.setParent(this);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Advance(); });
}

bool AnimationControl::Load(const QString& path)
{
    // Stopped before clip_ is replaced, because Advance uses clip_ without checking it.
    timer_.stop();
    frame_ = 0;
    clip_ = LoadAviClip(path);
    if (!clip_) {
        clear();
        return false;
    }
    timer_.setInterval(clip_->frameIntervalMs);
    setPixmap(QPixmap::fromImage(clip_->frames.front()));
    resize(clip_->frames.front().size());
    return true;
}

void AnimationControl::Start()
{
    // A single frame has nothing to play.
    if (clip_ && clip_->frames.size() > 1)
        timer_.start();
}

void AnimationControl::Advance()
{
    // Wraps to the first frame, so a clip of 3 frames shows 0, 1, 2, 0.
    frame_ = (frame_ + 1) % clip_->frames.size();
    setPixmap(QPixmap::fromImage(clip_->frames.at(frame_)));
}

} // namespace kx
