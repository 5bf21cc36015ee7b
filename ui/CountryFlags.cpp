#include "ui/CountryFlags.h"

#include <QFileInfo>
#include <QHash>
#include <QPixmap>

QIcon CountryFlag(const char* code, const QString& dir) {
    if (!code || !code[0])
        return {};
    // Looked up for every painted row: each file is read at most once, and
    // a missing one is remembered as missing.
    static QHash<QString, QIcon> s_flags;
    const QString path =
        dir + QLatin1Char('/') + QString::fromLatin1(code).toLower() + QStringLiteral(".png");
    const auto it = s_flags.constFind(path);
    if (it != s_flags.constEnd())
        return *it;
    QIcon icon;
    QPixmap picture;
    if (QFileInfo(path).isFile() && picture.load(path))
        icon = QIcon(picture);
    s_flags.insert(path, icon);
    return icon;
}
