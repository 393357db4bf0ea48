#include "platform/widgets/FirstPaintMarker.h"

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace {
class FirstPaintFilter : public QObject {
public:
    FirstPaintFilter(QWidget *window, QString file) : QObject(window), m_file(std::move(file)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The children paint in the same pass; the time is taken when the pass is over.
            QTimer::singleShot(0, this, [this] {
                QFile marker(m_file);
                if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    marker.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_file;
    bool m_seen = false;
};
}

void MarkFirstPaint(QWidget *window)
{
    const QString file = qEnvironmentVariable(kFirstPaintMarkerVariable);
    if (file.isEmpty() || !window)
        return;
    window->installEventFilter(new FirstPaintFilter(window, file));
}
