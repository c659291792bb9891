// The shared library's own translation unit; the entry points themselves come from mine_library,
// linked whole so that every exported JNI function is kept.
