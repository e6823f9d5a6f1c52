// One clock for every animation of the kit: a single timer, set to when the next frame of
// any animation is due, advances each animation whose frame is due then. Frames due within
// a few milliseconds of each other are shown together, so animations of like delays settle
// into one wake-up per frame instead of one timer each.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace kit {

// What the clock drives.
class Animated {
  public:
    // Shows the next frame; returns how long, in milliseconds, that frame stays. Called from
    // the clock's tick, it must not start or stop animations.
    virtual int next_frame() = 0;

  protected:
    ~Animated() = default;
};

class AnimationClock : public QObject {
  public:
    // Frames due this soon after a tick are shown with it.
    static constexpr int gather_ms = 5;

    // The clock the kit's controls share.
    static AnimationClock& shared();

    // now gives the time in milliseconds on any steady scale; by default a monotonic clock.
    explicit AnimationClock(QObject* parent = nullptr, std::function<qint64()> now = {});

    // The animation's next frame is due delay_ms from now; it replaces any earlier entry.
    void start(Animated& animated, int delay_ms);
    void stop(Animated& animated);

    // Advances every animation whose frame is due by now_ms (or within gather_ms of it) and
    // sets the timer for the next one due. The timer calls it with the clock's time.
    void advance_to(qint64 now_ms);

    // Replaces the time source (nothing: the monotonic clock again), for tests that drive
    // the shared clock's animations by hand.
    void set_time_source(std::function<qint64()> now) { now_ = std::move(now); }

    // When the next frame of any animation is due; nothing when none plays.
    std::optional<qint64> next_due() const;
    qint64 now() const;

  private:
    struct Entry {
        Animated* animated;
        qint64 due;
    };

    void set_timer();

    std::function<qint64()> now_;
    QElapsedTimer elapsed_;
    QTimer timer_;
    std::vector<Entry> entries_;
};

}  // namespace kit
