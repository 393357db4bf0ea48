#pragma once
#include <QDialog>

#include <memory>

class ListView;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QWidget;
class clsFrequenzliste;

// The frequency list: the list of all stations on the first page, one station's entry fields
// with the commands to create, save and delete stations and to preview, print and export the
// list on the second. The fields reach the station record only at the commands that take them
// over; a changed station is offered for saving before it would be left.
class frmFrequenzliste : public QDialog {
    Q_OBJECT
public:
    explicit frmFrequenzliste(QWidget *parent = nullptr);
    ~frmFrequenzliste() override;

    void TabStrip_Click(int index);
    void LV_ItemClick(int row);
    void LV_DblClick();
    void btnNewStation_Click();
    void btnSaveStation_Click();
    void btnDeleteStation_Click();
    void btnPreview_Click();
    void btnPrint_Click();
    void btnExport_Click();

protected:
    void done(int result) override;

private:
    void Form_Load();
    // Closing: the changed station offered for saving. False when the window must stay open.
    bool Form_QueryUnload();
    // Takes the fields over into the record. False (after telling the user) when the
    // frequency is no number; then nothing is taken over.
    bool FieldsToStation();
    void StationToFields();
    void SetFieldColors();
    // Takes the fields over and offers a changed station for saving. False when the command
    // that asked must stop (a frequency that is no number, a save that failed).
    bool OfferToSave();
    void ShowPage(int index);

    std::unique_ptr<clsFrequenzliste> m_station;
    QTabBar *TabStrip = nullptr;
    QWidget *picListe_0 = nullptr;
    QWidget *picListe_1 = nullptr;
    ListView *LV = nullptr;
    QLineEdit *txtStation = nullptr;
    QLineEdit *txtDienst = nullptr;
    QPlainTextEdit *txtSendungsart = nullptr;
    QPlainTextEdit *txtBemerkung = nullptr;
    QLineEdit *txtFrequenz = nullptr;
    QLineEdit *txtBetriebsart = nullptr;
    QLineEdit *txtModus = nullptr;
    QLineEdit *txtKanal = nullptr;
    QPushButton *btnNewStation = nullptr;
    QPushButton *btnSaveStation = nullptr;
    QPushButton *btnDeleteStation = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    bool m_closed = false;
};
