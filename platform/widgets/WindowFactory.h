#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Windows are created by name through this registry. A window that is not built yet has no
// entry, so the command that opens it stays present but disabled. Tests register doubles.
namespace WindowFactory {
using Creator = std::function<QWidget *(QWidget *parent)>;
void Register(const QString &name, Creator creator);
void Unregister(const QString &name);
bool Has(const QString &name);
// The names of the windows registered, sorted.
QStringList Names();
// Creates the window, or returns nullptr when no creator is registered.
QWidget *Create(const QString &name, QWidget *parent = nullptr);
}
