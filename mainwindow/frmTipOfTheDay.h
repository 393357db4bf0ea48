#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// "Tip des Tages": one hint on using the program, the one after the hint shown last (its
// number is kept in the settings across runs), a button for the next hint, the switch for
// hints at start and a blinking light bulb.
class frmTipOfTheDay : public QDialog {
    Q_OBJECT
public:
    explicit frmTipOfTheDay(QWidget *parent = nullptr);
    ~frmTipOfTheDay() override;

    // Reads the hints (at most 100, up to the first missing or empty one).
    void LoadTips();
    // Shows the hint after the one stored last and stores its number.
    void ShowNextTip();
    void SetFieldColors();

    int TipCount() const { return m_tipCount; }
    // The bulb in front: 0 unlit, 1 lit.
    int FrontLight() const { return m_frontLight; }

    // Seam: the file the hints are read from (empty restores the compiled-in hints).
    static void SetTipsFile(const QString &path);

protected:
    // Every way of closing ends here (button, Esc, close box).
    void done(int result) override;

private:
    void FormLoad();
    void tmrLight_Timer();
    // The switch for hints at start, stored at once.
    void StoreShowTip();

    QStringList m_tips;
    int m_tipCount = 0;
    int m_frontLight = 0;

    QLabel *lblText = nullptr;
    QLabel *imgLight[2] = {nullptr, nullptr};
    QPushButton *btnNextTip = nullptr;
    QPushButton *btnOk = nullptr;
    QCheckBox *chkShowTip = nullptr;
    QTimer *tmrLight = nullptr;
};
