// A tiny HTTP server on 127.0.0.1 for the client's tests. Each connection gets the same treatment:
// a fixed answer, silence (held open until the server stops), or a dropped connection.
// It stops when destroyed, or on its own after a minute at the latest.
#pragma once
#include <chrono>
#include <string>
#include <utility>

#include "tests/support/LoopbackHttpServer.h"

namespace ember::test {

class LoopbackServer {
public:
    enum class Mode { Answer, Silent, Drop };

    explicit LoopbackServer(Mode mode, std::string answer = {})
        : server_(rule(mode, std::move(answer)), std::chrono::minutes(1)) {}

    // An answer with status line, Content-Length and body.
    static std::string http(int status, const std::string& body) { return LoopbackHttpServer::http(status, body); }

    std::string url(const std::string& path = "/") const { return server_.url(path); }
    int connections() const { return server_.connections(); }

private:
    static LoopbackHttpServer::Rule rule(Mode mode, std::string answer) {
        return [mode, answer = std::move(answer)](const std::string&) {
            switch (mode) {
                case Mode::Answer: return LoopbackHttpServer::Reply::send(answer);
                case Mode::Silent: return LoopbackHttpServer::Reply::silent();
                case Mode::Drop: break;
            }
            return LoopbackHttpServer::Reply::drop();
        };
    }

    LoopbackHttpServer server_;
};

}  // namespace ember::test
