#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "mainwindow/LeaveRules.h"
#include "platform/core/Clock.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// The shared leave-rule machinery on a small window of its own: when a rule runs, when it
// does not, and where the focus goes after a refused value.
class tst_LeaveRules : public QObject {
    Q_OBJECT

    struct Window {
        QWidget form;
        QLineEdit *date = new QLineEdit(&form);
        QLineEdit *time = new QLineEdit(&form);
        QLineEdit *zone = new QLineEdit(&form);
        QLineEdit *dok = new QLineEdit(&form);
        LeaveRules *rules = new LeaveRules(&form);
        QStringList visits; // "enter name" / "leave name" in the order they ran

        Window()
        {
            auto *layout = new QVBoxLayout(&form);
            for (QLineEdit *field : {date, time, zone, dok})
                layout->addWidget(field);
            date->setObjectName("date");
            time->setObjectName("time");
            zone->setObjectName("zone");
            dok->setObjectName("dok");
            watch(date, [this] { return rules->DateRule(date, false); });
            watch(time, [this] { return rules->TimeRule(time); });
            watch(zone, [this] { return rules->ZoneRule(zone, 40); });
            watch(dok, [this] { return LeaveRules::UpperCaseRule(dok); });
            form.show();
            QApplication::setActiveWindow(&form);
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
        }
        void watch(QLineEdit *field, std::function<bool()> rule)
        {
            rules->Watch(
                field,
                [this, field, rule] {
                    visits << "leave " + field->objectName();
                    return rule();
                },
                [this, field] { visits << "enter " + field->objectName(); });
        }
        void type(QLineEdit *field, const QString &text, QLineEdit *next)
        {
            field->setFocus(Qt::TabFocusReason);
            field->selectAll();
            field->del();
            QTest::keyClicks(field, text);
            next->setFocus(Qt::TabFocusReason);
        }
    };

private slots:
    void init()
    {
        SetClockOverride(QDateTime(QDate(2026, 3, 9), QTime(7, 5, 0), Qt::UTC));
        UtcDate.clear();
        UtcTime.clear();
    }

    void rulesRunWhenTheFieldIsLeftForAnotherControl()
    {
        Window w;
        w.type(w.date, "5.3", w.time);
        w.type(w.time, "12", w.dok);
        w.type(w.dok, " a-01 ", w.zone);
        QCOMPARE(w.date->text(), QString("05.03.2026"));
        QCOMPARE(w.time->text(), QString("12:05:00"));
        QCOMPARE(w.dok->text(), QString("A-01"));
        QCOMPARE(w.visits, QStringList({"enter date", "leave date", "enter time", "leave time",
                                        "enter dok", "leave dok", "enter zone"}));
    }

    void anotherWindowTakingTheFocusIsNoLeaving()
    {
        Window w;
        w.date->setFocus(Qt::TabFocusReason);
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QApplication::setActiveWindow(&w.form);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&w.form);
        w.date->setFocus(Qt::ActiveWindowFocusReason);
        QCOMPARE(w.visits, QStringList({"enter date"}));
    }

    void refusedValueKeepsTheFocusWithoutTheNextFieldsRule()
    {
        Window w;
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        w.zone->setFocus(Qt::TabFocusReason);
        w.visits.clear();
        w.type(w.zone, "41", w.date);
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes().at(0).text, QString("Ungültiger Wert !!!"));
        QCOMPARE(QApplication::focusWidget(), w.zone);
        QCOMPARE(w.zone->text(), QString("41"));
        // The date field the focus was heading to was neither entered nor left.
        QCOMPARE(w.visits, QStringList({"leave zone", "enter zone"}));
        QCOMPARE(w.rules->FocusedField(), w.zone);
    }

    void focusedRuleRunsOnRequest()
    {
        Window w;
        w.date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.date, "1.2.");
        QVERIFY(w.rules->RunFocusedRule());
        QCOMPARE(w.date->text(), QString("01.02.2026"));

        // A date with too many dots is refused: False, the text kept, the focus stays.
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        w.date->setText("1.2.3.4");
        QVERIFY(!w.rules->RunFocusedRule());
        QCOMPARE(answers.boxes().value(0).text, QString("Zu viele Punkte im Datum !!!"));
        QCOMPARE(w.date->text(), QString("1.2.3.4"));
        QCOMPARE(QApplication::focusWidget(), w.date);
    }
};
MURVEX_TEST(tst_LeaveRules)
#include "tst_LeaveRules.moc"
