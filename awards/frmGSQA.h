#pragma once
#include "logbook/clsQsoListen.h"

#include <QDialog>
#include <QHash>
#include <memory>

class AwardFilterRow;
class ListView;
class QLabel;
class QPushButton;

// "German Squares Award": marks on a grid of the German locator squares which ones were worked
// with German stations, counts the QSOs and the squares ("fields"), lists the QSOs of a square
// on a click, and prints, previews and exports the award report, all under the filters for
// year, frequency and mode.
class frmGSQA : public QDialog {
    Q_OBJECT
public:
    explicit frmGSQA(QWidget *parent = nullptr);
    ~frmGSQA() override;

    // The evaluation: bold squares and both counts.
    void ShowWorkedSquares();
    // The QSOs of one square in the list below the grid.
    void ShowSquareQsos(const QString &square);

    // The award report under the filters as they stand ("1" .. "5"; a file for the file
    // types). True when written to its end.
    bool OutputSquaresReport(const QString &typeCode, const QString &file = QString());

    // The 40 squares of the award area, and the 14 squares of the grid outside it.
    static QStringList ActiveSquares();
    static QStringList OffSquares();

    AwardFilterRow *Filters() const { return m_filters; }

private:
    void buildGrid();
    void Form_Load();
    void SetFieldColors();
    void emptyQsoList();
    void btnExport_Click();

    AwardFilterRow *m_filters = nullptr;
    QHash<QString, QPushButton *> m_squares;
    QLabel *lblAnzahlFelder = nullptr;
    QLabel *lblAnzahlQso = nullptr;
    QLabel *lblSelectLocator = nullptr;
    QPushButton *btnSchliessen = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    ListView *LV = nullptr;
    std::unique_ptr<clsQsoListen> m_qsoList;
};
