#pragma once
// Keeps LeakSanitizer from counting what a library allocates while the
// object lives. Only for memory a library itself loses in a path we must
// test; a leak of ours is fixed, never hidden.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
class TLeakCheckPause {
public:
    explicit TLeakCheckPause(bool on = true) : fOn(on) {
        if (fOn)
            __lsan_disable();
    }
    ~TLeakCheckPause() {
        if (fOn)
            __lsan_enable();
    }
    TLeakCheckPause(const TLeakCheckPause&) = delete;
    TLeakCheckPause& operator=(const TLeakCheckPause&) = delete;

private:
    bool fOn;
};
#else
class TLeakCheckPause {
public:
    explicit TLeakCheckPause(bool = true) {}
};
#endif
