// GIF through giflib, read record by record so that each frame's size is checked before its
// pixels are read. Every frame is composited onto the logical screen as a browser shows it:
// a transparent start, the frame's transparent colour left out, and the frame's disposal
// (keep, clear to transparent, or restore what was there) applied before the next frame.
// Each composited frame goes to the receiver at once, or to a reader when it asks for the
// next one; only the screen itself is kept.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "pictures/gif_frame_reader.h"
#include "pictures/picture_decoders.h"

namespace {

struct MemoryReader {
    ByteView bytes;
    std::size_t position = 0;
};

int read_from_memory(GifFileType* gif, GifByteType* target, int wanted) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(wanted, 0)),
                                       reader->bytes.size() - reader->position);
    if (count == 0) return 0;  // empty bytes have no data pointer to copy from
    std::memcpy(target, reader->bytes.data() + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

int frame_delay_ms(const GraphicsControlBlock& control) {
    const int delay = control.DelayTime * 10;
    return delay <= 10 ? short_gif_delay_replacement_ms : delay;
}

// Skips the pixel data of a frame that is not drawn.
bool skip_frame_pixels(GifFileType* gif) {
    int code_size = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &code_size, &block) == GIF_ERROR) return false;
    while (block != nullptr) {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

// Reads a frame's colour indexes, rows in picture order even for interlaced frames.
bool read_frame_indexes(GifFileType* gif, int width, int height,
                        std::vector<GifPixelType>& indexes) {
    indexes.resize(static_cast<std::size_t>(width) * height);
    auto read_row = [&](int y) {
        return DGifGetLine(gif, indexes.data() + static_cast<std::size_t>(y) * width, width) !=
               GIF_ERROR;
    };
    if (!gif->Image.Interlace) {
        for (int y = 0; y < height; ++y) {
            if (!read_row(y)) return false;
        }
        return true;
    }
    static constexpr int first_rows[] = {0, 4, 2, 1};
    static constexpr int row_steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = first_rows[pass]; y < height; y += row_steps[pass]) {
            if (!read_row(y)) return false;
        }
    }
    return true;
}

struct FrameArea {
    int left, top, width, height;
};

// Paints a frame's opaque pixels onto the canvas, cut to the canvas.
void paint_frame(PictureBitmap& canvas, const FrameArea& area,
                 const std::vector<GifPixelType>& indexes, const ColorMapObject& colours,
                 int transparent_index) {
    for (int y = std::max(0, -area.top); y < area.height && area.top + y < canvas.height; ++y) {
        for (int x = std::max(0, -area.left); x < area.width && area.left + x < canvas.width; ++x) {
            const int index = indexes[static_cast<std::size_t>(y) * area.width + x];
            if (index == transparent_index || index >= colours.ColorCount) continue;
            const GifColorType& colour = colours.Colors[index];
            std::uint8_t* pixel =
                canvas.bgra.data() +
                (static_cast<std::size_t>(area.top + y) * canvas.width + area.left + x) * 4;
            pixel[0] = colour.Blue;
            pixel[1] = colour.Green;
            pixel[2] = colour.Red;
            pixel[3] = 255;
        }
    }
}

// The part of a frame's area that lies on the canvas.
FrameArea on_canvas(const PictureBitmap& canvas, const FrameArea& area) {
    const int left = std::clamp(area.left, 0, canvas.width);
    const int top = std::clamp(area.top, 0, canvas.height);
    const int right = std::clamp(area.left + area.width, 0, canvas.width);
    const int bottom = std::clamp(area.top + area.height, 0, canvas.height);
    return {left, top, right - left, bottom - top};
}

void clear_area(PictureBitmap& canvas, const FrameArea& area) {
    const FrameArea cut = on_canvas(canvas, area);
    for (int y = cut.top; y < cut.top + cut.height; ++y) {
        std::uint8_t* row = canvas.bgra.data() + (std::size_t{4} * y * canvas.width + cut.left * 4);
        std::fill(row, row + cut.width * 4, std::uint8_t{0});
    }
}

