#pragma once
// Ports on loopback for tests that start a server program: a free one to hand it, and the wait
// until it listens. (A source of its own: the system's socket calls clash with the platform's.)

#include <thread> // std::chrono without <chrono>, whose micro sign GBK cannot hold

namespace test {

// A free loopback port to give a program that cannot bind port 0 and report it.
int FreeLoopbackPort();

// Waits until something accepts connections on the loopback port, within the limit.
bool WaitForListener(int port, std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace test
