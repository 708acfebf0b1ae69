/*
 * Runs static Java methods on the class named by classPath_ and turns the outcome into a plain C++
 * value. Each typed wrapper builds a JNI signature, packs its arguments as JniValue objects in the
 * same order and hands both to call(), which asks the engine to look the method up and run it. The
 * wrapper then returns the matching field of the result whatever call() said, so its caller sees
 * no error code. A miss is logged once per method and may raise an alert, while a failed call is
 * logged every time. The alert handler and the record of logged misses are shared by all
 * instances, each under its own mutex.
 */
#include "platform/CJavaHelper.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/JniHelper.h"
#include "engine/Log.h"

using eng::JniValue;

namespace {

// JNI descriptor of a Java string. The closing semicolon is part of it: without it, the next
// parameter's letter would be read as part of the class name.
const char kS[] = "Ljava/lang/String;";

// Guards g_alertHandler, which may be replaced while another thread is about to raise an alert.
std::mutex g_alertMutex;
CJavaHelper::AlertHandler g_alertHandler;

// Copies the handler under the lock and calls it after the lock is gone, so a handler may itself
// call setAlertHandler() without deadlock and a slow alert box holds up no other thread.
void showAlert(const std::string& title, const std::string& text) {
    CJavaHelper::AlertHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_alertMutex);
        handler = g_alertHandler;
    }
    if (handler)
        handler(title, text);
    else
        eng::logWarning("alert [%s]: %s", title.c_str(), text.c_str());
}

// One line per missing method, not one per call: with no platform every call misses.
void logMissOnce(const std::string& classPath, const std::string& method, eng::JniCallStatus status) {
    // Both statics live as long as the process, and the set keeps one entry for each distinct
    // class and method that missed.
    static std::mutex mutex;
    static std::set<std::string> seen;
    std::lock_guard<std::mutex> lock(mutex);
    // insert() reports true only for a new key, so a repeated miss logs nothing. Neither signature
    // nor status is in the key: two overloads of one method name share a single line, and only the
    // first status seen is printed.
    if (seen.insert(classPath + "." + method).second)
        eng::logWarning("CJavaHelper: %s.%s: %s, using the default answer", classPath.c_str(), method.c_str(),
                        eng::JniHelper::statusName(status));
}

// Joins the descriptors without separators, as JNI wants: sig({kS, "I"}, "V") gives
// "(Ljava/lang/String;I)V", and an empty list gives "()" plus the result. The order must match
// that of the argument vector passed beside it.
std::string sig(std::initializer_list<const char*> params, const char* result) {
    std::string s = "(";
    for (const char* p : params) s += p;
    s += ")";
    s += result;
    return s;
}

}  // namespace

// An empty handler brings the log line back. An alert that has already copied the old handler may
// still run it after this returns.
void CJavaHelper::setAlertHandler(AlertHandler handler) {
    std::lock_guard<std::mutex> lock(g_alertMutex);
    g_alertHandler = std::move(handler);
}

// Returns true for Ok alone. The typed wrappers ignore the return value and read `result`, so they
// must pass in a fresh JniValue whose fields hold the defaults.
bool CJavaHelper::call(const std::string& method, const std::string& signature,
                       const std::vector<JniValue>& args, JniValue& result, bool alertWhenMissing) {
    const eng::JniCallStatus status = eng::JniHelper::callStatic(classPath_, method, signature, args, result);
    if (status == eng::JniCallStatus::Ok)
        return true;
    // A failure is kept apart from a miss: it is logged on each occurrence, with the signature,
    // and raises no alert even when alertWhenMissing is set.
    if (status == eng::JniCallStatus::Failed) {
        eng::logWarning("CJavaHelper: %s.%s%s failed, using the default answer", classPath_.c_str(),
                        method.c_str(), signature.c_str());
        return false;
    }
    // Any status other than Ok and Failed is treated as a miss. Only the log line is limited to
    // one per method; the alert below comes up again on every miss.
    logMissOnce(classPath_, method, status);
    if (alertWhenMissing)
        showAlert(method, kMissingText);
    return false;
}

void CJavaHelper::callStaticVoidVoidFunction(const std::string& method) {
    JniValue r;
    call(method, "()V", {}, r, false);
}

// The flag is read without looking at what call() returned: after a miss it is whatever the new
// JniValue started with. The other value-returning wrappers work the same way.
bool CJavaHelper::callStaticBoolVoidFunction(const std::string& method) {
    JniValue r;
    call(method, "()Z", {}, r, false);
    return r.b;
}

int CJavaHelper::callStaticIntVoidFunction(const std::string& method) {
    JniValue r;
    call(method, "()I", {}, r, false);
    return r.i;
}

float CJavaHelper::callStaticFloatVoidFunction(const std::string& method) {
    JniValue r;
    call(method, "()F", {}, r, false);
    return r.f;
}

std::string CJavaHelper::callStaticStringVoidFunction(const std::string& method) {
    JniValue r;
    call(method, sig({}, kS), {}, r, false);
    return r.s;
}

void CJavaHelper::callStaticVoidBoolFunction(const std::string& method, bool value) {
    JniValue r;
    call(method, "(Z)V", {JniValue::ofBool(value)}, r, false);
}

// The final `true` makes a miss raise the alert. Wrappers that pass `false` leave only the log
// line.
void CJavaHelper::callStaticVoidIntFunction(const std::string& method, int value) {
    JniValue r;
    call(method, "(I)V", {JniValue::ofInt(value)}, r, true);
}

