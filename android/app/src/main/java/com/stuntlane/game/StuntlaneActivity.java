package com.stuntlane.game;

import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.system.ErrnoException;
import android.system.Os;
import android.util.Log;

import org.libsdl.app.SDLActivity;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The activity that hosts the game. SDL's activity runs the game's native main on its own thread, with the
 * window, touch, the accelerometer (SDL's sensor and joystick) and sound. Before that this activity:
 *  - unpacks the APK's assets into private storage once per installed version, so the engine reads them as
 *    files at the same paths as on the desktop ("scenes/Level1.json", "My/lang.txt", ...);
 *  - points the settings store at private storage (--data-dir) and the temporary directory at the cache;
 *  - is the publisher bridge: the game calls its methods by name through JNI (PublisherBridge).
 */
public class StuntlaneActivity extends SDLActivity {
    private static final String TAG = "Stuntlane";
    private static StuntlaneActivity current;

    private File assetsDir;
    private File dataDir;
    PublisherBridge publisher;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        current = this;
        assetsDir = new File(getFilesDir(), "assets");
        dataDir = new File(getFilesDir(), "data");
        dataDir.mkdirs();
        try {
            // The settings store reads a journal it cannot index in place through a private copy made here.
            Os.setenv("TMPDIR", getCacheDir().getAbsolutePath(), true);
        } catch (ErrnoException e) {
            Log.w(TAG, "cannot set TMPDIR", e);
        }
        unpackAssetsIfNew();
        publisher = new PublisherBridge(this);
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        super.onDestroy();
        if (current == this)
            current = null;
    }

    /** The activity the native side calls into (null before onCreate and after onDestroy). */
    static StuntlaneActivity current() {
        return current;
    }

    @Override
    protected String[] getLibraries() {
        // libstuntlane.so holds SDL_main; SDL2, OpenAL and the others are its shared dependencies.
        return new String[] {"c++_shared", "SDL2", "openal", "stuntlane"};
    }

    @Override
    protected String[] getArguments() {
        return new String[] {"--assets", assetsDir.getAbsolutePath(), "--data-dir", dataDir.getAbsolutePath()};
    }

    // ---- Assets ----------------------------------------------------------------------------------------------

    private void unpackAssetsIfNew() {
        final long version = installedVersion();
        final File stamp = new File(assetsDir, ".version");
        if (stamp.exists() && readStamp(stamp) == version)
            return;
        final long started = System.nanoTime();
        deleteTree(assetsDir);
        try {
            copyAssetTree(getAssets(), "", assetsDir);
            try (OutputStream out = new FileOutputStream(stamp)) {
                out.write(Long.toString(version).getBytes("UTF-8"));
            }
        } catch (IOException e) {
            Log.e(TAG, "cannot unpack the assets into " + assetsDir, e);
            return;
        }
        Log.i(TAG, "assets unpacked in " + (System.nanoTime() - started) / 1000000 + " ms");
    }

    private long installedVersion() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            return info.getLongVersionCode() * 31 + info.lastUpdateTime;
        } catch (PackageManager.NameNotFoundException e) {
            return -1;
        }
    }

    private static long readStamp(File stamp) {
        try (InputStream in = new java.io.FileInputStream(stamp)) {
            byte[] bytes = new byte[32];
            int n = in.read(bytes);
            return n > 0 ? Long.parseLong(new String(bytes, 0, n, "UTF-8").trim()) : -2;
        } catch (IOException | NumberFormatException e) {
            return -2;
        }
    }

    // Copies the APK's asset directory `path` ("" for the root) into `target`. The APK's own extra
    // directories ("images", "webkit", ...) are not the game's and are skipped.
    private static void copyAssetTree(AssetManager assets, String path, File target) throws IOException {
        final String[] names = assets.list(path);
        if (names == null || names.length == 0) {
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0;)
                    out.write(buffer, 0, n);
            }
            return;
        }
        target.mkdirs();
        for (String name : names) {
            if (path.isEmpty() && (name.equals("images") || name.equals("webkit") || name.equals("geoid_map")))
                continue;
            copyAssetTree(assets, path.isEmpty() ? name : path + "/" + name, new File(target, name));
        }
    }

    private static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null)
            for (File c : children)
                deleteTree(c);
        f.delete();
    }
}
