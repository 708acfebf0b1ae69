package org.tarnix.cpp;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.HashMap;
import java.util.Map;
import java.util.function.Predicate;
import java.util.stream.Stream;

/**
 * Drives the game's native library the way a phone does: loads libcorvanta.so into this VM, starts
 * the game on a fresh data folder, steps frames, sends platform reports from another thread, and
 * passes the back key, pause and resume and a tap. Every wait is counted in frames of the game's
 * fixed clock, so the run is the same on a loaded machine. Exit 0 when every check held.
 *
 * Usage: java -Djava.library.path=DIR -cp ... org.tarnix.cpp.NativeLibraryDriver ASSETS_DIR
 */
public final class NativeLibraryDriver {
    private static int failures = 0;

    private NativeLibraryDriver() {}

    private static void check(boolean ok, String what) {
        if (ok) {
            System.out.println("ok: " + what);
        } else {
            failures++;
            System.out.println("FAILED: " + what + "\n  state: " + AppActivity.nativeGetState());
        }
    }

    private static Map<String, String> state() {
        Map<String, String> out = new HashMap<>();
        for (String part : AppActivity.nativeGetState().split(" ")) {
            int eq = part.indexOf('=');
            if (eq > 0) out.put(part.substring(0, eq), part.substring(eq + 1));
        }
        return out;
    }

    private static long events(String name) {
        for (String entry : state().getOrDefault("events", "").split(",")) {
            int colon = entry.lastIndexOf(':');
            if (colon > 0 && entry.substring(0, colon).equals(name)) return Long.parseLong(entry.substring(colon + 1));
        }
        return 0;
    }

    private static String screen() {
        return state().getOrDefault("screen", "");
    }

    private static long frames() {
        return Long.parseLong(state().getOrDefault("frames", "-1"));
    }

    private static void step(int frames) {
        for (int i = 0; i < frames; ++i) AppActivity.nativeOnDrawFrame();
    }

    /** Steps until `done` holds, at most `maxFrames` frames. */
    private static boolean stepUntil(Predicate<Void> done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done.test(null)) return true;
            AppActivity.nativeOnDrawFrame();
        }
        return done.test(null);
    }

    private static void tap(float[] at) {
        AppActivity.nativeOnTouch(AppActivity.TOUCH_DOWN, 0, at[0], at[1]);
        step(2);
        AppActivity.nativeOnTouch(AppActivity.TOUCH_UP, 0, at[0], at[1]);
    }

    private static void removeTree(Path dir) throws IOException {
        try (Stream<Path> walk = Files.walk(dir)) {
            walk.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 1) {
            System.err.println("usage: NativeLibraryDriver ASSETS_DIR");
            System.exit(2);
        }
        final String assets = args[0];
        final Path data = Files.createTempDirectory("corvanta-native");
        // The stand-in reads its settings from the data folder: no ad comes by itself, so every
        // report below is one this driver sent.
        System.setProperty("corvanta.dataDir", data.toString());
        Files.write(data.resolve("platform.properties"),
                "standin.ads_filled=false\nstandin.ad_seconds=0\n".getBytes(StandardCharsets.UTF_8));
        StandIn.reload();

        System.loadLibrary("corvanta");
        check(!AppActivity.nativeOnCreate(data.resolve("no-assets").toString(), data.toString(), 360, 780),
                "a missing asset folder is refused");
        check(!AppActivity.nativeOnCreate(assets, data.toString(), 0, 780), "an empty surface is refused");
        check(AppActivity.nativeOnCreate(assets, data.toString(), 360, 780), "the game starts");
        check(!AppActivity.nativeOnCreate(assets, data.toString(), 360, 780), "a second start is refused");

        // A first run goes from the splash to the game screen's first-run lesson; its skip button
        // opens a classic game.
        check(stepUntil(v -> screen().equals("GameLayer") && AppActivity.nativeFindNode("btn_skip") != null, 60 * 60),
                "the first run reaches the lesson on the game screen");
        boolean skipped = false;
        for (int attempt = 0; attempt < 20 && !skipped; ++attempt) {
            float[] at = AppActivity.nativeFindNode("btn_skip");
            if (at != null) tap(at);
            skipped = stepUntil(v -> screen().equals("GameLayer") && AppActivity.nativeFindNode("btn_skip") == null, 60);
        }
        check(skipped, "the skip button ends the lesson");
        // The game called Java through the adopted VM (analytics, and the network answer it got).
        String analytics = "";
        for (int wait = 0; wait < 20 && !analytics.contains("doEventByName\tgame_play_online\n"); ++wait) {
            step(30);
            analytics = new String(Files.readAllBytes(data.resolve("analytics.log")), StandardCharsets.UTF_8);
        }
        check(analytics.contains("doEventByName\tgame_play_online\n"),
                "the game's analytics reached the Java side: " + analytics.replace('\n', '|'));

        // Reports from another thread, as an ad library sends them: the flags at once, the rest on
        // the game's thread at its next frames.
        check(state().get("bannerShown").equals("0") && events("BannerShow") == 0, "no banner before the report");
        Thread sdk = new Thread(() -> {
            FunctionLibrary.onBannerShow();
            FunctionLibrary.onAdsInitialized();
        }, "ad-sdk");
        sdk.start();
        sdk.join();
        check(state().get("bannerShown").equals("1") && state().get("adsInitialized").equals("1"),
                "the reports' flags are set on the reporting thread");
        check(events("BannerShow") == 0, "the banner's work waits for the game's thread");
        check(stepUntil(v -> events("BannerShow") == 1 && events("BannerShow2") == 1, 60),
                "the banner report is handed to the game's thread");

        // In the background the activity's frames do not advance the game.
        AppActivity.nativeOnPause();
        long before = frames();
        step(30);
        check(frames() == before && state().get("paused").equals("1"), "paused: frames do not run");
        AppActivity.nativeOnResume();
        step(1);
        check(frames() == before + 1 && state().get("paused").equals("0"), "resumed: frames run again");

        // The back key leaves the game for the home screen; a tap on its play button comes back.
        AppActivity.nativeOnBackPressed();
        check(stepUntil(v -> screen().equals("HomeLayer") && AppActivity.nativeFindNode("btn_play") != null, 60 * 30),
                "the back key goes home");
        check(AppActivity.nativeFindNode("no_such_node") == null, "an unknown node is not found");
        float[] play = AppActivity.nativeFindNode("btn_play");
        check(play != null && play[0] > 0 && play[0] < 360 && play[1] > 0 && play[1] < 780,
                "the play button lies on the surface");
        // The home screen's entry may still be moving in: tap until it takes it.
        boolean back = false;
        for (int attempt = 0; attempt < 20 && !back; ++attempt) {
            float[] at = AppActivity.nativeFindNode("btn_play");
            if (at != null) tap(at);
            back = stepUntil(v -> screen().equals("GameLayer"), 60);
        }
        check(back, "a tap on play opens the game again");

        // The activity stops its reports before it ends the game; frames after that do nothing.
        StandIn.stopReports();
        AppActivity.nativeOnDestroy();
        step(3);
        check(screen().equals("destroyed"), "the game is ended");
        FunctionLibrary.onBannerShow();  // a late report finds the game gone and is dropped
        removeTree(data);
        System.out.println(failures == 0 ? "native library: all checks held" : "native library: " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
