#pragma once

#include <cstddef>
#include <string>

namespace tavrel::emulator::socketio {

// The few socket calls the emulator's lines make, one file per platform.
// Sockets are ints here as everywhere in the event loop (on Windows a socket
// handle, which fits). Every socket is non-blocking and not inherited.

constexpr long kLater = -1;  // nothing to do now: the loop calls again when there is
constexpr long kFailed = -2; // the peer is gone or the socket broke

// A TCP socket listening on HOST:PORT (port 0: any free one, put in
// `boundPort`), its receive buffer `receiveBuffer` bytes when that is not 0.
// -1 with "HOST:PORT: cause" in `error`.
int listenTcp(const std::string& host, int port, int receiveBuffer, int& boundPort,
              std::string& error);
// Whether something accepts a connection on 127.0.0.1:PORT right now.
bool answersOnLoopback(int port);
// The next client waiting on a listening socket, or -1 when none waits.
int acceptClient(int listenFd);
// Up to n bytes (with peek, left where they are): the count, 0 when the peer
// closed, kLater or kFailed.
long receive(int fd, void* buf, std::size_t n, bool peek = false);
// Up to n bytes, never raising a signal: the count, kLater or kFailed.
long send(int fd, const void* data, std::size_t n);
// Whether the peer closed its end and left nothing unread.
bool hasLeft(int fd);
// Small writes leave at once.
void noDelay(int fd);
void close(int fd);
// The last failure in plain words.
std::string lastError();

} // namespace tavrel::emulator::socketio
