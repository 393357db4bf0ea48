#pragma once
#include "logbook/clsQsoListen.h"

#include <QDialog>
#include <memory>

class AwardFilterRow;
class ListView;
class QLabel;
class QPushButton;
class QRadioButton;
struct ZoneKind;

// "Gearbeitete Zonen": marks on a grid of numbered buttons which CQ zones (1 to 40) or ITU
// zones (1 to 75) occur in the logbook, writes their number into its title, lists the QSOs of
// a zone on a click, and prints, previews and exports the zones report, all under the zone
// kind chosen and the filters for year, frequency and mode.
class frmZonen : public QDialog {
    Q_OBJECT
public:
    static constexpr int ZoneButtons = 80;

    explicit frmZonen(QWidget *parent = nullptr);
    ~frmZonen() override;

    // The evaluation: visible buttons, bold zones and the count in the title.
    void ShowWorkedZones();
    // The QSOs of one zone in the list below the grid.
    void ShowZoneQsos(int zone);
    // The report under the zone kind and filters as they stand ("1" .. "5"; a file for the
    // file types). True when written to its end.
    bool OutputZonesReport(const QString &typeCode, const QString &file = QString());

    const ZoneKind &Kind() const;
    AwardFilterRow *Filters() const { return m_filters; }

private:
    void buildGrid();
    void Form_Load();
    void SetFieldColors();
    void emptyQsoList();
    void chooseKind(const char *zoneType);
    void btnExport_Click();

    AwardFilterRow *m_filters = nullptr;
    QPushButton *m_zones[ZoneButtons] = {};
    QRadioButton *optCqZonen = nullptr;
    QRadioButton *optItuZonen = nullptr;
    QLabel *lblSelectZone = nullptr;
    ListView *LV = nullptr;
    std::unique_ptr<clsQsoListen> m_qsoList;
};
