#pragma once

// The windows of the options and master-data part, made known to the window factory.
namespace Options {
void RegisterWindows();
}
