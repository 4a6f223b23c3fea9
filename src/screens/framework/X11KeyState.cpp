/*
 * Asks the X server for the keyboard indicators and picks out the two lock bits by mask. Without
 * ZV_HAVE_X11 the same function reports failure, so callers need no condition of their own.
 */
#include "X11KeyState.h"

#ifdef ZV_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {
// Indicator bit by its name in the keyboard map, the conventional bit when unnamed.
unsigned int indicatorMask(Display *dpy, const char *name, unsigned int fallback)
{
    const Atom atom = XInternAtom(dpy, name, True);
    if (atom != None) {
        int index = -1;
        // The index becomes a bit in a 32-bit mask: index 1 gives 0x2.
        if (XkbGetNamedIndicator(dpy, atom, &index, nullptr, nullptr, nullptr) && index >= 0 && index < 32)
            return 1u << index;
    }
    return fallback;
}
}

namespace X11KeyState {
bool read(void *display, bool *caps, bool *num)
{
    auto *dpy = static_cast<Display *>(display);
    if (!dpy)
        return false;
    // Both masks are resolved once, on the first call with a display, and kept for the process.
    static unsigned int capsMask = indicatorMask(dpy, "Caps Lock", 0x1);
    static unsigned int numMask = indicatorMask(dpy, "Num Lock", 0x2);
    unsigned int state = 0;
    if (XkbGetIndicatorState(dpy, XkbUseCoreKbd, &state) != Success)
        return false;
    *caps = (state & capsMask) != 0;
    *num = (state & numMask) != 0;
    return true;
}
}
#else
namespace X11KeyState {
bool read(void *, bool *, bool *) { return false; }
}
#endif
