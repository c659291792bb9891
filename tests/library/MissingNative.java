package ember.lib;

/** A class declaring a native libmine.so does not have: the natives check must name it. */
final class MissingNative {
    static native void nativeNotThere(String folder);
}
