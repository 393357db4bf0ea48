#pragma once

class QWidget;

// Selects the whole text of an entry field when it gets the focus, while the setting
// SelectData is on. Anything that is no text field is left alone.
void SelData(QWidget *field);
