#pragma once
// The engine's one door to static Java methods. It checks the arguments against the signature,
// makes every text valid for the crossing, and answers "not found" with the default result instead
// of failing, whatever backs it. Without a backend every call is "class not found".

#include <memory>
#include <string>
#include <vector>

#include "engine/JniBackend.h"
#include "engine/JniValue.h"

namespace eng {

class JniHelper {
public:
    // Replaces the backend (null: none). Set it at start-up on the main thread.
    static void setBackend(std::shared_ptr<JniBackend> backend);
    static std::shared_ptr<JniBackend> getBackend();

    static JniCallStatus callStatic(const std::string& classPath, const std::string& method,
                                    const std::string& signature, const std::vector<JniValue>& args,
                                    JniValue& result);
    static const char* statusName(JniCallStatus status);
};

}  // namespace eng
