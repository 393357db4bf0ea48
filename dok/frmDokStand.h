#pragma once
#include "logbook/WindowLists.h"

#include <QDialog>
#include <array>
#include <memory>

class FlexGrid;
class ListView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QToolButton;
class QWidget;
class clsDokDistrikt;
class clsQsoListen;

// The DOK award status window "Dok-Stand": the district and year boxes above three pages.
// Page 1 shows one district as 100 DOK buttons (bold: confirmed), its counts and the QSOs of
// one DOK; pages 2 and 3 show its DOKs in a grid by frequency or by mode. The reports of both
// go to the preview, the printer or a file.
class frmDokStand : public QDialog {
    Q_OBJECT
public:
    explicit frmDokStand(QWidget *parent = nullptr);
    ~frmDokStand() override;

    // Page 1: buttons, counts and an empty QSO list for the chosen district and filters.
    void ShowSingleOverview();
    // The QSOs of the DOK with this number (1 to 100) of the chosen district.
    void ShowDokQsos(int number);
    // The single-district report to the output type ("1" text, "2" HTML, "3" printer,
    // "4" preview, "5" semicolon-separated); true when it was written to its end.
    bool OutputSingleOverview(const QString &outputType, const QString &fileName = QString(),
                              bool option = false);

    // The grid page: the district's DOKs by frequency ("F") or mode ("B").
    void ShowGridOverview(const QString &kind);
    // The grid page's report, for the chosen district or for all districts.
    bool OutputGridOverview(const QString &kind, const QString &outputType,
                            const QString &fileName = QString(), bool allDistricts = false);

    int CurrentTab() const { return m_currentTab; }
    QString OverviewKind() const { return m_overviewKind; }

private:
    void buildStrip();
    void buildSinglePage();
    void buildGridPage();
    void showPage(int page);
    void btnExportG_Click();
    void Form_Load();
    // What the window reads from the logbook: the frequency, mode and district lists and the
    // count of worked DOKs in the title.
    void ReadLists();
    void SetFieldColors();
    // The tab strip's pick (index from 0).
    void TabStrip_Click(int index);
    // A district or year pick, or the year filter lifted: the page shown is run again.
    void RerunShownPage();
    void btnExport_Click();
    QString districtText() const;
    // True when the lists are there and a district is chosen; otherwise false after the one
    // box that says what is missing.
    bool HasDistrict();
    void TellNoDistrict();

    std::unique_ptr<clsQsoListen> m_qsoListen;
    std::unique_ptr<clsDokDistrikt> m_catalogue;
    WindowLists m_lists{[this] { ReadLists(); }};
    int m_currentTab = 1;
    QString m_overviewKind;

    QTabBar *TabStrip = nullptr;
    QWidget *Picture1 = nullptr;
    QComboBox *cbDistrikt = nullptr;
    QComboBox *cbJahr = nullptr;
    QToolButton *btnNoFilterJahr = nullptr;
    QPushButton *btnSchliessen = nullptr;
    std::array<QWidget *, 2> picFrame{};
    std::array<QPushButton *, 100> btnDok{};
    QComboBox *cbFrequenz = nullptr;
    QToolButton *btnNoFilterFrequenz = nullptr;
    QComboBox *cbBetriebsart = nullptr;
    QToolButton *btnNoFilterBetriebsart = nullptr;
    QLabel *lblVorhandeneDok = nullptr;
    QLabel *lblAnzahlDok = nullptr;
    QLabel *lblAnzahlQso = nullptr;
    QLabel *lblSelectDok = nullptr;
    ListView *LV = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    FlexGrid *m_grid = nullptr;
    QPushButton *btnPreviewG = nullptr;
    QPushButton *btnPrintG = nullptr;
    QPushButton *btnExportG = nullptr;
};
