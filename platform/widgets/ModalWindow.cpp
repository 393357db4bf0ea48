#include "platform/widgets/ModalWindow.h"

#include "platform/files/HoldWait.h"
#include "platform/widgets/WindowFactory.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

int ShowModalDialog(QDialog &dialog)
{
    const HoldWait::DialogScope scope;
    return dialog.exec();
}

bool ShowModalWindow(const QString &name, QWidget *owner, int *result)
{
    QPointer<QWidget> window = WindowFactory::Create(name, owner);
    if (!window)
        return false;
    if (auto *dialog = qobject_cast<QDialog *>(window.data())) {
        const int answer = ShowModalDialog(*dialog);
        if (result)
            *result = answer;
    } else {
        // A plain window: modal to the application until it is closed or destroyed.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowModality(Qt::ApplicationModal);
        const HoldWait::DialogScope scope;
        QEventLoop loop;
        QObject::connect(window.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        window->show();
        loop.exec();
    }
    delete window.data();
    return true;
}
