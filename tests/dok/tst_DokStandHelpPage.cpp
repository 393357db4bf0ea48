#include "TestRunner.h"

#include "dok/DokGridReport.h"
#include "dok/DokSingleReport.h"

#include <QFile>
#include <QTest>

// The help page of the DOK status names the reports by the titles they print.
class tst_DokStandHelpPage : public QObject {
    Q_OBJECT
private slots:
    void namesThePrintedTitles()
    {
        QFile file(QStringLiteral(MURVEX_SOURCE_DIR "/data/help/topic-290.html"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        const QStringList titles{DokGridReport("F", {}, {}, {}).Title(),
                                 DokGridReport("B", {}, {}, {}).Title(),
                                 QString::fromUtf8(DokSingleReport::kTitle)};
        for (const QString &title : titles)
            QVERIFY2(page.contains(u'"' + title + u'"'), qPrintable(title));
    }
};
MURVEX_TEST(tst_DokStandHelpPage)
#include "tst_DokStandHelpPage.moc"
