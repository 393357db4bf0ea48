#include "platform/widgets/WindowFactory.h"

#include <QHash>

namespace {
QHash<QString, WindowFactory::Creator> &registry()
{
    static QHash<QString, WindowFactory::Creator> creators;
    return creators;
}
}

namespace WindowFactory {
void Register(const QString &name, Creator creator) { registry().insert(name, std::move(creator)); }
void Unregister(const QString &name) { registry().remove(name); }
bool Has(const QString &name) { return registry().contains(name); }

QStringList Names()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

QWidget *Create(const QString &name, QWidget *parent)
{
    const auto it = registry().constFind(name);
    return it == registry().constEnd() ? nullptr : (*it)(parent);
}
}
