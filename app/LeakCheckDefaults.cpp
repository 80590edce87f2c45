// Builds with the address sanitizer check for leaks at exit. The system libraries
// behind the window keep a few allocations for the life of the process (D-Bus's
// connection cache, Mesa's GLX set-up, which SDL probes even for its software
// renderer); those are not the game's leaks and would turn every quit into a failure.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libGLX_mesa.so\n";
}
#endif
