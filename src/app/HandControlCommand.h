#pragma once

class QString;

namespace stelvane {

class HandControl;
class Messenger;
class ProgramFolder;
class StelvaneMain;
struct ProgramState;

// Tools > "&Vodad Ovaz Adudovu" (Ctrl+H) and its tool button: the hourglass,
// then the one hand control window, opened on the first press and brought
// forward on later ones. Its activation puts the pointer back.
void connectHandControlCommand(StelvaneMain& main, ProgramState& state, const ProgramFolder& folder,
                               Messenger& messages);

// The open hand control window, if any.
HandControl* openHandControl(const StelvaneMain& main);

} // namespace stelvane
