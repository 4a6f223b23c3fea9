#pragma once

// Caps Lock and Num Lock as the X server's keyboard indicators show them.
// Kept apart so that the X headers' macros never meet Qt's names.
namespace X11KeyState {
// display is the X Display of the application; false when it is null or the query fails.
bool read(void *display, bool *caps, bool *num);
}
