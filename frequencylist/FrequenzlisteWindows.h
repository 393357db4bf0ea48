#pragma once

// Makes the frequency-list window known to the window factory, which enables its menu command
// and tool-bar button.
namespace Frequenzliste {
void RegisterWindows();
}
