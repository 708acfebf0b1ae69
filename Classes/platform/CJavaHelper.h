#pragma once
// Call helpers for static Java methods, one per JNI signature, all bound to one Java class. Each
// looks the method up at call time through the engine's JNI helper, converts texts both ways and
// releases what it made. A missing class or method gives the helper's default (nothing, false, 0,
// 0.0, empty text); the alerting helpers also raise the "function not exist!" alert titled with the
// method name.

#include <functional>
#include <string>
#include <vector>

#include "engine/JniValue.h"

class CJavaHelper {
public:
    static constexpr const char* kFunctionLibrary = "org/tarnix/cpp/FunctionLibrary";
    static constexpr const char* kMissingText = "function not exist!";

    CJavaHelper() = default;
    explicit CJavaHelper(std::string classPath) : classPath_(std::move(classPath)) {}

    void setClassPath(const std::string& classPath) { classPath_ = classPath; }
    const std::string& getClassPath() const { return classPath_; }

    // Shows an alert box (title, text). The desktop has none: the default writes a log line.
    using AlertHandler = std::function<void(const std::string& title, const std::string& text)>;
    static void setAlertHandler(AlertHandler handler);

    void callStaticVoidVoidFunction(const std::string& method);
    bool callStaticBoolVoidFunction(const std::string& method);
    int callStaticIntVoidFunction(const std::string& method);
    float callStaticFloatVoidFunction(const std::string& method);
    std::string callStaticStringVoidFunction(const std::string& method);
    void callStaticVoidBoolFunction(const std::string& method, bool value);
    void callStaticVoidIntFunction(const std::string& method, int value);  // alert
    void callStaticVoidStringFunction(const std::string& method, const std::string& text);
    int callStaticIntStringFunction(const std::string& method, const std::string& text);
    int callStaticIntStringFunction(const std::string& method, const std::string& text, int value);
    bool callStaticBoolStringFunction(const std::string& method, const std::string& text);
    // "(Ljava/lang/String;Ljava/lang/String;)Z": two texts, a flag back.
    bool callStaticBoolString2Function(const std::string& method, const std::string& text1,
                                       const std::string& text2);
    float callStaticFloatStringFunction(const std::string& method, const std::string& text);
    std::string callStaticString_StringFunction(const std::string& method, const std::string& text);
    void callStaticVoidString_IntFunction(const std::string& method, const std::string& text,
                                          int value);  // alert
    void callStaticVoidString_StringsFunction(const std::string& method, const std::string& text1,
                                              const std::string& text2);  // alert
    void callStaticVoidString3Function(const std::string& method, const std::string& text1,
                                       const std::string& text2, const std::string& text3);
    void callStaticVoidString_1IntFunction(const std::string& method, const std::string& text1,
                                           const std::string& text2, int value);  // alert
    // The "2" helpers take (event, key1, value1, key2, value2) and pass both keys, then both values.
    void callStaticVoidString_2IntFunction(const std::string& method, const std::string& event,
                                           const std::string& key1, int value1, const std::string& key2,
                                           int value2);  // alert
    void callStaticVoidString_BoolFunction(const std::string& method, const std::string& event,
                                           const std::string& key1, bool value1, const std::string& key2,
                                           bool value2);  // alert
    void callStaticVoidString_2StringFunction(const std::string& method, const std::string& event,
                                              const std::string& key1, const std::string& value1,
                                              const std::string& key2,
                                              const std::string& value2);  // alert
    // Five texts in the order given.
    void callStaticVoidString_ByStringFunction(const std::string& method, const std::string& text1,
                                               const std::string& text2, const std::string& text3,
                                               const std::string& text4,
                                               const std::string& text5);  // alert

    // The shared core: true when the method was found and called.
    bool call(const std::string& method, const std::string& signature, const std::vector<eng::JniValue>& args,
              eng::JniValue& result, bool alertWhenMissing);

private:
    std::string classPath_ = kFunctionLibrary;
};
