/*
 * Turns a JNI method signature into a parameter list and a result kind, then checks call arguments
 * against that list by count and exact kind; Z, I, F, String and a V result are the kinds it
 * knows.
 */
#include "engine/JniSignature.h"

namespace eng {

namespace {

const char kStringType[] = "Ljava/lang/String;";

// Reads one type at `pos`; advances past it.
bool readType(const std::string& sig, size_t& pos, JniValue::Kind& kind, bool allowVoid) {
    if (pos >= sig.size())
        return false;
    switch (sig[pos]) {
        case 'Z':
            kind = JniValue::Kind::Bool;
            ++pos;
            return true;
        case 'I':
            kind = JniValue::Kind::Int;
            ++pos;
            return true;
        case 'F':
            kind = JniValue::Kind::Float;
            ++pos;
            return true;
        case 'V':
            if (!allowVoid)
                return false;
            kind = JniValue::Kind::Void;
            ++pos;
            return true;
        case 'L':
            // compare clips at the end of sig, so a cut-off class name is merely unequal; the -1
            // leaves out the terminating NUL.
            if (sig.compare(pos, sizeof kStringType - 1, kStringType) != 0)
                return false;
            kind = JniValue::Kind::String;
            pos += sizeof kStringType - 1;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool JniSignature::parse(const std::string& signature, JniSignature& out) {
    // Starts from a clean object, but a later failure can leave some params behind, so out counts
    // only when this returns true.
    out = JniSignature();
    if (signature.empty() || signature[0] != '(')
        return false;
    size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        JniValue::Kind k;
        if (!readType(signature, pos, k, false))
            return false;
        out.params.push_back(k);
    }
    if (pos >= signature.size())
        return false;
    ++pos;  // ')'
    if (!readType(signature, pos, out.result, true))
        return false;
    // Trailing text is refused: "(I)V" ends at pos 4 of 4, while "(I)VI" stops at 4 of 5.
    return pos == signature.size();
}

bool JniSignature::accepts(const std::vector<JniValue>& args) const {
    if (args.size() != params.size())
        return false;
    // No conversion is made: an Int argument does not fit an F parameter.
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i].kind != params[i])
            return false;
    return true;
}

}  // namespace eng
