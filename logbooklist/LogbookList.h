#pragma once

// The windows of the logbook list subsystem.
namespace LogbookList {
// Registers the logbook list window frmLogbuch with the window factory.
void RegisterWindows();
}
