#pragma once

// The program speaks German: its dates, weekday and month names, numbers and percentages are
// German whatever the system locale, as its own texts and Qt's dialogs are. This makes
// German (Germany) the default locale, so every QLocale() built afterwards, the widgets' and
// the charts' locale and the sort order of lists follow it. Run at start, before the first
// window is built.
void UseProgramLocale();
