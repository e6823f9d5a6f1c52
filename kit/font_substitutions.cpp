#include <QFont>
#include <QString>

#include "kit/kit.h"

namespace kit {

void install_font_substitutions() {
    // The window definitions name Windows font faces; these are the Debian fonts that stand
    // closest to each of them.
    struct Substitution {
        const char* face;
        const char* installed;
    };
    static constexpr Substitution substitutions[] = {
        {"微软雅黑", "WenQuanYi Micro Hei"},
        {"宋体", "WenQuanYi Micro Hei"},
        {"幼圆", "WenQuanYi Zen Hei"},
        {"隶书", "AR PL UKai CN"},
    };
    for (const Substitution& substitution : substitutions) {
        QFont::insertSubstitution(QString::fromUtf8(substitution.face),
                                  QString::fromUtf8(substitution.installed));
    }
}

}  // namespace kit
