#pragma once

class QMdiArea;

namespace stelvane {

class ListWindow;
class StelvaneMain;

// The list window that is the main window's active child, or null when the
// active child is another window (the alignment chart) or there is none.
ListWindow* activeListWindow(const QMdiArea* area);

// Connects File > Export to and File > Import to their commands.
void connectTransferCommands(StelvaneMain& main);

} // namespace stelvane
