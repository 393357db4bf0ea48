#pragma once
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QWidget>

// Every caption of a window fits its control: labels, buttons and tabs that are not hidden.
// Call through QVERIFY-using tests (it fails the running test).
inline void VerifyCaptionsFit(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty() || label->isHidden())
            continue;
        QVERIFY2(label->sizeHint().width() <= label->width() + 1,
                 qPrintable(label->text() + " is cut off"));
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isHidden() || button->text().isEmpty())
            continue;
        // A check box's or option's caption stands beside its indicator.
        const bool indicator = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        QVERIFY2(indicator ? button->sizeHint().width() <= button->width()
                           : button->fontMetrics().horizontalAdvance(button->text().remove('&')) <
                                 button->width(),
                 qPrintable(button->text() + " is cut off"));
    }
    for (QTabBar *tabs : window->findChildren<QTabBar *>())
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY2(tabs->fontMetrics().horizontalAdvance(tabs->tabText(i).remove('&')) <
                         tabs->tabRect(i).width(),
                     qPrintable(tabs->tabText(i) + " is cut off"));
}
