#pragma once
#include "platform/widgets/MsgBox.h"

#include <QtGlobal>

// No box may stop a benchmark run: any message counts as an error, and its text is printed.
struct NoBoxes {
    bool shown = false;
    NoBoxes()
    {
        SetMsgBoxHandler([this](const MsgBoxCall &call) {
            qWarning("box: %s", qPrintable(call.text));
            shown = true;
            return int(Vb::OK);
        });
    }
    ~NoBoxes() { SetMsgBoxHandler(nullptr); }
    NoBoxes(const NoBoxes &) = delete;
    NoBoxes &operator=(const NoBoxes &) = delete;
};