void CJavaHelper::callStaticVoidStringFunction(const std::string& method, const std::string& text) {
    JniValue r;
    call(method, sig({kS}, "V"), {JniValue::ofString(text)}, r, false);
}

int CJavaHelper::callStaticIntStringFunction(const std::string& method, const std::string& text) {
    JniValue r;
    call(method, sig({kS}, "I"), {JniValue::ofString(text)}, r, false);
    return r.i;
}

// Differs from the overload above in its signature, "(Ljava/lang/String;I)I" against
// "(Ljava/lang/String;)I", so the same method name selects a different Java overload.
int CJavaHelper::callStaticIntStringFunction(const std::string& method, const std::string& text, int value) {
    JniValue r;
    call(method, sig({kS, "I"}, "I"), {JniValue::ofString(text), JniValue::ofInt(value)}, r, false);
    return r.i;
}

bool CJavaHelper::callStaticBoolStringFunction(const std::string& method, const std::string& text) {
    JniValue r;
    call(method, sig({kS}, "Z"), {JniValue::ofString(text)}, r, false);
    return r.b;
}

bool CJavaHelper::callStaticBoolString2Function(const std::string& method, const std::string& text1,
                                                const std::string& text2) {
    JniValue r;
    call(method, sig({kS, kS}, "Z"), {JniValue::ofString(text1), JniValue::ofString(text2)}, r, false);
    return r.b;
}

float CJavaHelper::callStaticFloatStringFunction(const std::string& method, const std::string& text) {
    JniValue r;
    call(method, sig({kS}, "F"), {JniValue::ofString(text)}, r, false);
    return r.f;
}

std::string CJavaHelper::callStaticString_StringFunction(const std::string& method, const std::string& text) {
    JniValue r;
    call(method, sig({kS}, kS), {JniValue::ofString(text)}, r, false);
    return r.s;
}

void CJavaHelper::callStaticVoidString_IntFunction(const std::string& method, const std::string& text,
                                                   int value) {
    JniValue r;
    call(method, sig({kS, "I"}, "V"), {JniValue::ofString(text), JniValue::ofInt(value)}, r, true);
}

void CJavaHelper::callStaticVoidString_StringsFunction(const std::string& method, const std::string& text1,
                                                       const std::string& text2) {
    JniValue r;
    call(method, sig({kS, kS}, "V"), {JniValue::ofString(text1), JniValue::ofString(text2)}, r, true);
}

void CJavaHelper::callStaticVoidString3Function(const std::string& method, const std::string& text1,
                                                const std::string& text2, const std::string& text3) {
    JniValue r;
    call(method, sig({kS, kS, kS}, "V"),
         {JniValue::ofString(text1), JniValue::ofString(text2), JniValue::ofString(text3)}, r, false);
}

void CJavaHelper::callStaticVoidString_1IntFunction(const std::string& method, const std::string& text1,
                                                    const std::string& text2, int value) {
    JniValue r;
    call(method, sig({kS, kS, "I"}, "V"),
         {JniValue::ofString(text1), JniValue::ofString(text2), JniValue::ofInt(value)}, r, true);
}

// The JNI order is not the C++ order: ("e", "a", 1, "b", 2) is sent as "e", "a", "b", 1, 2.
// Signature and argument list are both written in the sent order and must change together.
void CJavaHelper::callStaticVoidString_2IntFunction(const std::string& method, const std::string& event,
                                                    const std::string& key1, int value1,
                                                    const std::string& key2, int value2) {
    JniValue r;
    call(method, sig({kS, kS, kS, "I", "I"}, "V"),
         {JniValue::ofString(event), JniValue::ofString(key1), JniValue::ofString(key2),
          JniValue::ofInt(value1), JniValue::ofInt(value2)},
         r, true);
}

void CJavaHelper::callStaticVoidString_BoolFunction(const std::string& method, const std::string& event,
                                                    const std::string& key1, bool value1,
                                                    const std::string& key2, bool value2) {
    JniValue r;
    call(method, sig({kS, kS, kS, "Z", "Z"}, "V"),
         {JniValue::ofString(event), JniValue::ofString(key1), JniValue::ofString(key2),
          JniValue::ofBool(value1), JniValue::ofBool(value2)},
         r, true);
}

// All five arguments are strings, so the signature cannot reveal a wrong order. ("e", "a", "1",
// "b", "2") is sent as "e", "a", "b", "1", "2".
void CJavaHelper::callStaticVoidString_2StringFunction(const std::string& method, const std::string& event,
                                                       const std::string& key1, const std::string& value1,
                                                       const std::string& key2, const std::string& value2) {
    JniValue r;
    call(method, sig({kS, kS, kS, kS, kS}, "V"),
         {JniValue::ofString(event), JniValue::ofString(key1), JniValue::ofString(key2),
          JniValue::ofString(value1), JniValue::ofString(value2)},
         r, true);
}

// Same signature as callStaticVoidString_2StringFunction, but nothing is reordered. Given the same
// five texts, the two differ in the third and fourth places, so one cannot stand in for the other.
void CJavaHelper::callStaticVoidString_ByStringFunction(const std::string& method, const std::string& text1,
                                                        const std::string& text2, const std::string& text3,
                                                        const std::string& text4, const std::string& text5) {
    JniValue r;
    call(method, sig({kS, kS, kS, kS, kS}, "V"),
         {JniValue::ofString(text1), JniValue::ofString(text2), JniValue::ofString(text3),
          JniValue::ofString(text4), JniValue::ofString(text5)},
         r, true);
}
