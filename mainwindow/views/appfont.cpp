#include "appfont.h"

#include <QApplication>
#include <QFontDatabase>

namespace appfont {

Choice choose(const QStringList &installed)
{
    Choice choice;
    for (const char *family : {"Microsoft YaHei UI", "Microsoft YaHei", "Noto Sans CJK SC", "Source Han Sans SC",
                               "WenQuanYi Micro Hei"}) {
        if (installed.contains(QLatin1String(family))) {
            choice.face = QLatin1String(family);
            break;
        }
    }
    if (choice.face.isEmpty())
        return choice;
    // Every face a page's font or sheet names. A substitute is tried only after the named face itself, so a desktop
    // that knows a name by another spelling keeps its face.
    for (const QString &named : {QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"), QStringLiteral("SimHei"),
                                 QStringLiteral("黑体")}) {
        if (!installed.contains(named))
            choice.substituted << named;
    }
    return choice;
}

bool useNarrowCjkFont()
{
    const Choice choice = choose(QFontDatabase().families());
    if (choice.face.isEmpty())
        return false;
    QFont font = QApplication::font();
    font.setFamily(choice.face);
    QApplication::setFont(font);
    for (const QString &named : choice.substituted)
        QFont::insertSubstitution(named, choice.face);
    return true;
}

}
