#pragma once
#include "FixtureDb.h"
#include "ScriptedResponder.h"

#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>

// A small DOK catalogue: districts 1 "A" Baden, 2 "B" Franken, 7 "G" without a name and the
// special district 22 "Z"; DOKs A-01, B-01, B-02 and Z-01 (district 22). The settings point
// at the file.
struct DokWorld {
    FixtureDb db;
    ScriptedResponder answers;

    DokWorld()
    {
        district(1, "A", "Baden");
        district(2, "B", "Franken");
        district(7, "G", DbValue::Null());
        district(22, "Z", "Sonder-DOKs");
        dok("A-01", "Karlsruhe", 1);
        dok("B-01", "Nürnberg", 2);
        dok("B-02", "Würzburg", 2);
        dok("Z-01", "Sonderstation", 22);
        db.usePathDB();
        Settings().setFeldfarbe(0x00C0FFFF);
    }
    void district(int id, const char *letter, const DbValue &name) const
    {
        db.insert("tblDistrikte",
                  {{"IndexDistrikt", id}, {"DistriktKenner", letter}, {"Distrikt", name}});
    }
    void dok(const QString &code, const DbValue &place, int district, bool never = false) const
    {
        db.insert("tblDoks", {{"Dok", code},
                              {"Ortskenner", place},
                              {"IndexDistrikt", district},
                              {"NeverChange", never}});
    }
    // The catalogue as "code|place|district|never" lines, by code.
    QStringList doks() const
    {
        QStringList rows;
        const long n = db.count("tblDoks");
        for (long i = 0; i < n; ++i) {
            const QString row = db.scalar(QStringLiteral(
                "SELECT Dok || '|' || IFNULL(Ortskenner, '<Null>') || '|' || "
                "IFNULL(IndexDistrikt, '<Null>') || '|' || NeverChange FROM tblDoks "
                "ORDER BY Dok COLLATE BINARY LIMIT 1 OFFSET %1").arg(i)).toStringOrEmpty();
            rows << row;
        }
        return rows;
    }
    // The texts of the boxes shown so far, and forgets them.
    QStringList takeTexts()
    {
        QStringList texts;
        for (const MsgBoxCall &box : answers.boxes())
            texts << box.text;
        answers.clear();
        return texts;
    }
};

// Runs `action` once a modal dialog named `name` is shown (a nested exec() started by the
// code under test), then lets the test go on. Fails the test when none appears in time.
inline void WhenModalShown(const QString &name, std::function<void(QDialog *)> action)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, name, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == name && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            action(dialog);
            return;
        }
        if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            QTest::qFail(qPrintable("no modal dialog " + name), __FILE__, __LINE__);
            if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                other->reject();
        }
    });
    timer->start();
}
