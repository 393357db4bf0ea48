#include "ByteCopy.h"
#include "FileSizeLimit.h"
#include "FullDisk.h"
#include "MaintenanceHelpers.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/clsCompressRepair.h"
#include "platform/core/Errors.h"
#include "platform/files/FileOps.h"
#include "platform/widgets/Hourglass.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace MaintenanceHelpers;

// A write that fails for want of space tells the user about the file he chose (or the
// logbook, for a compact), never about the hidden file the program fills beside it.
class tst_WriteFailureMessages : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString dir() const { return m_dir.path() + "/"; }

    // The text the user sees when a write of the given kind to `target` fails.
    QString failureOf(const QString &kind, const QString &target)
    {
        const QString db = dir() + "Murvex.mdb";
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        try {
            if (kind == "whole write") {
                FileOps::WriteWhole(target, QByteArray(256 * 1024, 'x'));
            } else if (kind == "copy") {
                WriteFile(dir() + "Quelle.bin", QByteArray(256 * 1024, 'x'));
                CopyBytes(dir() + "Quelle.bin", target);
            } else if (kind == "backup") {
                Hourglass hourglass;
                clsBackupCopy::CopyWithRetry(db, target, hourglass);
            } else if (kind == "compact") {
                clsCompressRepair().Start(false, dir() + "Sicherung vor Komprimieren.mdb");
            } else {
                ExportLines(target, 10000);
            }
        } catch (const MurvexError &error) {
            return QString::number(error.number()) + ", " + error.description();
        }
        return boxes.boxes().size() == 1 ? boxes.boxes().first().text : QStringLiteral("<kein Fehler>");
    }

private slots:
    void cleanup()
    {
        FileOps::SetBesideSeams({});
        FileOps::SetFaultHook(nullptr);
        clsCompressRepair::SetMomentSeam(nullptr);
    }

    void fullDiskNamesTheTarget_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("target"); // in the folder; empty: the logbook
        QTest::addColumn<bool>("engineFull"); // the engine finds no room, else a size limit
        QTest::newRow("whole write") << "whole write" << "Murvex.ini" << false;
        QTest::newRow("copy") << "copy" << "Kopie.bin" << false;
        QTest::newRow("backup") << "backup" << "Sicherung.mdb" << false;
        QTest::newRow("backup, engine full") << "backup" << "Sicherung.mdb" << true;
        QTest::newRow("compact") << "compact" << "" << false;
        QTest::newRow("export") << "export" << "Liste.txt" << false;
    }
    void fullDiskNamesTheTarget()
    {
        QFETCH(QString, kind);
        QFETCH(QString, target);
        QFETCH(bool, engineFull);
        const QString db = dir() + "Murvex.mdb";
        QVERIFY(WriteLogbook(db, "Logbuch"));
        // A big logbook, so that its copies cannot fit under the limit.
        QVERIFY(OldSchemaFixture::Exec(db, "CREATE TABLE tblFuell (x); WITH RECURSIVE n(i) AS "
                                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                           "INSERT INTO tblFuell SELECT randomblob(200) FROM n")
                    .isEmpty());
        Settings().setRunPathDB(db);
        const QString path = target.isEmpty() ? db : dir() + target;
        // The disk fills up once the file beside the target is made, or once a compact
        // begins to compact the logbook: earlier steps (the safety copy of a compact) still
        // find room.
        const QString besidePrefix = ".murvex-" + QFileInfo(path).fileName() + '.';
        std::optional<FileSizeLimit> limit;
        std::optional<FullDisk> full;
        const auto fill = [&] {
            if (engineFull)
                full.emplace(2);
            else
                limit.emplace(8192);
        };
        FileOps::SetBesideSeams({[&](const QString &file) {
                                     if (QFileInfo(file).fileName().startsWith(besidePrefix))
                                         fill();
                                 }});
        clsCompressRepair::SetMomentSeam([&](clsCompressRepair::Moment moment) {
            if (moment == clsCompressRepair::Moment::Compacting)
                fill();
        });
        const QString message = failureOf(kind, path);
        limit.reset();
        full.reset();
        FileOps::SetBesideSeams({});
        clsCompressRepair::SetMomentSeam(nullptr);
        QVERIFY2(message.contains('"' + path + '"') || message.contains('\'' + path + '\''),
                 qPrintable(message));
        // The system's cause, as every write of a file tells it.
        const QString cause = engineFull ? QStringLiteral("61, Datenträger voll: ")
                                         : QStringLiteral(" (Die Datei ist zu groß)");
        QVERIFY2(message.contains(cause), qPrintable(message));
        QVERIFY2(!message.contains(".murvex-") && !message.contains(path + ".tmp"), qPrintable(message));
        QCOMPARE(ReadLogbook(db), QString("Logbuch"));
        QVERIFY(QDir(dir()).entryList({".murvex-*", "*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
    }
};
MURVEX_TEST(tst_WriteFailureMessages)
#include "tst_WriteFailureMessages.moc"
