#pragma once
#include <QSignalBlocker>
#include <QString>
#include <QVariant>
#include <optional>

class QComboBox;

// Fills a selection box and leaves it with no entry selected, without reporting a change of
// selection on the way: Qt selects the first entry added to an empty box, which would run
// the box's handlers as if the user had picked that entry.
//
//   ComboBoxFill fill(box);      // removes the entries (a selection that goes is reported)
//   fill.add("7 MHz", id);       // ... the box ends without a selection when `fill` goes
class ComboBoxFill {
public:
    explicit ComboBoxFill(QComboBox *box);
    ~ComboBoxFill();
    ComboBoxFill(const ComboBoxFill &) = delete;
    ComboBoxFill &operator=(const ComboBoxFill &) = delete;

    void add(const QString &text, const QVariant &data = QVariant());

private:
    QComboBox *m_box;
    std::optional<QSignalBlocker> m_quiet;
};

// Lets every entry of a selection box read whole, whatever entries come later: its open list
// is at least as wide as the widest entry (measured as it opens, so a window's start makes no
// list), and the box itself is widened for that entry as far as the room beside it allows
// (up to the next control or the window's edge), so the layout's places stay. FormBuilder
// gives this to every selection box it places.
void ShowEntriesWhole(QComboBox *box);
