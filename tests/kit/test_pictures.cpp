#include <gif_lib.h>

#include <QBuffer>
#include <stdexcept>

#include "kit_fixture.h"

QByteArray png_of(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray gif_of(QSize size, const std::vector<QColor>& frame_colours, int delay_cs) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &bytes,
        [](GifFileType* file, const GifByteType* data, int length) {
            static_cast<QByteArray*>(file->UserData)
                ->append(reinterpret_cast<const char*>(data), length);
            return length;
        },
        &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");

    std::vector<GifColorType> palette(256, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < frame_colours.size(); ++i) {
        palette[i] = GifColorType{static_cast<GifByteType>(frame_colours[i].red()),
                                  static_cast<GifByteType>(frame_colours[i].green()),
                                  static_cast<GifByteType>(frame_colours[i].blue())};
    }
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, map);
    for (std::size_t i = 0; i < frame_colours.size(); ++i) {
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_cs, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, 0, 0, size.width(), size.height(), false, nullptr);
        std::vector<GifPixelType> row(size.width(), static_cast<GifPixelType>(i));
        for (int y = 0; y < size.height(); ++y)
            EGifPutLine(gif, row.data(), size.width());
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}
