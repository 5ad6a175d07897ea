// Defaults of the sanitizers in the test programs of a sanitizer build.
//
// Mesa unloads its driver when the GL display closes, so a leak of its own is
// reported from an unknown module that no suppression can name. Leak checks
// are therefore off; every other check stays on.
#ifdef RIDGEWAY_SANITIZE
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
