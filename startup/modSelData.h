#pragma once

class QWidget;

// Selects the whole text of an entry field when it gets the focus, while the setting
// SelectData is on. Anything that is no text field is left alone.
void SelData(QWidget *field);

// Makes the field call SelData each time it gets the focus, once the focus change has settled
// (so a mouse click into the field does not undo the selection). One filter object serves all
// fields.
void InstallSelData(QWidget *field);
