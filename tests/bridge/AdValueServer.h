// A small HTTP server on 127.0.0.1 standing in for the maker's ad-value script: each "?id=NN"
// gets its own answer, or silence (held open until the server stops). It stops when destroyed,
// or by itself after thirty seconds at the latest.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bridgetest {

class AdValueServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        bool silent = false;  // accept, read, never answer
    };

    explicit AdValueServer(std::map<int, Answer> answers) : answers_(std::move(answers)) {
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
    ~AdValueServer() {
        stop_ = true;
        thread_.join();
        close(listen_);
    }
    AdValueServer(const AdValueServer&) = delete;
    AdValueServer& operator=(const AdValueServer&) = delete;

    // The base address the game is given (ends with '/').
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Request lines received, e.g. "GET /mine/notification/getAdratio.php?id=11 HTTP/1.1".
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        std::vector<int> held;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{listen_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string line = readRequestLine(fd);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(line);
            }
            Answer a{404, "not here", false};
            auto q = line.find("?id=");
            if (q != std::string::npos) {
                auto it = answers_.find(std::atoi(line.c_str() + q + 4));
                if (it != answers_.end()) a = it->second;
            }
            if (a.silent) {
                held.push_back(fd);
                continue;
            }
            std::string out = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Length: " +
                              std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body;
            for (size_t done = 0; done < out.size();) {
                ssize_t n = write(fd, out.data() + done, out.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            close(fd);
        }
        for (int fd : held) close(fd);
    }

    // Reads the request head (bounded in time) and answers its first line.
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

    std::map<int, Answer> answers_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace bridgetest