// Copies a rectangle of the canvas out (to_canvas false) or back in (true).
void copy_area(PictureBitmap& canvas, const FrameArea& cut, std::vector<std::uint8_t>& saved,
               bool to_canvas) {
    const std::size_t row_bytes = std::size_t{4} * cut.width;
    if (!to_canvas) saved.resize(row_bytes * cut.height);
    for (int y = 0; y < cut.height; ++y) {
        std::uint8_t* row =
            canvas.bgra.data() + (std::size_t{4} * (cut.top + y) * canvas.width + cut.left * 4);
        std::uint8_t* kept = saved.data() + row_bytes * y;
        if (to_canvas) {
            std::copy(kept, kept + row_bytes, row);
        } else {
            std::copy(row, row + row_bytes, kept);
        }
    }
}

class GifCompositor {
  public:
    enum class Step { frame, end, broken };

    // Reads on to the next frame given and composites it onto the canvas, where it stays
    // until the next call; the frame before is disposed of first. end when the stream is
    // over, broken when it is corrupt or ends inside a frame.
    Step next(GifFileType* gif) {
        if (dispose_pending_ && wanted_) dispose_of_frame();
        dispose_pending_ = false;
        for (;;) {
            GifRecordType record;
            if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
                // Many GIFs in the wild lack only the closing trailer byte.
                return frames_given_ > 0 && gif->Error == D_GIF_ERR_READ_FAILED &&
                               at_end_of_data(gif)
                           ? Step::end
                           : Step::broken;
            }
            if (record == TERMINATE_RECORD_TYPE)
                return frames_given_ > 0 ? Step::end : Step::broken;
            if (record == EXTENSION_RECORD_TYPE) {
                if (!read_extension(gif)) return Step::broken;
            } else if (record == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageDesc(gif) == GIF_ERROR) return Step::broken;
                // A frame beyond the budget is still walked through, so that a stream cut
                // short or broken in its structure gives no picture however many are kept.
                if (keep_frame(gif->Image)) return read_frame(gif) ? Step::frame : Step::broken;
                if (!skip_frame_pixels(gif)) return Step::broken;
            } else {
                return Step::broken;
            }
        }
    }

    // The composited frame that next gave last.
    PictureFrame& frame() { return canvas_; }

    // Hands every frame to receive; false when the stream is broken.
    bool read(GifFileType* gif, const FrameReceiver& receive) {
        for (;;) {
            switch (next(gif)) {
                case Step::frame:
                    // A receiver that wants no more may have taken the canvas.
                    wanted_ = receive(canvas_);
                    break;
                case Step::end:
                    return true;
                case Step::broken:
                    return false;
            }
        }
    }

  private:
    static bool at_end_of_data(GifFileType* gif) {
        const auto* reader = static_cast<const MemoryReader*>(gif->UserData);
        return reader->position == reader->bytes.size();
    }

    bool read_extension(GifFileType* gif) {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
            if (DGifExtensionToGCB(block[0], block + 1, &control_) == GIF_ERROR) return false;
        }
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
        }
        return true;
    }

    // Reads the frame whose description was just read and composites it.
    bool read_frame(GifFileType* gif) {
        const GifImageDesc& desc = gif->Image;
        area_ = FrameArea{desc.Left, desc.Top, desc.Width, desc.Height};
        if (frames_given_ == 0 && !start_canvas(gif->SWidth, gif->SHeight, area_)) return false;
        const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (colours == nullptr) return false;

        const bool put_back = control_.DisposalMode == DISPOSE_PREVIOUS;
        const FrameArea cut = on_canvas(canvas_, area_);
        if (area_.width == 0 || area_.height == 0) {
            if (!skip_frame_pixels(gif)) return false;
        } else {
            if (!frame_fits(area_, put_back ? cut : FrameArea{})) return false;
            if (!read_frame_indexes(gif, area_.width, area_.height, indexes_)) return false;
            if (put_back) copy_area(canvas_, cut, saved_, false);
            paint_frame(canvas_, area_, indexes_, *colours, control_.TransparentColor);
        }
        canvas_.delay_ms = frame_delay_ms(control_);
        pixels_used_ += frame_cost(area_.width, area_.height);
        ++frames_given_;
        dispose_pending_ = true;
        return true;
    }

    // Applies the disposal of the frame given last, before the next one is read.
    void dispose_of_frame() {
        if (control_.DisposalMode == DISPOSE_BACKGROUND) clear_area(canvas_, area_);
        if (control_.DisposalMode == DISPOSE_PREVIOUS && !saved_.empty())
            copy_area(canvas_, on_canvas(canvas_, area_), saved_, true);
        saved_.clear();
        control_ = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }

    // The canvas is the logical screen, grown to hold the first frame when the screen is
    // given smaller, as browsers do.
    bool start_canvas(int screen_width, int screen_height, const FrameArea& first) {
        const long long width = std::max<long long>(screen_width, 0LL + first.left + first.width);
        const long long height = std::max<long long>(screen_height, 0LL + first.top + first.height);
        if (!picture_size_allowed(width, height)) return false;
        canvas_.width = static_cast<int>(width);
        canvas_.height = static_cast<int>(height);
        canvas_.bgra.assign(static_cast<std::size_t>(width) * height * 4, 0);
        return true;
    }

    // A frame's colour indexes, and the canvas area kept to be put back, fit beside the
    // canvas within the decoding budget.
    bool frame_fits(const FrameArea& area, const FrameArea& kept) const {
        if (!picture_size_allowed(area.width, area.height)) return false;
        const std::int64_t bytes = std::int64_t{4} * canvas_.width * canvas_.height +
                                   std::int64_t{1} * area.width * area.height +
                                   std::int64_t{4} * kept.width * kept.height;
        return bytes <= max_decoded_bytes;
    }

    // A frame costs its decoded pixels and its composited picture.
    std::int64_t frame_cost(std::int64_t width, std::int64_t height) const {
        return width * height + static_cast<std::int64_t>(canvas_.width) * canvas_.height;
    }

    // Frames beyond the frame and pixel budgets are not given, and neither is any frame
    // after them, nor any after the receiver wanted no more.
    bool keep_frame(const GifImageDesc& desc) {
        if (frames_given_ == 0) return true;
        wanted_ = wanted_ && frames_given_ < max_picture_frames &&
                  pixels_used_ + frame_cost(desc.Width, desc.Height) <= max_animation_pixels;
        return wanted_;
    }

    PictureFrame canvas_;
    FrameArea area_{};  // of the frame given last
    std::vector<std::uint8_t> saved_;
    std::vector<GifPixelType> indexes_;
    GraphicsControlBlock control_{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    std::int64_t pixels_used_ = 0;
    int frames_given_ = 0;
    bool wanted_ = true;
    bool dispose_pending_ = false;
};

}  // namespace

bool decode_gif(ByteView bytes, const FrameReceiver& receive) {
    MemoryReader reader{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&reader, read_from_memory, &error));
    if (!gif) return false;
    return GifCompositor().read(gif.get(), receive);
}

struct GifFrameReader::State {
    explicit State(ByteView bytes) : reader{bytes} {
        int error = 0;
        gif.reset(DGifOpen(&reader, read_from_memory, &error));
        opened = gif != nullptr;
    }
    MemoryReader reader;
    GifHandle gif;
    bool opened = false;
    GifCompositor compositor;
};

GifFrameReader::GifFrameReader(ByteView bytes) : state_(std::make_unique<State>(bytes)) {}

GifFrameReader::~GifFrameReader() = default;

PictureFrame* GifFrameReader::next() {
    if (!state_->gif) {
        broken_ = broken_ || !state_->opened;
        return nullptr;
    }
    const GifCompositor::Step step = state_->compositor.next(state_->gif.get());
    if (step != GifCompositor::Step::frame) {
        broken_ = step == GifCompositor::Step::broken;
        state_->gif.reset();
        return nullptr;
    }
    return &state_->compositor.frame();
}
