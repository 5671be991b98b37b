// Sanitizer defaults of the programs that host a JVM, in AddressSanitizer
// builds only (options in the environment still win). The JVM takes SIGSEGV
// for its own ends (null checks, safepoint polls, stack banging), so the
// sanitizer leaves that signal to it. Allocations are traced by the slow
// unwinder: the JDK's native libraries keep no frame pointers, and only a
// full stack shows that a block the Java heap holds on to came from them (the
// suppressions name them). The leak checker skips thread-local storage: it
// cannot walk the dynamic part of it for the JVM's threads and dies trying.
//
// The slow unwinder also deadlocks against code compiled at run time: the
// LLVM-based software rasteriser registers unwind tables for every shader
// it compiles, and the unwinder's first look at a new table allocates under
// the unwinder's own lock, which that traced allocation then waits for. Such
// programs draw with the rasteriser that interprets its shaders instead
// (same pixels, slower; an explicit GALLIUM_DRIVER still wins).

#include <cstdlib>

extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

__attribute__((constructor)) static void InterpretShaders() {
    setenv("GALLIUM_DRIVER", "softpipe", 0);
}
