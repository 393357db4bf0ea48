#pragma once

// Makes the windows of the output subsystem that other windows open by name known to the
// window factory.
namespace Output {
void RegisterWindows();
}
