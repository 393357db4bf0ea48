#pragma once
#include <QString>
#include <QTest>
#include <QWidget>

// Types `text` into `widget` key by key, as a user at a keyboard does, whatever characters it
// holds: QTest::keyClicks takes ASCII only (it aborts on any other character), so an ASCII
// character is typed by it, any other as the key press a keyboard with that letter sends: the
// key of the letter carrying the letter as its text.
inline void TypeText(QWidget *widget, const QString &text)
{
    for (const char32_t letter : text.toUcs4()) {
        if (letter < 0x80) {
            QTest::keyClick(widget, char(letter));
            continue;
        }
        const QString typed = QString::fromUcs4(&letter, 1);
        const Qt::Key key = typed.size() == 1 ? Qt::Key(typed.toUpper().at(0).unicode())
                                              : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, typed, Qt::NoModifier);
    }
}
