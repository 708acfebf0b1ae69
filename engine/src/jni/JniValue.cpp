/*
 * Renders a value as a short kind letter plus its content, such as "I:5", with "V" alone for void.
 */
#include "engine/JniValue.h"

#include <cstdio>

namespace eng {

std::string JniValue::describe() const {
    char buf[48];
    switch (kind) {
        case Kind::Void:
            return "V";
        case Kind::Bool:
            return b ? "Z:true" : "Z:false";
        case Kind::Int:
            std::snprintf(buf, sizeof buf, "I:%d", i);
            return buf;
        case Kind::Float:
            std::snprintf(buf, sizeof buf, "F:%g", static_cast<double>(f));
            return buf;
        case Kind::String:
            // Built without buf, so text of any length stays whole.
            return "S:" + s;
    }
    return "?";
}

}  // namespace eng
