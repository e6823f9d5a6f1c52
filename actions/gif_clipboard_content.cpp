#include "actions/gif_clipboard_content.h"

#include "runtime/text_ops.h"
#include "web/code_pages.h"

namespace {

const char* const copy_gif_html_template =
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Copy Gif Image</title>\r\n</head>\r\n\r\n"
    "<body>\r\n<img src=\"[&GifFileName]\"  alt=\"\" id=\"img\" />\r\n</body>\r\n\r\n"
    "</html>\r\n";

ByteSet bytes_of(const std::string& text) {
    return ByteSet(text.begin(), text.end());
}

}  // namespace

std::string file_uri(const Text& path) {
    std::string uri = "file://";
    // The name as the file system has it, every character kept (runtime/files.h).
    const std::string bytes = from_wide_gbk(path);
    for (std::size_t start = 0;;) {
        const std::size_t slash = bytes.find('/', start);
        const Text part = Text::from_bytes(std::string_view(bytes).substr(start, slash - start));
        uri += url_encode(part, true).bytes();
        if (slash == std::string::npos) return uri;
        uri += '/';
        start = slash + 1;
    }
}

std::string gif_copy_html(const std::string& file_address) {
    return replace_text(Text::from_bytes(copy_gif_html_template),
                        Text::from_bytes("[&GifFileName]"), Text::from_bytes(file_address))
        .bytes();
}

ClipboardContent gif_clipboard_content(const Text& path, const ByteSet& gif_bytes) {
    const std::string uri = file_uri(path);
    return {{
        {"text/html", bytes_of(gif_copy_html(uri))},
        {"text/uri-list", bytes_of(uri + "\r\n")},
        {"x-special/gnome-copied-files", bytes_of("copy\n" + uri)},
        {"image/gif", gif_bytes},
    }};
}
