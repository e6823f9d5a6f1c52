/*
 * Builds encoded test pictures in memory: a single-colour PNG through Qt, and GIFs through giflib,
 * whose encoder appends its output to a QByteArray through a write callback. gif_of and
 * counting_gif each prepare a 256-entry palette and a row callback for gif_with_frames.
 * gif_with_frames writes the screen descriptor, then for each frame a graphics control extension,
 * an image descriptor and the frame's rows.
 */
#include <gif_lib.h>

#include <QBuffer>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "kit_fixture.h"

// The buffer writes straight into bytes, so the array holds the PNG data once save returns.
QByteArray png_of(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

namespace {

// Writes the frames of a GIF with one colour table, row by row from frame_row(frame, y,
// row): the first frame covers the screen, the others the screen or only later_area.
QByteArray gif_with_frames(
    QSize size, const std::vector<GifColorType>& palette, int frame_count, int delay_cs,
    const std::function<void(int, int, std::vector<GifPixelType>&)>& frame_row,
    QRect later_area = QRect()) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &bytes,
        [](GifFileType* file, const GifByteType* data, int length) {
            // UserData is the QByteArray handed to EGifOpen. Returning the full length reports
            // each chunk as written.
            static_cast<QByteArray*>(file->UserData)
                ->append(reinterpret_cast<const char*>(data), length);
            return length;
        },
        &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");

    // Builds the map from 256 colours read out of palette, so palette must hold at least 256
    // entries, as both callers provide.
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, map);
    std::vector<GifPixelType> row(size.width());
    for (int i = 0; i < frame_count; ++i) {
        // Each frame waits delay_cs hundredths of a second and is not disposed, so a later frame
        // that covers only part of the screen is drawn over the previous one.
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_cs, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        // Frame 0 always covers the screen. Later frames use later_area only when it is set. For
        // example, a 10 x 10 screen with later_area (2, 2, 4, 4) writes rows 2 to 5 of 4 pixels
        // each, starting at row[2].
        const QRect area = i == 0 || later_area.isNull() ? QRect(QPoint(), size) : later_area;
        EGifPutImageDesc(gif, area.x(), area.y(), area.width(), area.height(), false, nullptr);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            frame_row(i, y, row);
            EGifPutLine(gif, row.data() + area.x(), area.width());
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

}  // namespace

QByteArray gif_of(QSize size, const std::vector<QColor>& frame_colours, int delay_cs) {
    // Entries beyond the given colours stay black. Frame i is filled with index i, so frame i
    // shows frame_colours[i].
    std::vector<GifColorType> palette(256, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < frame_colours.size(); ++i) {
        palette[i] = GifColorType{static_cast<GifByteType>(frame_colours[i].red()),
                                  static_cast<GifByteType>(frame_colours[i].green()),
                                  static_cast<GifByteType>(frame_colours[i].blue())};
    }
    return gif_with_frames(size, palette, static_cast<int>(frame_colours.size()), delay_cs,
                           [](int frame, int, std::vector<GifPixelType>& row) {
                               std::fill(row.begin(), row.end(), static_cast<GifPixelType>(frame));
                           });
}

QByteArray counting_gif(QSize size, int frame_count, QRect later_area) {
    // Colour k is red k, so that a frame's number reads back from its red.
    std::vector<GifColorType> palette(256);
    // Entry k has red k, green 128 and blue 255 - k.
    for (int k = 0; k < 256; ++k)
        palette[k] =
            GifColorType{static_cast<GifByteType>(k), 128, static_cast<GifByteType>(255 - k)};
    return gif_with_frames(
        size, palette, frame_count, 5,
        [&](int frame, int y, std::vector<GifPixelType>& row) {
            // Splits the frame number across two halves of the picture. The top half shows frame %
            // 250 and the bottom half frame / 250, so frame 613 shows red 113 above and red 2
            // below (2 * 250 + 113).
            const int index = y < size.height() / 2 ? frame % 250 : frame / 250;
            std::fill(row.begin(), row.end(), static_cast<GifPixelType>(index));
        },
        later_area);
}
