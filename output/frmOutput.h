#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The export dialog "Ausgabe in Datei": asks a report for the file format, the target file and
// up to three options. Caller and dialog exchange everything through the shared variables of
// modOutput and DialogResult.
class frmOutput : public QDialog {
    Q_OBJECT
public:
    explicit frmOutput(QWidget *parent = nullptr);

    // Asks for the target file in the save dialog; False when the user cancelled.
    bool SelectOutputFile();

    // The question before a file that exists is replaced, which every window that writes a
    // file the user named asks.
    static QString ReplaceQuestion();

protected:

private slots:
    void btnOutputFile_Click();
    void btnOk_Click();
    void btnAbbrechen_Click();

private:
    void SetFieldColors();

    QComboBox *m_format = nullptr;
    QLineEdit *m_file = nullptr;
    QCheckBox *m_options[3] = {};
    // The path confirmed in the save dialog (its replace question has been asked).
    QString m_chosenPath;
};
