#pragma once
// One argument or result of a static Java call, in the few types the platform calls use.

#include <cstdint>
#include <string>

namespace eng {

struct JniValue {
    // Void, boolean (Z), int (I), float (F) and java.lang.String (Ljava/lang/String;).
    enum class Kind { Void, Bool, Int, Float, String };

    Kind kind = Kind::Void;
    bool b = false;
    int32_t i = 0;
    float f = 0.f;
    std::string s;  // UTF-8

    static JniValue ofVoid() { return JniValue(); }
    static JniValue ofBool(bool v) {
        JniValue x;
        x.kind = Kind::Bool;
        x.b = v;
        return x;
    }
    static JniValue ofInt(int32_t v) {
        JniValue x;
        x.kind = Kind::Int;
        x.i = v;
        return x;
    }
    static JniValue ofFloat(float v) {
        JniValue x;
        x.kind = Kind::Float;
        x.f = v;
        return x;
    }
    static JniValue ofString(std::string v) {
        JniValue x;
        x.kind = Kind::String;
        x.s = std::move(v);
        return x;
    }
    // The default answer of a call of this kind: nothing, false, 0, 0.0 or an empty text.
    static JniValue defaultOf(Kind k) {
        JniValue x;
        x.kind = k;
        return x;
    }

    bool operator==(const JniValue& o) const {
        if (kind != o.kind)
            return false;
        switch (kind) {
            case Kind::Void:
                return true;
            case Kind::Bool:
                return b == o.b;
            case Kind::Int:
                return i == o.i;
            case Kind::Float:
                return f == o.f;
            case Kind::String:
                return s == o.s;
        }
        return false;
    }
    bool operator!=(const JniValue& o) const { return !(*this == o); }
    // "Z:true", "I:42", "F:1.5", "S:text", "V".
    std::string describe() const;
};

}  // namespace eng
