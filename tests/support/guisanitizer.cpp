// Sanitizer settings of the tests that start a QApplication; plain builds never call these functions.
//
// Qt's offscreen platform plugin never frees the screen and cursor objects it makes while the
// application object starts. Those blocks are suppressed by the library they are allocated in. A
// function name would need the whole allocation stack, that is the slow unwinder on every allocation
// (the fast one stops inside the Qt libraries, which keep no frame pointers), and GUI tests then run
// many times slower; the library is the first frame above the allocator, which the fast unwinder
// always records. Leaks of the project's own code are allocated in its own frames and still reported.

extern "C" __attribute__((used, visibility("default"))) const char *__lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}
