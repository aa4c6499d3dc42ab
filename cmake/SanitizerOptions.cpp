// Run-time options built into every executable of a sanitized build (CARE_SANITIZE), so that the
// tests, and the programs they start, behave the same however they are run.
//
// intercept_tls_get_addr=0: this runtime (GCC 12, LLVM before 17) guesses the bounds of a thread's
// dynamically allocated TLS block from the two words before it whenever the block starts 16 bytes
// past a 4 KiB page, as glibc 2.19 laid them out. Since glibc 2.25 the block is a plain malloc
// chunk, so in such a place it reads the allocator's chunk header as bounds. The Firebird engine is
// a plugin loaded at run time and its threads keep their thread-local data in such blocks; when one
// of those threads is still registered as LeakSanitizer's exit-time check runs (an engine thread
// ending after the last detach), the check scans the misread range and its tracer dies ("Tracer
// caught signal 11"). Without the interception the blocks are still scanned: they are heap chunks
// reached from the thread's DTV.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
