#pragma once
#include "platform/db/DbValue.h"

#include <QString>
#include <QtGlobal>

class QComboBox;

// The fixed vocabulary of the two QSL status letters of a QSO: the sent status (QslAb) and the
// received status (QslAn), each with its German text and its position in the selection boxes.
// Letters compare exactly (upper case). The object has no state; the program-wide instance is
// QslCodes().
class clsQslAbAn {
public:
    // Sent status: letter at a box position (0..4), or "" for any other position.
    QString GetKzQslAb(qint32 position) const;
    // Position of a sent-status letter, or -1.
    qint32 GetNrQslAb(const QString &letter) const;
    // Position of a received-status letter, or -1.
    qint32 GetNrQslAn(const QString &letter) const;
    // Received status: letter at a box position given as its decimal text ("0".."6"), or "".
    QString GetKzQslAn(const QString &position) const;
    QString GetTextQslAb(const QString &letter) const;
    // Empties the box and adds the sent-status texts in box order; selects nothing.
    void LoadComboBoxQslAb(QComboBox *tmpCBX) const;
    // Empties the box and adds the received-status texts in box order; selects nothing.
    void LoadComboBoxQslAn(QComboBox *tmpCBX) const;
    QString GetTextQslAn(const QString &letter) const;
    // The one-line QSL status of a QSO: the received status when it says something about a
    // card (or the station), else the sent status. Dates are Null, "" or a date.
    QString GetQslStatus(const QString &KzQslAb, const QString &KzQslAn,
                         const DbValue &DatumQslAb, const DbValue &DatumQslAn) const;
};
