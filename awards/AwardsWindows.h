#pragma once

// Makes the award windows known to the window factory.
namespace Awards {
void RegisterWindows();
}
