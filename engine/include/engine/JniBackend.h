#pragma once
// Where static Java calls go: a Java VM (phone or hosted desktop JVM) or the in-process fake
// registry of the unit tests and the desktop stand-in.

#include <string>
#include <vector>

#include "engine/JniValue.h"

namespace eng {

enum class JniCallStatus {
    Ok,
    ClassNotFound,
    MethodNotFound,  // also a method with another signature
    Failed,          // the call threw or the arguments did not fit the signature
};

class JniBackend {
public:
    virtual ~JniBackend() = default;
    // Looks the static method up by class path ("org/x/Y"), name and signature, and calls it. On
    // anything but Ok, `result` holds the default of the signature's result kind.
    virtual JniCallStatus callStatic(const std::string& classPath, const std::string& method,
                                     const std::string& signature, const std::vector<JniValue>& args,
                                     JniValue& result) = 0;
    virtual const char* name() const = 0;
};

}  // namespace eng
