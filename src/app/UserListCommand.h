#pragma once

namespace stelvane {

class Messenger;
class StelvaneMain;
struct ProgramState;

// Tools > "&Edit User Supplied Objects": shows the user-catalog editor
// modally over the main window.
void connectUserListCommand(StelvaneMain& main, ProgramState& state, Messenger& messages);

} // namespace stelvane
