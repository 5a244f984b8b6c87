// LeakSanitizer reads its default suppressions from this hook. SDL and the
// sound libraries it loads keep allocations for the life of the process and
// drop them on exit; that is theirs, not ours, and only theirs is excused.
#if defined(__SANITIZE_ADDRESS__)
#define ZIFFERON_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIFFERON_LEAK_CHECKED 1
#endif
#endif

#ifdef ZIFFERON_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\n"
         "leak:libasound\n"
         "leak:libpulse\n"
         "leak:libdbus\n";
}
#endif
