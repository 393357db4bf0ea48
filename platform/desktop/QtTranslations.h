#pragma once

// Loads Qt's own German texts (the buttons and labels of the standard dialogs: file, colour,
// printer, page set-up, input boxes), so they speak German like the program. The program's
// own texts are German already and stay as they are. Without the translation files (Debian
// package qt6-translations-l10n) Qt's dialogs stay English; nothing else changes.
void LoadQtTranslations();
