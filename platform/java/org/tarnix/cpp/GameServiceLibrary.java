package org.tarnix.cpp;

import java.text.SimpleDateFormat;
import java.util.ArrayList;
import java.util.Date;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.TimeZone;

/**
 * Desktop stand-in of the game service, answering as the service of a signed-in player: a
 * leaderboard per board kept in the game's store (the player's best submitted score and a few
 * rivals seeded once), the cup list from standin.achievements with the unlocked cups marked, the
 * network time from the computer's clock. "standin.game_service" chooses how it behaves: "true"
 * signed in, "sign_in" signed in by the first connectForcely, "false" signed out (connecting
 * reports onUnFinished), "failing" (every answer empty, nothing ever reported); reports come
 * "standin.game_service_seconds" after the call. The stored keys and their forms are the C++
 * stand-in's (StandInBoard): both stand-ins answer alike.
 */
public final class GameServiceLibrary {
    private static final String ENTRY_SEP = "\u254F";  // ╏
    private static final String FIELD_SEP = "\u2503";  // ┃
    private static final String[] RIVAL_NAMES = {"Mira", "Jonas", "Aiko", "Tobias", "Lena"};
    private static final int[] RIVAL_SCORES = {812400, 564000, 233500, 98200, 41750};
    private static volatile boolean signedInBySession = false;

    private GameServiceLibrary() {}

    public static native void onFinish();
    public static native void onUnFinished();
    public static native void onGameServiceConnected();
    public static native void onAchievementInfosCallback(String cups);
    public static native void onUpdateNetworkTime(String time);

    private enum Mode { SIGNED_IN, SIGN_IN_ON_REQUEST, SIGNED_OUT, FAILING }

    private static Mode mode() {
        String v = StandIn.get("standin.game_service");
        String t = v == null ? "" : v.trim().toLowerCase(Locale.ROOT);
        if (t.equals("failing")) return Mode.FAILING;
        if (t.equals("sign_in")) return Mode.SIGN_IN_ON_REQUEST;
        return StandIn.parseBool(t) ? Mode.SIGNED_IN : Mode.SIGNED_OUT;
    }

    /** A new game in this VM: a "sign_in" player is signed out again until asked. */
    static void newSession() { signedInBySession = false; }

    public static boolean isGooglePlayServicesAvailable() {
        Mode m = mode();
        return m == Mode.SIGNED_IN || m == Mode.SIGN_IN_ON_REQUEST;
    }

    public static boolean isConnected() {
        Mode m = mode();
        return m == Mode.SIGNED_IN || (m == Mode.SIGN_IN_ON_REQUEST && signedInBySession);
    }

    public static void reConnectGameService() { connectForcely(); }

    public static void connectForcely() {
        Mode m = mode();
        if (m == Mode.FAILING) return;
        if (m == Mode.SIGNED_OUT) {
            StandIn.later(StandIn.gameServiceSeconds(), GameServiceLibrary::onUnFinished);
            return;
        }
        StandIn.later(StandIn.gameServiceSeconds(), () -> {
            signedInBySession = true;
            onGameServiceConnected();
            onFinish();
        });
    }

    public static void getAchievementInfos() {
        if (mode() == Mode.FAILING) return;
        final String cups = cupList(StandIn.get("standin.achievements"));
        StandIn.later(StandIn.gameServiceSeconds(), () -> onAchievementInfosCallback(cups));
    }

    /** "yyyy-MM-dd HH:mm:ss" in UTC. */
    public static void getWebsiteDatetime() {
        if (mode() == Mode.FAILING) return;
        SimpleDateFormat f = new SimpleDateFormat("yyyy-MM-dd HH:mm:ss", Locale.ROOT);
        f.setTimeZone(TimeZone.getTimeZone("UTC"));
        final String now = f.format(new Date(StandIn.nowMillis()));
        StandIn.later(StandIn.gameServiceSeconds(), () -> onUpdateNetworkTime(now));
    }

    public static void submitScore(String board, int score) {
        StandIn.logEvent("submitScore", board, score);
        if (!isConnected()) return;
        seed(board);
        String key = scoreKey(board);
        int best = readScore(StandIn.storeText(key));
        if (best >= 0 && best >= score) return;
        StandIn.storeSet(key, Integer.toString(score));
    }

