package com.stuntlane.game;

import android.util.Log;

import java.lang.reflect.Method;

/**
 * The host side of the game's publisher bridge. The game calls these methods by name (the names are the
 * bridge's own: getStatus, getAdProj, getReward, getChannel, getAge, getPlan, changeState, openVideo, showTip,
 * exit, moreGame, clickYS, clickAge, wuchu, openNativeIcon, closeNativeIcon); each hands over to the
 * publisher's SDK. Until that SDK is added, each answers what the game uses off the device.
 *
 * Callbacks go the other way by object and method name: sendToGame("RewardNode", "RewardSuccess", "") when a
 * rewarded video was watched to the end. They are queued and delivered on the game's thread between frames.
 *
 * Calls from native code arrive on the game's thread; anything that touches views runs on the UI thread.
 */
public class PublisherBridge {
    private static final String TAG = "Stuntlane";
    private final StuntlaneActivity activity;

    PublisherBridge(StuntlaneActivity activity) {
        this.activity = activity;
    }

    // ---- Answers ----------------------------------------------------------------------------------------------

    public int getStatus() { return 0; }
    public boolean getAdProj() { return false; }
    public boolean getReward() { return false; }
    public String getChannel() { return "none"; }
    public int getAge() { return 18; }
    public int getPlan() { return 0; }

    // ---- Actions ----------------------------------------------------------------------------------------------

    public void changeState(int state) { Log.i(TAG, "changeState " + state); }

    public void openVideo() {
        // The SDK plays the video; on success it must call back: here the reward is granted at once.
        sendToGame("RewardNode", "RewardSuccess", "");
    }

    public void showTip(String text) {
        activity.runOnUiThread(() -> android.widget.Toast.makeText(activity, text, android.widget.Toast.LENGTH_SHORT).show());
    }

    public void exit() { activity.runOnUiThread(activity::finish); }
    public void moreGame() {}
    public void clickYS() {}
    public void clickAge() {}
    public void wuchu() {}
    public void openNativeIcon() {}
    public void closeNativeIcon() {}

    // ---- Called from native code (AndroidHost.cpp) ------------------------------------------------------------

    /**
     * Calls the method named `method` with `args` (Integer, Boolean or String each) and returns its result
     * (null for none). An unknown method or one whose arguments do not fit is logged and answers null, which the
     * game reads as "nothing", as off the device.
     */
    static Object call(String method, Object[] args) {
        StuntlaneActivity a = StuntlaneActivity.current();
        if (a == null || a.publisher == null)
            return null;
        for (Method m : PublisherBridge.class.getDeclaredMethods()) {
            if (!m.getName().equals(method) || m.getParameterCount() != args.length
                    || java.lang.reflect.Modifier.isStatic(m.getModifiers()))
                continue;
            try {
                return m.invoke(a.publisher, args);
            } catch (ReflectiveOperationException | IllegalArgumentException e) {
                Log.w(TAG, "publisher call " + method + " failed", e);
                return null;
            }
        }
        Log.w(TAG, "publisher call " + method + " with " + args.length + " arguments: no such method");
        return null;
    }

    /** Queues a callback for the game: `method` on the components of the object named `objectName`. */
    static native void sendToGame(String objectName, String method, String argument);
}
