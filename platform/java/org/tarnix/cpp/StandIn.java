package org.tarnix.cpp;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.Executors;
import java.util.concurrent.RejectedExecutionException;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * What the desktop stand-in of the platform layer shares: its settings, read from
 * "platform.properties" in the data directory (system property "corvanta.dataDir") over built-in
 * defaults, the analytics log "analytics.log" beside it, and the thread that sends reports back.
 */
public final class StandIn {
    private static final Map<String, String> DEFAULTS = new HashMap<>();
    private static volatile Map<String, String> values = new HashMap<>();
    /** Settings of this run (the game's --ads), kept over every reload of the file. */
    private static final Map<String, String> OVERRIDES = new HashMap<>();
    /** The report thread; started with the first report, stopped by the game's shut-down. */
    private static ScheduledExecutorService reports;
    /** Set by the shut-down: later reports are dropped until a new game resumes them. */
    private static boolean stopped;

    static {
        // Remote configuration the game reads.
        DEFAULTS.put("Types_cfg", "types_v1");
        DEFAULTS.put("Magnet_Unlock", "3");
        DEFAULTS.put("Magnet_CDTime", "30");
        DEFAULTS.put("Rotate_Gift_Unlock", "2");
        DEFAULTS.put("Rotate_Gift_CDTime", "300");
        DEFAULTS.put("Rotate_Gift_CountDown", "10");
        DEFAULTS.put("Rotate_Gift_cfg", "3,1|5,2|8,3");
        DEFAULTS.put("rate_switch", "true");
        DEFAULTS.put("activity_level_guide", "true");
        DEFAULTS.put("classic_adi_cfg", "300,60");
        DEFAULTS.put("challenge_adi_cfg", "300,60");
        DEFAULTS.put("ads_limit_banner", "10");
        DEFAULTS.put("ads_limit_full_screen", "10");
        DEFAULTS.put("relive_button_delay", "2.0");
        DEFAULTS.put("full_video_delay", "3.0");
        // How the stand-in itself behaves.
        DEFAULTS.put("standin.network", "true");
        DEFAULTS.put("standin.ads_filled", "true");
        DEFAULTS.put("standin.ad_seconds", "0.2");
        DEFAULTS.put("standin.video_seconds", "1.0");
        DEFAULTS.put("standin.ads", "instant");  // none | instant | overlay | fail | slow
        DEFAULTS.put("standin.overlay_seconds", "3.0");
        DEFAULTS.put("standin.slow_seconds", "8.0");
        DEFAULTS.put("standin.banner_height", "100");
        DEFAULTS.put("standin.version_name", "1.0.0");
        DEFAULTS.put("standin.version_code", "1");
        DEFAULTS.put("standin.country", "");   // "": the desktop's locale
        DEFAULTS.put("standin.language", "");  // "": the desktop's locale
        DEFAULTS.put("standin.consent_received", "true");
        DEFAULTS.put("standin.eea", "false");
        DEFAULTS.put("standin.game_service", "true");  // true, sign_in, false or failing
        DEFAULTS.put("standin.game_service_seconds", "0.2");
        DEFAULTS.put("standin.achievements", "");
        reload();
    }

    private StandIn() {}

    public static File dataDir() {
        String dir = System.getProperty("corvanta.dataDir");
        return new File(dir == null || dir.isEmpty() ? "." : dir);
    }

    /** Rereads the properties file; a missing or unreadable file leaves the defaults. */
    public static synchronized void reload() {
        Map<String, String> next = new HashMap<>(DEFAULTS);
        File file = new File(dataDir(), "platform.properties");
        if (file.isFile()) {
            try (BufferedReader in = new BufferedReader(
                         new InputStreamReader(Files.newInputStream(file.toPath()), StandardCharsets.UTF_8))) {
                String line;
                while ((line = in.readLine()) != null) {
                    String t = line.trim();
                    if (t.isEmpty() || t.startsWith("#") || t.startsWith("!")) continue;
                    int eq = t.indexOf('=');
                    if (eq <= 0) continue;  // not a setting: skipped, like the C++ stand-in
                    next.put(t.substring(0, eq).trim(), t.substring(eq + 1).trim());
                }
            } catch (IOException e) {
                System.err.println("platform stand-in: cannot read " + file + ": " + e.getMessage());
            }
        }
        next.putAll(OVERRIDES);
        values = next;
    }

    /** A setting for this run, over the file (and over later reloads of it). */
    public static synchronized void setOverride(String key, String value) {
        if (key == null) return;
        OVERRIDES.put(key, value == null ? "" : value);
        Map<String, String> next = new HashMap<>(values);
        next.put(key, value == null ? "" : value);
        values = next;
    }

    /** The value, or null when unset. */
    public static String get(String key) {
        return key == null ? null : values.get(key);
    }

