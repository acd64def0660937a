// Sanitizer settings of the tests that start a QApplication; plain builds never call these functions.
//
// Qt's offscreen platform never frees the screen and cursor objects it makes while the application
// object starts. Those few blocks are suppressed by the one frame they share; matching it needs the
// full allocation stack, which the fast unwinder cuts short inside the Qt libraries.

extern "C" __attribute__((used, visibility("default"))) const char *__lsan_default_suppressions()
{
    return "leak:QGuiApplicationPrivate::createPlatformIntegration\n";
}

extern "C" __attribute__((used, visibility("default"))) const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
