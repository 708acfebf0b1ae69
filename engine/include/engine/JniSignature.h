#pragma once
// Parses the JNI method signatures of the static calls the platform bridge makes.

#include <string>
#include <vector>

#include "engine/JniValue.h"

namespace eng {

struct JniSignature {
    std::vector<JniValue::Kind> params;
    JniValue::Kind result = JniValue::Kind::Void;

    // False for a malformed signature or one with a type outside Z, I, F, java.lang.String (and V
    // as the result).
    static bool parse(const std::string& signature, JniSignature& out);
    // True when `args` have exactly the parameter kinds, in order.
    bool accepts(const std::vector<JniValue>& args) const;
};

}  // namespace eng
