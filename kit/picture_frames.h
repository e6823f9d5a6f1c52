// Picture bytes as Qt images, through the run time's picture decoding.
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace kit {

struct ShownFrame {
    QImage image;
    int delay_ms = 0;  // 0 for a still picture
};

// Every frame of the picture the bytes hold (one for a still picture); none when the bytes
// hold no picture the run time can decode.
std::vector<ShownFrame> decode_frames(const QByteArray& bytes);

// The first frame of the picture, for what shows pictures still; a null image when the bytes
// hold none.
QImage first_frame(const QByteArray& bytes);

}  // namespace kit
