/*
 * Makes autoreleased boxes, so keeping one needs a retain.
 */
#include "app/IntBox.h"

IntBox* IntBox::create(int32_t value) {
    auto* box = new IntBox(value);
    box->autorelease();
    return box;
}
