#pragma once
// The Java VM backing of the JNI helper: a phone's VM (adopted) or a JVM hosted in this process
// (desktop and integration tests). libjvm is opened at run time, so nothing links against it.
//
// Every call looks the class up through the class loader captured at start (a thread that the VM
// did not start would otherwise see only the system classes), attaches the calling thread when
// needed (detached again when that thread ends), converts texts through UTF-16, deletes every local
// reference it made and clears and logs any pending exception.

#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/JniBackend.h"

namespace eng {

class JniVm : public JniBackend {
public:
    struct Options {
        std::string libjvmPath;                 // empty: defaultLibjvmPath()
        std::string classPath;                  // jar files joined by ':'
        bool checkJni = false;                  // -Xcheck:jni
        std::vector<std::string> extraOptions;  // further -X / -D options
        // When set, the VM also writes its own output (where -Xcheck:jni warnings go) to this file,
        // so vmOutput() can see it.
        std::string vmLogFile;
    };

    // Starts the process's one VM. JNI allows one per process: a later call answers the VM that
    // is already running (its options are logged and ignored). Null with `error` set on failure.
    static std::shared_ptr<JniVm> start(const Options& options, std::string* error = nullptr);
    // Wraps a VM the app already has; the class loader is taken from the calling thread's context.
    static std::shared_ptr<JniVm> adopt(JavaVM* vm);
    // The VM of this process, if one was started or adopted.
    static std::shared_ptr<JniVm> running();
    // $JAVA_HOME/lib/server/libjvm.so when JAVA_HOME is set, else the Debian JDK's.
    static std::string defaultLibjvmPath();

    ~JniVm() override;

    JavaVM* vm() const { return vm_; }
    // The calling thread's environment, attaching it when needed; null when that fails.
    JNIEnv* env();
    // Binds native methods of a class (as a phone does when it loads the game library).
    bool registerNatives(const std::string& classPath, const JNINativeMethod* methods, int count);

    JniCallStatus callStatic(const std::string& classPath, const std::string& method,
                             const std::string& signature, const std::vector<JniValue>& args,
                             JniValue& result) override;
    const char* name() const override { return "jvm"; }

    // Lines the VM printed since start or the last clear: what went through its print hook, and
    // with Options::vmLogFile its own output (-Xcheck:jni warnings among them). They also go to
    // the VM's usual streams.
    static std::vector<std::string> vmOutput();
    static void clearVmOutput();

    // Converts and releases: helpers for native callbacks that receive a Java string.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A new local Java string of the text (through UTF-16), for natives that answer one.
    static jstring newString(JNIEnv* env, const std::string& utf8);

private:
    explicit JniVm(JavaVM* vm) : vm_(vm) {}
    bool captureClassLoader(JNIEnv* env, jclass anchor);
    // A local reference to the class, or null (exception cleared and logged).
    jclass findClass(JNIEnv* env, const std::string& classPath);
    // True when an exception was pending; it is logged with `what` and cleared.
    static bool clearException(JNIEnv* env, const std::string& what);

    JavaVM* vm_ = nullptr;
    jobject classLoader_ = nullptr;  // global reference
    jmethodID loadClass_ = nullptr;
};

}  // namespace eng
