#pragma once

// The pictures and texts of the windows beside the main window (the splash picture, the light
// bulbs, the tips of the day and the notes pad's tool bar) live in the static library as Qt
// resources; they are registered by name once before the first use.
void RegisterMainWindowResources();
