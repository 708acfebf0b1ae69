/*
 * Starts, joins or adopts the Java VM of this process and calls static Java methods on it. start
 * and adopt publish one shared JniVm only after its class loader is captured, because findClass,
 * and through it registerNatives and callStatic, loads classes with that loader. Each call asks
 * env() for the current thread's JNIEnv, which attaches the thread when needed. Java exceptions
 * are logged and cleared by clearException, so callers see a status instead. VM output is
 * collected separately, from a print hook and an optional log file, under its own mutex.
 */
#include "engine/JniVm.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/JniSignature.h"
#include "engine/JniText.h"
#include "engine/Log.h"

namespace eng {

namespace {

using CreateJavaVMFn = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVMsFn = jint (*)(JavaVM**, jsize, jsize*);

// Guards g_running and is held through the whole of start and adopt, so two threads cannot both
// create a VM.
std::mutex g_vmMutex;
std::shared_ptr<JniVm> g_running;

// Guards the output state below. start takes it while holding g_vmMutex, so code needing both must
// lock in that order.
std::mutex g_outputMutex;
std::vector<std::string> g_output;
// Text printed since the last newline; it moves to g_output once its line is complete.
std::string g_partialLine;
std::string g_vmLogFile;
// Bytes of the log file before this point were dropped by clearVmOutput.
std::streamoff g_vmLogOffset = 0;

// The VM's log from `offset` on, as lines.
std::vector<std::string> readVmLog(std::streamoff offset) {
    // The caller holds g_outputMutex, as the log file name is shared. A missing or unreadable file
    // simply gives no lines.
    std::vector<std::string> lines;
    if (g_vmLogFile.empty())
        return lines;
    std::ifstream in(g_vmLogFile, std::ios::binary);
    if (!in)
        return lines;
    in.seekg(offset);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::streamoff vmLogSize() {
    if (g_vmLogFile.empty())
        return 0;
    // ios::ate opens at the end, so tellg is the file size.
    std::ifstream in(g_vmLogFile, std::ios::binary | std::ios::ate);
    return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

// The VM's printing goes through here: kept for tests, passed on to its stream.
jint JNICALL vmPrintHook(FILE* stream, const char* format, va_list args) {
    va_list copy;
    // vsnprintf uses up the list it is given, and args is needed again for vfprintf below.
    va_copy(copy, args);
    char buf[2048];
    const int n = std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(g_outputMutex);
        // n is the length of the full text, not of what fitted. A print of 5000 characters returns
        // 5000, but buf holds 2047 and a NUL, so the append must be capped.
        g_partialLine.append(buf,
                             static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
        // One print may hold several lines or only part of one: "ab\ncd" stores "ab" and leaves
        // "cd" waiting for its newline.
        for (size_t nl = g_partialLine.find('\n'); nl != std::string::npos; nl = g_partialLine.find('\n')) {
            g_output.push_back(g_partialLine.substr(0, nl));
            g_partialLine.erase(0, nl + 1);
        }
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}

// Threads this backing attached are detached when they end.
pthread_key_t g_detachKey;
// Makes sure the key is created once, whichever thread attaches first.
pthread_once_t g_detachOnce = PTHREAD_ONCE_INIT;

// Runs at thread exit with the value env() stored, on the ending thread itself, as
// DetachCurrentThread requires.
void detachThread(void* vm) {
    if (vm)
        static_cast<JavaVM*>(vm)->DetachCurrentThread();
}

void makeDetachKey() {
    pthread_key_create(&g_detachKey, detachThread);
}

// ClassLoader.loadClass wants dotted names, while JNI paths use slashes: "java/lang/String"
// becomes "java.lang.String".
std::string dotted(const std::string& classPath) {
    std::string s = classPath;
    for (char& c : s)
        if (c == '/')
            c = '.';
    return s;
}

// Deletes a local reference at scope exit.
struct LocalRef {
    JNIEnv* env;
    jobject obj;
    LocalRef(JNIEnv* e, jobject o) : env(e), obj(o) {}
    ~LocalRef() {
        if (obj)
            env->DeleteLocalRef(obj);
    }
    // A copy would delete the same reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
};

}  // namespace

std::string JniVm::defaultLibjvmPath() {
    const char* home = std::getenv("JAVA_HOME");
    // An empty JAVA_HOME counts as unset.
    if (home && *home)
        return std::string(home) + "/lib/server/libjvm.so";
    return "/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so";
}

// Null until start or adopt has succeeded.
std::shared_ptr<JniVm> JniVm::running() {
    std::lock_guard<std::mutex> lock(g_vmMutex);
    return g_running;
}

std::shared_ptr<JniVm> JniVm::start(const Options& options, std::string* error) {
    std::lock_guard<std::mutex> lock(g_vmMutex);
    // The options of a second start have no effect, apart from the class path being named in the
    // warning.
    if (g_running) {
        logWarning("JniVm: a Java VM already runs in this process; reusing it (class path %s not applied)",
                   options.classPath.c_str());
        return g_running;
    }
    // Logs the reason, hands it to the caller if wanted and gives the null result; error stays
    // untouched on success.
    const auto fail = [&](const std::string& why) -> std::shared_ptr<JniVm> {
        logError("JniVm: cannot start the Java VM: %s", why.c_str());
        if (error)
            *error = why;
        return nullptr;
    };
    const std::string lib = options.libjvmPath.empty() ? defaultLibjvmPath() : options.libjvmPath;
    // Kept open for the life of the process: the VM cannot be unloaded.
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        return fail(std::string("dlopen ") + lib + ": " + dlerror());
    auto create = reinterpret_cast<CreateJavaVMFn>(dlsym(handle, "JNI_CreateJavaVM"));
    auto created = reinterpret_cast<GetCreatedJavaVMsFn>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
    if (!create || !created)
        return fail("libjvm lacks JNI_CreateJavaVM");

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jsize count = 0;
    // Asks for at most one VM. When one is found, the options below are not used, and this thread
    // is attached to get its env.
    if (created(&vm, 1, &count) == JNI_OK && count > 0) {
        // Someone else in this process started one; JNI forbids a second.
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
            return fail("cannot attach to the running VM");
    } else {
        std::vector<std::string> texts;
        texts.push_back("-Djava.class.path=" + options.classPath);
        if (options.checkJni)
            texts.push_back("-Xcheck:jni");
        // The host keeps its own Ctrl-C and termination handling.
        texts.push_back("-Xrs");
        if (!options.vmLogFile.empty()) {
            // LogVMOutput is a diagnostic option, so the unlock must come before it; otherwise the
            // VM rejects it.
            texts.push_back("-XX:+UnlockDiagnosticVMOptions");
            texts.push_back("-XX:+LogVMOutput");
            texts.push_back("-XX:LogFile=" + options.vmLogFile);
            // Scoped to this block so that it is released before create: the VM may print while
            // starting, and vmPrintHook takes the same mutex.
            std::lock_guard<std::mutex> outLock(g_outputMutex);
            g_vmLogFile = options.vmLogFile;
            g_vmLogOffset = 0;
        }
        for (const std::string& o : options.extraOptions) texts.push_back(o);
        std::vector<JavaVMOption> vmOptions;
        // The options point into texts, so texts must be complete first and outlive create. A
        // push_back after this loop could move the strings and leave the pointers dangling.
        for (const std::string& t : texts) {
            JavaVMOption o{};
            o.optionString = const_cast<char*>(t.c_str());
            vmOptions.push_back(o);
        }
        // "vfprintf" is a special JNI option name: the function pointer travels in extraInfo, not
        // in the string.
        JavaVMOption hook{};
        hook.optionString = const_cast<char*>("vfprintf");
        hook.extraInfo = reinterpret_cast<void*>(&vmPrintHook);
        vmOptions.push_back(hook);

        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(vmOptions.size());
        args.options = vmOptions.data();
        // An unknown option, for instance from extraOptions, makes create fail rather than be
        // skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        const jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
        if (rc != JNI_OK)
            return fail("JNI_CreateJavaVM returned " + std::to_string(rc));
    }

    std::shared_ptr<JniVm> self(new JniVm(vm));
    if (!self->captureClassLoader(env, nullptr))
        return fail("no class loader");
    // Set last, so running() cannot hand out an object without a class loader.
    g_running = self;
    logInfo("JniVm: Java VM started (class path %s%s)", options.classPath.c_str(),
            options.checkJni ? ", -Xcheck:jni" : "");
    return self;
}

// Wraps a VM that already exists, attaching the calling thread if needed. Adopting the same VM
// again returns the present object; a different one replaces it in g_running, while earlier
// holders keep theirs.
std::shared_ptr<JniVm> JniVm::adopt(JavaVM* vm) {
    std::lock_guard<std::mutex> lock(g_vmMutex);
    if (g_running && g_running->vm_ == vm)
        return g_running;
    std::shared_ptr<JniVm> self(new JniVm(vm));
    JNIEnv* env = self->env();
    if (!env || !self->captureClassLoader(env, nullptr)) {
        logWarning("JniVm: cannot adopt the Java VM");
        return nullptr;
    }
    g_running = self;
    return self;
}

// The class loader's global reference stays: the VM lives as long as the process and may be
// shutting down already when this runs at exit.
JniVm::~JniVm() = default;

// A JNIEnv belongs to one thread, so callers fetch it here per call instead of storing or passing
// it between threads. Null means the VM refused the version or the attach.
JNIEnv* JniVm::env() {
    JNIEnv* e = nullptr;
    const jint rc = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (rc == JNI_OK)
        return e;
    if (rc != JNI_EDETACHED)
        return nullptr;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) {
        logWarning("JniVm: cannot attach this thread to the Java VM");
        return nullptr;
    }
    pthread_once(&g_detachOnce, makeDetachKey);
    // The value must be non-null for the key's destructor to run. Threads that were attached
    // already returned above, so this code does not detach them.
    pthread_setspecific(g_detachKey, vm_);
    return e;
}

// Goes through Thread.currentThread().getContextClassLoader(). A plain FindClass on a natively
// attached thread would see only the system loader. Each step clears its exception before the
// next, because few JNI calls are allowed while one is pending.
bool JniVm::captureClassLoader(JNIEnv* e, jclass anchor) {
    (void)anchor;
    // The calling thread's context loader is the app's loader on a phone and the system loader
    // (with the class path) on the desktop.
    jclass threadClass = e->FindClass("java/lang/Thread");
    if (clearException(e, "find java.lang.Thread") || !threadClass)
        return false;
    LocalRef threadClassRef(e, threadClass);
    jmethodID currentThread = e->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    if (clearException(e, "Thread.currentThread") || !currentThread)
        return false;
    jmethodID getLoader = e->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    if (clearException(e, "Thread.getContextClassLoader") || !getLoader)
        return false;
    jobject thread = e->CallStaticObjectMethod(threadClass, currentThread);
    if (clearException(e, "Thread.currentThread()") || !thread)
        return false;
    LocalRef threadRef(e, thread);
    jobject loader = e->CallObjectMethod(thread, getLoader);
    if (clearException(e, "getContextClassLoader()") || !loader)
        return false;
    LocalRef loaderRef(e, loader);

    jclass loaderClass = e->FindClass("java/lang/ClassLoader");
    if (clearException(e, "find java.lang.ClassLoader") || !loaderClass)
        return false;
    LocalRef loaderClassRef(e, loaderClass);
    // A method ID is not a reference and needs no release; it stays valid while its class is
    // loaded.
    loadClass_ = e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (clearException(e, "ClassLoader.loadClass") || !loadClass_)
        return false;
    // The local reference ends with this scope and is tied to this thread; the global one works
    // later and from other threads.
    classLoader_ = e->NewGlobalRef(loader);
    return classLoader_ != nullptr;
}

// Returns true if an exception was pending, after logging it under the label in what. Callers test
// it directly after a JNI call.
bool JniVm::clearException(JNIEnv* e, const std::string& what) {
    if (!e->ExceptionCheck())
        return false;
    jthrowable thrown = e->ExceptionOccurred();
    // Must precede the toString lookup and call, which may not run with an exception pending.
    e->ExceptionClear();
    std::string text = "(no description)";
    if (thrown) {
        jclass cls = e->GetObjectClass(thrown);
        jmethodID toString = cls ? e->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
        if (e->ExceptionCheck())
            e->ExceptionClear();
        if (toString) {
            auto s = static_cast<jstring>(e->CallObjectMethod(thrown, toString));
            // toString is Java code and may throw too; the placeholder text is then kept.
            if (e->ExceptionCheck()) {
                e->ExceptionClear();
            } else if (s) {
                text = toUtf8(e, s);
            }
            if (s)
                e->DeleteLocalRef(s);
        }
        if (cls)
            e->DeleteLocalRef(cls);
        e->DeleteLocalRef(thrown);
    }
    logWarning("JniVm: %s: %s", what.c_str(), text.c_str());
    return true;
}

// Copies the UTF-16 units out, so nothing has to be released afterwards. A null string gives empty
// text, and unpaired surrogates become U+FFFD.
std::string JniVm::toUtf8(JNIEnv* e, jstring text) {
    if (!text)
        return std::string();
    const jsize len = e->GetStringLength(text);
    std::u16string units(static_cast<size_t>(len), u'\0');
    if (len > 0)
        e->GetStringRegion(text, 0, len, reinterpret_cast<jchar*>(&units[0]));
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        return std::string();
    }
    return JniText::toUtf8(units);
}

jstring JniVm::newString(JNIEnv* e, const std::string& utf8) {
    // NewStringUTF wants modified UTF-8; UTF-16 through NewString is exact for any text.
    const std::u16string units = JniText::toUtf16(utf8);
    // The caller owns this local reference. On failure it is null, usually with an exception
    // pending, so callers follow up with clearException.
    return e->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Returns a local reference that the caller must delete, or null with the exception already logged
// and cleared.
jclass JniVm::findClass(JNIEnv* e, const std::string& classPath) {
    jstring name = newString(e, dotted(classPath));
    if (clearException(e, "class name " + classPath) || !name)
        return nullptr;
    auto cls = static_cast<jclass>(e->CallObjectMethod(classLoader_, loadClass_, name));
    e->DeleteLocalRef(name);
    if (clearException(e, "load class " + classPath)) {
        if (cls)
            e->DeleteLocalRef(cls);
        return nullptr;
    }
    return cls;
}

bool JniVm::registerNatives(const std::string& classPath, const JNINativeMethod* methods, int count) {
    JNIEnv* e = env();
    if (!e)
        return false;
    jclass cls = findClass(e, classPath);
    if (!cls)
        return false;
    const jint rc = e->RegisterNatives(cls, methods, count);
    // Checked before DeleteLocalRef, and besides rc, since a method missing from the class is
    // reported by an exception.
    const bool thrown = clearException(e, "register natives of " + classPath);
    e->DeleteLocalRef(cls);
    return rc == JNI_OK && !thrown;
}

JniCallStatus JniVm::callStatic(const std::string& classPath, const std::string& method,
                                const std::string& signature, const std::vector<JniValue>& args,
                                JniValue& result) {
    JniSignature sig;
    // The VM does not check jvalue contents against the method, so a wrong kind must be stopped
    // here, before any JNI call.
    if (!JniSignature::parse(signature, sig) || !sig.accepts(args)) {
        result = JniValue();
        return JniCallStatus::Failed;
    }
    // From here on, each failure leaves a default value of the declared result kind.
    result = JniValue::defaultOf(sig.result);
    JNIEnv* e = env();
    if (!e)
        return JniCallStatus::Failed;

    jclass cls = findClass(e, classPath);
    if (!cls)
        return JniCallStatus::ClassNotFound;
    LocalRef clsRef(e, cls);
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (clearException(e, classPath + "." + method + signature) || !id)
        return JniCallStatus::MethodNotFound;

    std::vector<jvalue> values(args.size());
    // Kept so they can be deleted after the call. A natively attached thread has no Java frame to
    // free local references on return, so they would pile up until it detaches.
    std::vector<jobject> strings;
    strings.reserve(args.size());
    const auto releaseStrings = [&]() {
        for (jobject s : strings) e->DeleteLocalRef(s);
    };
    for (size_t i = 0; i < args.size(); ++i) {
        switch (args[i].kind) {
            case JniValue::Kind::Bool:
                values[i].z = args[i].b ? JNI_TRUE : JNI_FALSE;
                break;
            case JniValue::Kind::Int:
                values[i].i = args[i].i;
                break;
            case JniValue::Kind::Float:
                values[i].f = args[i].f;
                break;
            case JniValue::Kind::String: {
                jstring s = newString(e, args[i].s);
                if (clearException(e, "argument text of " + method) || !s) {
                    releaseStrings();
                    return JniCallStatus::Failed;
                }
                strings.push_back(s);
                values[i].l = s;
                break;
            }
            // parse admits no V parameter, so accepts has already refused such an argument; the
            // case completes the switch.
            case JniValue::Kind::Void:
                releaseStrings();
                return JniCallStatus::Failed;
        }
    }

    const jvalue* v = values.empty() ? nullptr : values.data();
    jobject returned = nullptr;
    switch (sig.result) {
        case JniValue::Kind::Void:
            e->CallStaticVoidMethodA(cls, id, v);
            break;
        case JniValue::Kind::Bool:
            result.b = e->CallStaticBooleanMethodA(cls, id, v) == JNI_TRUE;
            break;
        case JniValue::Kind::Int:
            result.i = e->CallStaticIntMethodA(cls, id, v);
            break;
        case JniValue::Kind::Float:
            result.f = e->CallStaticFloatMethodA(cls, id, v);
            break;
        case JniValue::Kind::String:
            returned = e->CallStaticObjectMethodA(cls, id, v);
            break;
    }
    // DeleteLocalRef is among the calls allowed with an exception pending, so this may come before
    // the check.
    releaseStrings();
    if (clearException(e, classPath + "." + method)) {
        if (returned)
            e->DeleteLocalRef(returned);
        // After an exception the returned value means nothing, so what the call stored is
        // replaced.
        result = JniValue::defaultOf(sig.result);
        return JniCallStatus::Failed;
    }
    // A Java null is still Ok and leaves result.s at its default.
    if (returned) {
        result.s = toUtf8(e, static_cast<jstring>(returned));
        e->DeleteLocalRef(returned);
    }
    return JniCallStatus::Ok;
}

std::vector<std::string> JniVm::vmOutput() {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    std::vector<std::string> lines = g_output;
    // Log lines follow the hook's lines whatever their times; an unfinished hook line is not
    // included.
    for (std::string& l : readVmLog(g_vmLogOffset)) lines.push_back(std::move(l));
    return lines;
}

void JniVm::clearVmOutput() {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_output.clear();
    // The file belongs to the VM and is not truncated; later reads just begin at its present end.
    g_vmLogOffset = vmLogSize();
}

}  // namespace eng
