#pragma once
// A thread-local variable that the message loop reads for every message. In a shared library a
// thread-local is otherwise found through a call on every read; the initial-exec model reads it at
// a fixed offset, which holds because the platform's libraries load with the program.

#define PLATFORM_HOT_THREAD_LOCAL [[gnu::tls_model("initial-exec")]] thread_local
