#pragma once

// The pictures and texts of the main window's companion windows (the splash picture, the
// light bulbs and the tips of the day) live in the static library as Qt resources; they are
// registered by name once before the first use.
void RegisterMainWindowResources();
