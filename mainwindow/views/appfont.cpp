#include "appfont.h"

#include <QApplication>
#include <QFontDatabase>

namespace appfont {

bool useNarrowCjkFont()
{
    const QStringList installed = QFontDatabase().families();
    for (const char *family : {"Microsoft YaHei UI", "Microsoft YaHei", "Noto Sans CJK SC", "Source Han Sans SC",
                               "WenQuanYi Micro Hei"}) {
        if (installed.contains(QLatin1String(family))) {
            QFont font = QApplication::font();
            font.setFamily(QLatin1String(family));
            QApplication::setFont(font);
            return true;
        }
    }
    return false;
}

}
