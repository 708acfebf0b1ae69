package org.tarnix.cpp;

import java.text.SimpleDateFormat;
import java.util.Date;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;
import java.util.TimeZone;

/** Desktop stand-in of the game service: always available, keeps submitted scores for the session,
 * answers the network time from the computer's clock and the cup list from standin.achievements. */
public final class GameServiceLibrary {
    private static final Map<String, Integer> SCORES = new LinkedHashMap<>();
    private static volatile boolean connected = false;

    private GameServiceLibrary() {}

    public static native void onFinish();
    public static native void onUnFinished();
    public static native void onGameServiceConnected();
    public static native void onAchievementInfosCallback(String cups);
    public static native void onUpdateNetworkTime(String time);

    public static boolean isGooglePlayServicesAvailable() { return StandIn.getBool("standin.game_service"); }
    public static boolean isConnected() { return connected; }
    public static void reConnectGameService() { connectForcely(); }
    public static void connectForcely() {
        if (!isGooglePlayServicesAvailable()) {
            StandIn.later(StandIn.adSeconds(), GameServiceLibrary::onUnFinished);
            return;
        }
        StandIn.later(StandIn.adSeconds(), () -> {
            connected = true;
            onGameServiceConnected();
            onFinish();
        });
    }
    public static void getAchievementInfos() {
        final String cups = StandIn.get("standin.achievements");
        StandIn.later(StandIn.adSeconds(), () -> onAchievementInfosCallback(cups == null ? "" : cups));
    }
    /** "yyyy-MM-dd HH:mm:ss" in UTC. */
    public static void getWebsiteDatetime() {
        SimpleDateFormat f = new SimpleDateFormat("yyyy-MM-dd HH:mm:ss", Locale.ROOT);
        f.setTimeZone(TimeZone.getTimeZone("UTC"));
        final String now = f.format(new Date());
        StandIn.later(StandIn.adSeconds(), () -> onUpdateNetworkTime(now));
    }
    public static void submitScore(String board, int score) {
        synchronized (SCORES) {
            Integer best = SCORES.get(board);
            if (best == null || score > best) SCORES.put(board, score);
        }
        StandIn.logEvent("submitScore", board, score);
    }
    public static void showLeaderboard(String board) { StandIn.logEvent("showLeaderboard", board); }
    public static void unlockAchievement(String id) { StandIn.logEvent("unlockAchievement", id); }
    public static void showAchievement() { StandIn.logEvent("showAchievement"); }
    /** The only player on the desktop board is first when they have a score. */
    public static String getLeaderboardRank(String board) {
        synchronized (SCORES) {
            return SCORES.containsKey(board) ? "1" : "";
        }
    }
    public static String getTopScore(String board) {
        synchronized (SCORES) {
            Integer best = SCORES.get(board);
            return best == null ? "" : best.toString();
        }
    }
}
