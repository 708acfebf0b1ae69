package org.tarnix.cpp;

/**
 * The phone's activity, as far as the game's native library sees it: what the activity calls into
 * libcorvanta.so over its life. The activity loads the library (System.loadLibrary("corvanta")),
 * whose JNI_OnLoad binds these methods and the platform classes' reports; it creates the game once
 * on its surface, asks for a frame per display refresh on one thread, and passes touches, the back
 * key and the app leaving the screen and coming back. Reports (ads, game services) may come from
 * any thread.
 */
public final class AppActivity {
    /** Touch actions, as the phone's motion events number them. */
    public static final int TOUCH_DOWN = 0;
    public static final int TOUCH_UP = 1;
    public static final int TOUCH_MOVE = 2;
    public static final int TOUCH_CANCEL = 3;

    private AppActivity() {}

    /** Starts the game; false when it cannot (the reason is logged) or already runs in this process. */
    public static native boolean nativeOnCreate(String assetsDir, String dataDir, int width, int height);
    /** One frame of 1/60 s of game time. */
    public static native void nativeOnDrawFrame();
    /** A finger at (x, y) in surface pixels, origin top-left. */
    public static native void nativeOnTouch(int action, int pointerId, float x, float y);
    public static native void nativeOnBackPressed();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeOnDestroy();
    /** "screen=... frames=... time=... paused=... bannerShown=... adsInitialized=... events=name:count,..." */
    public static native String nativeGetState();
    /** {x, y} in surface pixels of the visible node with this name, or null: where a driver taps. */
    public static native float[] nativeFindNode(String name);
}
