// The kit's one animation clock: which animations a tick advances, and when it wakes next.
#include <gtest/gtest.h>

#include "kit/animation_clock.h"

namespace {

// An animation whose frames all stay delay_ms; counts the frames it was moved on.
struct Counting : kit::Animated {
    explicit Counting(int delay) : delay_ms(delay) {}
    int next_frame() override {
        ++frames;
        return delay_ms;
    }
    int delay_ms;
    int frames = 0;
};

TEST(AnimationClock, ATickAdvancesWhatIsDueAndWakesForTheNextDue) {
    qint64 time = 1000;
    kit::AnimationClock clock(nullptr, [&] { return time; });
    Counting fast(50), slow(120);
    EXPECT_FALSE(clock.next_due().has_value());

    clock.start(fast, 50);
    clock.start(slow, 120);
    EXPECT_EQ(clock.next_due(), 1050);

    clock.advance_to(1049 - kit::AnimationClock::gather_ms);  // nothing due yet
    EXPECT_EQ(fast.frames, 0);
    clock.advance_to(1050);
    EXPECT_EQ(fast.frames, 1);
    EXPECT_EQ(slow.frames, 0);
    EXPECT_EQ(clock.next_due(), 1100);

    // A late tick moves each animation one frame on, not one per missed delay, and the
    // next frame counts from the tick.
    clock.advance_to(1400);
    EXPECT_EQ(fast.frames, 2);
    EXPECT_EQ(slow.frames, 1);
    EXPECT_EQ(clock.next_due(), 1450);

    clock.stop(fast);
    EXPECT_EQ(clock.next_due(), 1520);
    clock.stop(slow);
    EXPECT_FALSE(clock.next_due().has_value());
}

TEST(AnimationClock, FramesDueTogetherShareOneTickAndStayTogether) {
    qint64 time = 0;
    kit::AnimationClock clock(nullptr, [&] { return time; });
    std::vector<Counting> boxes(8, Counting(50));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        time = static_cast<qint64>(i % 3);  // started a few milliseconds apart
        clock.start(boxes[i], 50);
    }
    // Every tick from here on finds all eight due: one wake-up a frame for all of them.
    for (qint64 tick = 50; tick <= 500; tick += 50) {
        ASSERT_EQ(clock.next_due(), tick);
        clock.advance_to(tick);
    }
    for (const Counting& box : boxes)
        EXPECT_EQ(box.frames, 10);
}

TEST(AnimationClock, StartingAgainReplacesTheEntry) {
    qint64 time = 0;
    kit::AnimationClock clock(nullptr, [&] { return time; });
    Counting box(30);
    clock.start(box, 30);
    time = 10;
    clock.start(box, 100);
    EXPECT_EQ(clock.next_due(), 110);
    clock.advance_to(110);
    EXPECT_EQ(box.frames, 1);
}

}  // namespace
