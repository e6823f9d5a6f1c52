#include "kit/animation_clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace kit {

AnimationClock& AnimationClock::shared() {
    // Owned by the application, so that its timer ends with the event loop it runs on.
    static QPointer<AnimationClock> clock;
    if (!clock) clock = new AnimationClock(QCoreApplication::instance());
    return *clock;
}

AnimationClock::AnimationClock(QObject* parent, std::function<qint64()> now)
    : QObject(parent), now_(std::move(now)) {
    elapsed_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire before anything is due
    connect(&timer_, &QTimer::timeout, this, [this] { advance_to(this->now()); });
}

qint64 AnimationClock::now() const {
    return now_ ? now_() : elapsed_.elapsed();
}

void AnimationClock::start(Animated& animated, int delay_ms) {
    const qint64 due = now() + delay_ms;
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& entry) { return entry.animated == &animated; });
    if (found != entries_.end()) {
        found->due = due;
    } else {
        entries_.push_back({&animated, due});
    }
    set_timer();
}

void AnimationClock::stop(Animated& animated) {
    std::erase_if(entries_, [&](const Entry& entry) { return entry.animated == &animated; });
    set_timer();
}

void AnimationClock::advance_to(qint64 now_ms) {
    // The next frame's time counts from this tick, not from when the frame was due: a late
    // tick does not make frames catch up, and animations shown together stay together.
    for (Entry& entry : entries_) {
        if (entry.due <= now_ms + gather_ms) entry.due = now_ms + entry.animated->next_frame();
    }
    set_timer();
}

std::optional<qint64> AnimationClock::next_due() const {
    if (entries_.empty()) return std::nullopt;
    return std::min_element(entries_.begin(), entries_.end(),
                            [](const Entry& a, const Entry& b) { return a.due < b.due; })
        ->due;
}

void AnimationClock::set_timer() {
    const std::optional<qint64> due = next_due();
    if (!due) {
        timer_.stop();
        return;
    }
    timer_.start(static_cast<int>(std::max<qint64>(*due - now(), 0)));
}

}  // namespace kit
