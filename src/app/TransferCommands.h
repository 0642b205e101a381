#pragma once

namespace stelvane {

class StelvaneMain;

// Connects File > Export to and File > Import to their commands.
void connectTransferCommands(StelvaneMain& main);

} // namespace stelvane