    public static void showLeaderboard(String board) {
        StandIn.logEvent("showLeaderboard", board);
        if (!isConnected()) return;
        seed(board);
        StandIn.show("leaderboard", board);
    }

    public static void unlockAchievement(String id) {
        StandIn.logEvent("unlockAchievement", id);
        if (!isConnected() || id == null || id.isEmpty() || id.indexOf('\n') >= 0) return;
        List<String> ids = unlockedIds();
        if (ids.contains(id)) return;
        ids.add(id);
        StandIn.storeSet("standin.unlocked", String.join("\n", ids));
    }

    public static void showAchievement() { StandIn.logEvent("showAchievement"); }

    /** The player's best score on the board as decimal text; "" when none. */
    public static String getLeaderboardRank(String board) {
        if (!isConnected()) return "";
        int score = readScore(StandIn.storeText(scoreKey(board)));
        return score < 0 ? "" : Integer.toString(score);
    }

    public static String getTopScore(String board) {
        if (!isConnected()) return "";
        int top = readScore(StandIn.storeText(scoreKey(board)));
        for (String item : StandIn.storeText(boardKey(board)).split("\\|", -1)) {
            int colon = item.lastIndexOf(':');
            if (colon <= 0) continue;
            top = Math.max(top, readScore(item.substring(colon + 1)));
        }
        return top < 0 ? "" : Integer.toString(top);
    }

    // ---- the stored board, in the C++ stand-in's form ---------------------------------------------

    static String safeBoardName(String board) {
        StringBuilder b = new StringBuilder();
        byte[] bytes = (board == null ? "" : board).getBytes(java.nio.charset.StandardCharsets.UTF_8);
        for (byte x : bytes) {
            char c = (char) (x & 0xff);
            boolean plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    || c == '.' || c == '_' || c == '-';
            b.append(plain ? c : '_');
        }
        return b.toString();
    }

    static String boardKey(String board) { return "standin.board." + safeBoardName(board); }
    static String scoreKey(String board) { return "standin.score." + safeBoardName(board); }

    private static void seed(String board) {
        String key = boardKey(board);
        if (!StandIn.storeText(key).isEmpty()) return;
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < RIVAL_NAMES.length; ++i) {
            if (i > 0) b.append('|');
            b.append(RIVAL_NAMES[i]).append(':').append(RIVAL_SCORES[i]);
        }
        StandIn.storeSet(key, b.toString());
    }

    /** A whole non-negative decimal that fits in 32 bits, else -1. */
    private static int readScore(String text) {
        if (text == null || text.isEmpty() || text.length() > 10) return -1;
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            if (c < '0' || c > '9') return -1;
        }
        long v = Long.parseLong(text);
        return v > Integer.MAX_VALUE ? -1 : (int) v;
    }

    private static List<String> unlockedIds() {
        List<String> ids = new ArrayList<>();
        for (String id : StandIn.storeText("standin.unlocked").split("\n", -1))
            if (!id.isEmpty()) ids.add(id);
        return ids;
    }

    /** The configured cup list with the unlocked cups' state 0, then the unlocked cups it lacks. */
    static String cupList(String configured) {
        List<String> unlocked = unlockedIds();
        Set<String> named = new HashSet<>();
        StringBuilder out = new StringBuilder();
        String text = configured == null ? "" : configured;
        for (String entry : text.split(ENTRY_SEP, -1)) {
            if (entry.isEmpty()) continue;
            String[] fields = entry.split(FIELD_SEP, -1);
            String kept = entry;
            if (fields.length >= 6) {
                named.add(fields[0]);
                if (unlocked.contains(fields[0])) {
                    fields[5] = "0";
                    kept = String.join(FIELD_SEP, fields);
                }
            }
            if (out.length() > 0) out.append(ENTRY_SEP);
            out.append(kept);
        }
        for (String id : unlocked) {
            if (named.contains(id)) continue;
            if (out.length() > 0) out.append(ENTRY_SEP);
            out.append(String.join(FIELD_SEP, id, "Cup", "Month complete", "1", "1", "0"));
        }
        return out.toString();
    }
}
