// A shown host window on which a test creates kit controls and records their events.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <vector>

#include "kit/decoding_pool.h"
#include "kit/kit.h"
#include "kit/stored_look.h"

class KitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_.resize(400, 300);
        // A dark face, so that what a control draws, and what it leaves bare, shows.
        QPalette dark = host_.palette();
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        host_.setPalette(dark);
        host_.setAutoFillBackground(true);
        host_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
    }

    // A control on the host (or on parent) at the given place, its events recorded in events_.
    QWidget* make(kit::Kind kind, const kit::StoredLook& look, QRect place,
                  QWidget* parent = nullptr) {
        QWidget* widget = kit::create_control(kind, "control", look, parent ? parent : &host_);
        if (!place.isNull()) widget->setGeometry(place);
        kit::as_control(widget)->on_event = [this](const kit::ControlEvent& event) {
            events_.push_back(event);
        };
        return widget;
    }

    static kit::Control& control(QWidget* widget) { return *kit::as_control(widget); }

    // What the widget shows, as the screen would, once the pictures it shows are decoded: a
    // first paint starts their decoding on the kit's workers and shows empty boxes meanwhile.
    static QImage shown(QWidget* widget) {
        widget->grab();
        kit::decoding_pool().waitForDone();
        QCoreApplication::processEvents();
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The recorded events but the mouse moves, which the pointer's travel to a press brings.
    std::vector<kit::ControlEvent> events_but_moves() const {
        std::vector<kit::ControlEvent> kept;
        for (const kit::ControlEvent& event : events_) {
            if (event.type != kit::ControlEvent::Type::MouseMove) kept.push_back(event);
        }
        return kept;
    }

    std::vector<kit::ControlEvent> events_;
    QWidget host_;
};

// A still picture of one colour, as PNG bytes.
QByteArray png_of(QSize size, QColor colour);

// An animated GIF whose frames are each wholly one of the colours, each shown delay_cs
// hundredths of a second.
QByteArray gif_of(QSize size, const std::vector<QColor>& frame_colours, int delay_cs);

// A GIF of frame_count frames, each numbered by its colours: frame n paints its upper half
// in red n % 250 and its lower half in red n / 250 (numbers up to 64000). The frames after
// the first cover later_area only, when it is given, so that a large GIF decodes quickly.
QByteArray counting_gif(QSize size, int frame_count, QRect later_area = QRect());
