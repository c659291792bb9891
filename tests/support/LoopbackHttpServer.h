// A small HTTP server on 127.0.0.1 for tests. Each connection's request head is read (bounded in
// time), and a rule given its first line decides what happens: send some bytes and close, stay
// silent (held open until the server stops), or drop the connection. The server stops when
// destroyed, or by itself once its lifetime is up.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ember::test {

class LoopbackHttpServer {
public:
    struct Reply {
        enum class Kind { Send, Silent, Drop };
        Kind kind = Kind::Drop;
        std::string bytes;  // what Send writes before closing

        static Reply send(std::string bytes) { return {Kind::Send, std::move(bytes)}; }
        static Reply silent() { return {Kind::Silent, {}}; }
        static Reply drop() { return {Kind::Drop, {}}; }
    };
    // Given a request line, e.g. "GET /path?id=11 HTTP/1.1", answers what to do with the connection.
    // It runs on the server's thread, so it should only use what it owns.
    using Rule = std::function<Reply(const std::string& requestLine)>;

    LoopbackHttpServer(Rule rule, std::chrono::seconds lifetime) : rule_(std::move(rule)), lifetime_(lifetime) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(listen_, 16) == 0 &&
            getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        thread_.join();
        close(listen_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // An answer with status line, Content-Length and body.
    static std::string http(int status, const std::string& body) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Connections accepted so far.
    int connections() const { return connections_; }
    // Request lines received, in order.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        std::vector<int> held;
        auto deadline = std::chrono::steady_clock::now() + lifetime_;
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{listen_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            std::string line = readRequestLine(fd);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(line);
            }
            Reply reply = rule_(line);
            if (reply.kind == Reply::Kind::Silent) {
                held.push_back(fd);
                continue;
            }
            if (reply.kind == Reply::Kind::Send) writeAll(fd, reply.bytes);
            close(fd);
        }
        for (int fd : held) close(fd);
    }

    // Reads up to the blank line that ends the request head (bounded in time and size) and
    // answers its first line.
    static std::string readRequestLine(int fd) {
        std::string head;
        char buf[1024];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            head.append(buf, static_cast<size_t>(n));
        }
        return head.substr(0, head.find("\r\n"));
    }

    static void writeAll(int fd, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client stopped reading (e.g. a body over its limit)
            sent += static_cast<size_t>(n);
        }
    }

    Rule rule_;
    std::chrono::seconds lifetime_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace ember::test
