// The window as the desktop knows it: its class, which the menu entry's StartupWMClass
// names (data/quarnelle.desktop), and the project's icon, so that docks, task bars and
// Alt+Tab match it to the menu entry.
#pragma once

// The window's class and icon; needs the window's GL context current.
void identifyWindow();
