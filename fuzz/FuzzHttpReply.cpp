// HTTP replies as the game's client and ad-value handler see them: the input is every byte a
// loopback server sends back before closing. Whatever it is, the response is a failure or a 200
// whose headers ended and whose body is within the limit, and the handler keeps or stores a value.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "settings/AdRatioService.h"

namespace {

// Answers every connection with the current reply, then closes it. Lives as long as the process.
class ReplyServer {
public:
    ReplyServer() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listen_, 16) != 0 ||
            getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            std::abort();
        port_ = ntohs(addr.sin_port);
        std::thread([this] { serve(); }).detach();
    }
    void setReply(std::string bytes) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(bytes);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/mine/notification/getAdratio.php?id=16"; }

private:
    void serve() {
        for (;;) {
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string head;
            char buf[2048];
            while (head.find("\r\n\r\n") == std::string::npos) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 1000) <= 0) break;
                ssize_t n = read(fd, buf, sizeof buf);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                reply = reply_;
            }
            for (size_t sent = 0; sent < reply.size();) {
                ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            shutdown(fd, SHUT_WR);
            close(fd);
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string reply_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::beginRun();
    static ReplyServer* server = [] {
        ember::KeyValueStore::shared().open("");  // in memory
        ember::HttpClient::shared().setTimeouts(std::chrono::milliseconds(1000), std::chrono::milliseconds(2000));
        return new ReplyServer;
    }();
    server->setReply(std::string(fuzzsupport::bytesOf(data, size)));

    std::optional<ember::HttpResponse> got;
    ember::HttpRequest request;
    request.url = server->url();
    request.tag = "GET addebug6";
    request.onResponse = [&](const ember::HttpResponse& r) {
        got = r;
        got->request = nullptr;
    };
    ember::HttpClient::shared().send(std::move(request));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ember::HttpClient::shared().dispatchPending()) {
        if (std::chrono::steady_clock::now() > deadline) std::abort();  // the client must always answer
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (!got) std::abort();
    if (got->succeeded && (got->responseCode != 200 || got->body.size() > ember::HttpClient::kMaxBodyBytes)) std::abort();
    if (!got->succeeded && got->errorBuffer.empty()) std::abort();  // a failure always says why

    const adratio::Row& row = adratio::rows()[5];
    const int before = row.stored();
    adratio::handleResponse(row, *got);
    if (!got->succeeded && row.stored() != before) std::abort();
    if (got->succeeded && row.stored() != adratio::leadingInteger(got->body)) std::abort();
    return 0;
}
