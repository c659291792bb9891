package jp.vellumo.android.mine;

/**
 * Test-only GL thread helper (libmine_jvm_gl.so, which does not link the game): an EGL pbuffer context made current on the
 * calling Java thread, as a phone's surface view gives its renderer thread one, and the frame
 * read back.
 */
final class JvmGl {
    private JvmGl() {}

    static {
        System.loadLibrary("mine_jvm_gl");  // from java.library.path, set by the test
    }

    static native boolean create(int width, int height);
    static native void destroy();
    static native void finish();
    /** The frame as 0xAARRGGBB, top row first. */
    static native int[] readPixels();
}