    public static int parseInt(String text) {
        if (text == null) return 0;
        try {
            return Integer.parseInt(text.trim());
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    public static float parseFloat(String text) {
        if (text == null) return 0f;
        try {
            float f = Float.parseFloat(text.trim());
            return Float.isFinite(f) ? f : 0f;
        } catch (NumberFormatException e) {
            return 0f;
        }
    }

    public static boolean parseBool(String text) {
        if (text == null) return false;
        String t = text.trim().toLowerCase(Locale.ROOT);
        return t.equals("true") || t.equals("1") || t.equals("yes");
    }

    public static int getInt(String key) { return parseInt(get(key)); }
    public static float getFloat(String key) { return parseFloat(get(key)); }
    public static boolean getBool(String key) { return parseBool(get(key)); }

    /** Element `index` of a comma-separated value; the value itself when single; `index` when unset. */
    public static int getIntElement(String key, int index) {
        String v = get(key);
        if (v == null) return index;
        if (v.indexOf(',') < 0) return parseInt(v);
        String[] parts = v.split(",", -1);
        return index >= 0 && index < parts.length ? parseInt(parts[index]) : 0;
    }

    /** One line of the analytics log: the method, then its arguments, tab-separated. */
    public static synchronized void logEvent(String method, Object... args) {
        StringBuilder line = new StringBuilder(method);
        for (Object a : args) line.append('\t').append(clean(String.valueOf(a)));
        line.append('\n');
        File file = new File(dataDir(), "analytics.log");
        try (Writer out = new OutputStreamWriter(new FileOutputStream(file, true), StandardCharsets.UTF_8)) {
            out.write(line.toString());
        } catch (IOException e) {
            System.err.println("platform stand-in: cannot append to " + file + ": " + e.getMessage());
        }
    }

    private static String clean(String s) {
        return s.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
    }

    /** Runs `report` on the stand-in's own thread after `seconds`. */
    public static synchronized void later(double seconds, Runnable report) {
        long ms = (long) Math.max(0, seconds * 1000.0);
        if (stopped) return;
        if (reports == null) {
            reports = Executors.newSingleThreadScheduledExecutor(r -> {
                Thread t = new Thread(r, "corvanta-platform");
                t.setDaemon(true);
                return t;
            });
        }
        reports.schedule(() -> {
            try {
                report.run();
            } catch (Throwable t) {
                System.err.println("platform stand-in: report failed: " + t);
            }
        }, ms, TimeUnit.MILLISECONDS);
    }

    /**
     * Stops the report thread for the game's shut-down: reports not sent yet are dropped, one being
     * sent is finished, and the call returns once the thread has ended (or after five seconds).
     * Reports asked for afterwards are dropped until {@link #resumeReports()}.
     */
    public static void stopReports() {
        ScheduledExecutorService stopping;
        synchronized (StandIn.class) {
            stopping = reports;
            reports = null;
            stopped = true;
        }
        if (stopping == null) return;
        stopping.shutdownNow();
        try {
            if (!stopping.awaitTermination(5, TimeUnit.SECONDS))
                System.err.println("platform stand-in: the report thread did not stop within 5 s");
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** A new game in the same VM: reports are sent again. */
    public static synchronized void resumeReports() {
        stopped = false;
        GameServiceLibrary.newSession();
    }

    // ---- the game's store, through the desktop game's natives ------------------------------------
    // The desktop app binds these when it hosts this VM (the keys they reach all start with
    // "standin."); where they are not bound (the game as a phone library) a map of this VM stands in.

    private static native String storeGet(String key);
    private static native void storePut(String key, String value);
    private static native void desktopShow(String what, String arg);
    private static native long wallClockMillis();

    private static final Map<String, String> LOCAL_STORE = new HashMap<>();
    private static volatile boolean nativesMissing = false;

    /** The stored text, "" when none. */
    public static String storeText(String key) {
        if (!nativesMissing) {
            try {
                String v = storeGet(key);
                return v == null ? "" : v;
            } catch (UnsatisfiedLinkError e) {
                nativesMissing = true;
            }
        }
        synchronized (LOCAL_STORE) {
            String v = LOCAL_STORE.get(key);
            return v == null ? "" : v;
        }
    }

    public static void storeSet(String key, String value) {
        if (!nativesMissing) {
            try {
                storePut(key, value);
                return;
            } catch (UnsatisfiedLinkError e) {
                nativesMissing = true;
            }
        }
        synchronized (LOCAL_STORE) {
            LOCAL_STORE.put(key, value);
        }
    }

    /**
     * Asks the desktop game to show something ("leaderboard" with the board, "share" with the text,
     * "video" with "reward:SECONDS" or "full:SECONDS", whose end comes back as the video report,
     * "web" with a page's address);
     * false where there is no desktop game to ask.
     */
    public static boolean show(String what, String arg) {
        if (nativesMissing) return false;
        try {
            desktopShow(what, arg);
            return true;
        } catch (UnsatisfiedLinkError e) {
            nativesMissing = true;
            return false;
        }
    }

    /** The shared text: the desktop game logs and keeps it; without one it is kept here. */
    public static void share(String text) {
        if (!show("share", text)) storeSet("standin.last_share", text);
    }

    /** The game's wall clock (pinned by its --clock), else the computer's. */
    public static long nowMillis() {
        if (!nativesMissing) {
            try {
                return wallClockMillis();
            } catch (UnsatisfiedLinkError e) {
                nativesMissing = true;
            }
        }
        return System.currentTimeMillis();
    }

    public static double gameServiceSeconds() { return getFloat("standin.game_service_seconds"); }

    public static double adSeconds() { return getFloat("standin.ad_seconds"); }
    public static double videoSeconds() { return getFloat("standin.video_seconds"); }
    /** Ads are filled unless the settings say none ("standin.ads_filled" false, or "standin.ads" none). */
    public static boolean adsFilled() { return getBool("standin.ads_filled") && !"none".equals(adsMode()); }
    /** none, instant, overlay, fail or slow; instant for anything else. */
    public static String adsMode() {
        String m = get("standin.ads");
        if (m == null) return "instant";
        switch (m) {
            case "none": case "instant": case "overlay": case "fail": case "slow": return m;
            default: return "instant";
        }
    }
}
