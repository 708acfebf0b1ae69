/*
 * Builds touch and key listeners through makeAutoreleased, which both factories share.
 */
#include "engine/InputListener.h"

namespace eng {

TouchListener* TouchListener::create() {
    return makeAutoreleased<TouchListener>();
}

KeyListener* KeyListener::create() {
    return makeAutoreleased<KeyListener>();
}

}  // namespace eng
