#pragma once
// A thread-local variable that the message loop reads for every message. In a shared library a
// thread-local is otherwise found through a call on every read; the initial-exec model reads it at
// a fixed offset. That puts the library's whole thread-local block in the static room, of which a
// library loaded by dlopen (a component module pulling in the platform) gets only a small spare:
// keep a library's thread-locals to a few words, or loading a module fails with "cannot allocate
// memory in static TLS block".

#define PLATFORM_HOT_THREAD_LOCAL [[gnu::tls_model("initial-exec")]] thread_local
