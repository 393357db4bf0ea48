#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QToolButton;
class QWidget;
class clsQsoListen;

// The filters of an award evaluation as they stand: year, frequency and mode texts; an empty
// text means no filter.
struct AwardFilters {
    QString jahr;
    QString frequenz;
    QString betriebsart;

    // The conditions for a query on tblLogbuch, each beginning with " AND "; empty without a
    // filter. Every text is a literal that matches only itself; the year is compared as the
    // four-digit year text, so a text that is no such year matches no QSO.
    QString SqlConditions() const;
    // Hands the filters to a QSO list.
    void ApplyTo(clsQsoListen &list) const;
    // The three filter lines of the reports ("Zeitraum    : 2003", "Kein Filter" for an
    // empty text).
    QStringList ReportLines() const;
};

// The QSO list of an award window: `listType` on the logbook of the run, an information box
// when nothing is found, grid lines as the settings say.
std::unique_ptr<clsQsoListen> MakeAwardQsoList(const QString &listType);

// The filter row of the award windows: the boxes for year, frequency and mode with their
// captions and clear buttons. Picking an entry from a box's list, or clearing a box with its
// button, runs the window's evaluation; typing runs nothing, and a typed text counts from the
// next evaluation, QSO list or report on. An empty box means no filter.
class AwardFilterRow : public QObject {
    Q_OBJECT
public:
    // Places the row on `form`: the first caption at (left, top) in twips, its box below it,
    // the clear button to the right of the box; the next filter 720 twips lower.
    AwardFilterRow(QWidget *form, int left, int top, std::function<void()> evaluate);

    QComboBox *Jahr() const { return m_boxes[0]; }
    QComboBox *Frequenz() const { return m_boxes[1]; }
    QComboBox *Betriebsart() const { return m_boxes[2]; }

    // Fills the lists (years, frequencies in table order, modes sorted) and empties the texts:
    // no filter is set when a window opens. Each step runs even when the one before failed.
    void Load();
    // Paints the three boxes with the field colour.
    void SetFieldColors(qint32 colour);

    // The texts of the boxes as they stand now.
    AwardFilters Current() const;

private:
    QComboBox *m_boxes[3] = {};
    QToolButton *m_clear[3] = {};
    std::function<void()> m_evaluate;
};
