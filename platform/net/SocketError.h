#pragma once
// Windows socket error numbers from errno values. The calling thread's last socket error is kept
// in errno itself, so that a failure of the system's own socket() or connect() reads back too.

namespace platform::net {

int WsaErrorFromErrno(int err);
int ErrnoFromWsaError(int wsaError);
// Sets the thread's last socket error to the Windows number `wsaError`.
void SetWsaError(int wsaError);

} // namespace platform::net
