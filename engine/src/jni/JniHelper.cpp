/*
 * Passes static Java calls to an exchangeable backend and checks both directions against the
 * method signature. callStatic parses the signature, matches the arguments, cleans the strings,
 * calls the backend and then checks the kind of the result. Once the signature parses, any failure
 * leaves the caller a default value of the declared result type, so the result can be used without
 * looking at the status.
 */
#include "engine/JniHelper.h"

#include <mutex>

#include "engine/JniSignature.h"
#include "engine/JniText.h"
#include "engine/Log.h"

namespace eng {

namespace {

std::mutex g_backendMutex;
std::shared_ptr<JniBackend> g_backend;

}  // namespace

void JniHelper::setBackend(std::shared_ptr<JniBackend> backend) {
    std::lock_guard<std::mutex> lock(g_backendMutex);
    g_backend = std::move(backend);
}

std::shared_ptr<JniBackend> JniHelper::getBackend() {
    std::lock_guard<std::mutex> lock(g_backendMutex);
    return g_backend;
}

JniCallStatus JniHelper::callStatic(const std::string& classPath, const std::string& method,
                                    const std::string& signature, const std::vector<JniValue>& args,
                                    JniValue& result) {
    JniSignature sig;
    if (!JniSignature::parse(signature, sig)) {
        logWarning("JniHelper: unsupported signature %s for %s.%s", signature.c_str(), classPath.c_str(),
                   method.c_str());
        // Without a parsed signature there is no declared type to take a default from.
        result = JniValue();
        return JniCallStatus::Failed;
    }
    result = JniValue::defaultOf(sig.result);
    if (!sig.accepts(args)) {
        logWarning("JniHelper: arguments do not fit %s for %s.%s", signature.c_str(), classPath.c_str(),
                   method.c_str());
        return JniCallStatus::Failed;
    }
    // Holding a shared pointer keeps this backend alive through the call even if setBackend
    // replaces it meanwhile, and no lock is held during the call.
    std::shared_ptr<JniBackend> backend = getBackend();
    if (!backend)
        return JniCallStatus::ClassNotFound;

    // Every backend sees the texts as they would read in Java.
    std::vector<JniValue> clean = args;
    for (JniValue& v : clean)
        if (v.kind == JniValue::Kind::String)
            v.s = JniText::sanitizeUtf8(v.s);

    JniCallStatus status = backend->callStatic(classPath, method, signature, clean, result);
    // A backend that reports Ok with the wrong kind, such as a string where the signature declares
    // an int, counts as Failed. Whatever it wrote is replaced, so the caller never reads the wrong
    // kind.
    if (status != JniCallStatus::Ok || result.kind != sig.result) {
        if (status == JniCallStatus::Ok)
            status = JniCallStatus::Failed;
        result = JniValue::defaultOf(sig.result);
    } else if (result.kind == JniValue::Kind::String) {
        result.s = JniText::sanitizeUtf8(result.s);
    }
    return status;
}

const char* JniHelper::statusName(JniCallStatus status) {
    switch (status) {
        case JniCallStatus::Ok:
            return "ok";
        case JniCallStatus::ClassNotFound:
            return "class not found";
        case JniCallStatus::MethodNotFound:
            return "method not found";
        case JniCallStatus::Failed:
            return "failed";
    }
    return "?";
}

}  // namespace eng
