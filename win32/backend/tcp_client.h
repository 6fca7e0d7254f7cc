#pragma once
// A TCP connection to a server given as "host:port" (the simulator's bridges on 127.0.0.1),
// for the backend's RFC 2217 ports and the stand-in libraries: Winsock started once per
// process, Nagle's delay off (the bridges' frames and a line's bytes are small and wait for an
// answer), and a send that puts every byte out.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace win32 {

// INVALID_SOCKET when the address does not parse or the server does not answer.
inline SOCKET connectTcp(const std::string& hostPort) {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    const std::size_t colon = hostPort.rfind(':');
    if (!started || colon == std::string::npos) {
        return INVALID_SOCKET;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(std::atoi(hostPort.c_str() + colon + 1)));
    if (InetPtonA(AF_INET, hostPort.substr(0, colon).c_str(), &to.sin_addr) != 1) {
        return INVALID_SOCKET;
    }
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        return INVALID_SOCKET;
    }
    if (::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    const BOOL yes = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
    return s;
}

inline bool sendAll(SOCKET s, const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const int n = ::send(s, reinterpret_cast<const char*>(bytes.data() + sent),
                             static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Ends a connection read by a thread of its own: the shutdown ends the thread's recv, the
// thread is joined, then the socket is closed (INVALID_SOCKET after).
inline void closeTcp(SOCKET& s, std::thread& reader) {
    if (s != INVALID_SOCKET) {
        ::shutdown(s, SD_BOTH);
    }
    if (reader.joinable()) {
        reader.join();
    }
    if (s != INVALID_SOCKET) {
        ::closesocket(s);
        s = INVALID_SOCKET;
    }
}

}  // namespace win32
