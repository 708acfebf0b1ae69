// The entry of the game as the phone's native library (libcorvanta.so). The activity loads it with
// System.loadLibrary("corvanta"); JNI_OnLoad then adopts the VM for every platform call the game
// makes, binds the platform classes' reports (CPlatformCallbacks' tables) and the activity's
// natives below, and the activity drives the game through them:
//
//   org.tarnix.cpp.AppActivity
//     static native boolean nativeOnCreate(String assetsDir, String dataDir, int width, int height)
//     static native void    nativeOnDrawFrame()          one frame of 1/60 s
//     static native void    nativeOnTouch(int action, int pointerId, float x, float y)
//                                                        action as MotionEvent: 0 down, 1 up, 2 move,
//                                                        3 cancel; (x, y) in surface pixels
//     static native void    nativeOnBackPressed()
//     static native void    nativeOnPause()
//     static native void    nativeOnResume()
//     static native void    nativeOnDestroy()
//     static native String  nativeGetState()             NativeGame::state(), for drivers and reports
//     static native float[] nativeFindNode(String name)  {x, y} of a visible named node in surface
//                                                        pixels, null when none: what a driver taps
//
// The natives are exported under their standard JNI names too, so a VM finds them by itself.

#include <jni.h>

#include <memory>

#include "NativeGame.h"
#include "engine/JniHelper.h"
#include "engine/JniVm.h"
#include "engine/Log.h"
#include "platform/CPlatformCallbacks.h"

#define CORVANTA_ACTIVITY(name) Java_org_tarnix_cpp_AppActivity_##name

extern "C" {

JNIEXPORT jboolean JNICALL CORVANTA_ACTIVITY(nativeOnCreate)(JNIEnv* env, jclass, jstring assetsDir,
                                                             jstring dataDir, jint width, jint height) {
    const std::string assets = eng::JniVm::toUtf8(env, assetsDir);
    const std::string data = eng::JniVm::toUtf8(env, dataDir);
    return NativeGame::create(assets, data, width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL CORVANTA_ACTIVITY(nativeOnDrawFrame)(JNIEnv*, jclass) {
    NativeGame::drawFrame();
}

JNIEXPORT void JNICALL CORVANTA_ACTIVITY(nativeOnTouch)(JNIEnv*, jclass, jint action, jint pointerId,
                                                        jfloat x, jfloat y) {
    NativeGame::touch(action, pointerId, x, y);
}

JNIEXPORT void JNICALL CORVANTA_ACTIVITY(nativeOnBackPressed)(JNIEnv*, jclass) {
    NativeGame::backPressed();
}

JNIEXPORT void JNICALL CORVANTA_ACTIVITY(nativeOnPause)(JNIEnv*, jclass) {
    NativeGame::pause();
}

JNIEXPORT void JNICALL CORVANTA_ACTIVITY(nativeOnResume)(JNIEnv*, jclass) {
    NativeGame::resume();
}

JNIEXPORT void JNICALL CORVANTA_ACTIVITY(nativeOnDestroy)(JNIEnv*, jclass) {
    NativeGame::destroy();
}

JNIEXPORT jstring JNICALL CORVANTA_ACTIVITY(nativeGetState)(JNIEnv* env, jclass) {
    // The state is plain ASCII (screen and event names, numbers), so modified UTF-8 is the same.
    return env->NewStringUTF(NativeGame::state().c_str());
}

JNIEXPORT jfloatArray JNICALL CORVANTA_ACTIVITY(nativeFindNode)(JNIEnv* env, jclass, jstring name) {
    float xy[2] = {0.f, 0.f};
    if (!NativeGame::findNode(eng::JniVm::toUtf8(env, name), xy[0], xy[1]))
        return nullptr;
    jfloatArray out = env->NewFloatArray(2);
    if (out)
        env->SetFloatArrayRegion(out, 0, 2, xy);
    return out;
}

}  // extern "C"

namespace {

template <class F>
void* fn(F f) {
    return reinterpret_cast<void*>(f);
}

const char kActivity[] = "org/tarnix/cpp/AppActivity";

const JNINativeMethod kActivityNatives[] = {
    {const_cast<char*>("nativeOnCreate"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;II)Z"),
     fn(&CORVANTA_ACTIVITY(nativeOnCreate))},
    {const_cast<char*>("nativeOnDrawFrame"), const_cast<char*>("()V"),
     fn(&CORVANTA_ACTIVITY(nativeOnDrawFrame))},
    {const_cast<char*>("nativeOnTouch"), const_cast<char*>("(IIFF)V"), fn(&CORVANTA_ACTIVITY(nativeOnTouch))},
    {const_cast<char*>("nativeOnBackPressed"), const_cast<char*>("()V"),
     fn(&CORVANTA_ACTIVITY(nativeOnBackPressed))},
    {const_cast<char*>("nativeOnPause"), const_cast<char*>("()V"), fn(&CORVANTA_ACTIVITY(nativeOnPause))},
    {const_cast<char*>("nativeOnResume"), const_cast<char*>("()V"), fn(&CORVANTA_ACTIVITY(nativeOnResume))},
    {const_cast<char*>("nativeOnDestroy"), const_cast<char*>("()V"), fn(&CORVANTA_ACTIVITY(nativeOnDestroy))},
    {const_cast<char*>("nativeGetState"), const_cast<char*>("()Ljava/lang/String;"),
     fn(&CORVANTA_ACTIVITY(nativeGetState))},
    {const_cast<char*>("nativeFindNode"), const_cast<char*>("(Ljava/lang/String;)[F"),
     fn(&CORVANTA_ACTIVITY(nativeFindNode))},
};

}  // namespace

// Runs on the thread that called System.loadLibrary, with that thread's class loader: the one
// that sees the app's classes, which JniVm keeps for every later lookup.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    std::shared_ptr<eng::JniVm> adopted = eng::JniVm::adopt(vm);
    if (!adopted) {
        eng::logError("native: the VM could not be adopted; the game library is not usable");
        return JNI_ERR;
    }
    if (!adopted->registerNatives(kActivity, kActivityNatives,
                                  static_cast<int>(sizeof kActivityNatives / sizeof kActivityNatives[0]))) {
        eng::logError("native: cannot bind the natives of %s", kActivity);
        return JNI_ERR;
    }
    int count = 0;
    const CPlatformCallbacks::NativeTable* tables = CPlatformCallbacks::nativeTables(count);
    for (int i = 0; i < count; ++i)
        if (!adopted->registerNatives(tables[i].classPath, tables[i].methods, tables[i].count))
            eng::logWarning("native: cannot bind the reports of %s; they stay unheard", tables[i].classPath);
    eng::JniHelper::setBackend(adopted);
    eng::logInfo("native: game library loaded into the VM");
    return JNI_VERSION_1_6;
}
