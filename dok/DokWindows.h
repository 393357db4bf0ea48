#pragma once

namespace Dok {
// Makes the windows of the DOK catalogue and award status known to the window factory.
void RegisterWindows();
}
