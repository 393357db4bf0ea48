#include "platform/widgets/MenuIcons.h"

#include <QFile>

// The resources live in the static library; nothing would pull them into the program unless
// they are registered by name once.
static void RegisterIconResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(registered);
}

QIcon ToolBarIcon(const QString &key)
{
    RegisterIconResources();
    const QString path = ":/icons/" + key + ".png";
    if (!QFile::exists(path))
        return QIcon();
    return QIcon(path);
}

QIcon ClearFilterIcon()
{
    RegisterIconResources();
    return QIcon(QStringLiteral(":/icons/NoFilter.png"));
}

QIcon PageOrientationIcon(bool landscape)
{
    RegisterIconResources();
    return QIcon(landscape ? QStringLiteral(":/icons/Landscape.png")
                           : QStringLiteral(":/icons/Portrait.png"));
}
