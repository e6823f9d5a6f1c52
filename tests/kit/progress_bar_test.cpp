/*
 * Checks that a kit progress bar holds its position to 0 through 100, whether the value is set as
 * a property or stored in its look from the start. It also checks that the painted fill widens
 * with the position.
 */
#include "kit_fixture.h"

namespace {

using kit::Kind;
namespace property = kit::property;

class ProgressBarTest : public KitTest {};

TEST_F(ProgressBarTest, PositionIsHeldWithin0To100) {
    QWidget* bar = make(Kind::ProgressBar, {}, {10, 10, 200, 10});
    EXPECT_EQ(control(bar).property(property::progress_position).toInt(), 0);

    struct Case {
        QVariant written;
        int read;
    };
    // Values below 0 read back as 0 and values above 100 read back as 100, even values of 2^40
    // that lie outside int's range. A numeric string is converted to its number.
    const Case cases[] = {
        {10, 10},
        {0, 0},
        {100, 100},
        {-1, 0},
        {101, 100},
        {-100000, 0},
        {qlonglong{1} << 40, 100},
        {-(qlonglong{1} << 40), 0},
        {QString("55"), 55},
    };
    for (const Case& c : cases) {
        control(bar).set_property(property::progress_position, c.written);
        EXPECT_EQ(control(bar).property(property::progress_position).toInt(), c.read)
            << c.written.toString().toStdString();
    }
}

TEST_F(ProgressBarTest, StoredPositionIsHeldToo) {
    QWidget* bar = make(Kind::ProgressBar, {{kit::look::position, 250}}, {10, 10, 200, 10});
    EXPECT_EQ(control(bar).property(property::progress_position).toInt(), 100);
}

TEST_F(ProgressBarTest, FillFollowsThePosition) {
    QWidget* bar = make(Kind::ProgressBar, {}, {10, 10, 200, 10});
    // Counts the columns of the shown image whose pixel on row 5, the middle of the 10-pixel-high
    // bar, is strongly blue with little red. Those columns are taken as filled.
    const auto filled_columns = [&] {
        const QImage face = shown(bar);
        int filled = 0;
        for (int x = 0; x < face.width(); ++x) {
            const QColor pixel = face.pixelColor(x, 5);
            if (pixel.blue() > 180 && pixel.red() < 120) ++filled;
        }
        return filled;
    };
    EXPECT_EQ(filled_columns(), 0);
    control(bar).set_property(property::progress_position, 50);
    // Position 50 on a 200-pixel-wide bar should fill about half of it, within 3 columns of 99.
    EXPECT_NEAR(filled_columns(), 99, 3);
    control(bar).set_property(property::progress_position, 100);
    EXPECT_NEAR(filled_columns(), 198, 3);
}

}  // namespace
