// A small HTTP server on 127.0.0.1 standing in for the maker's ad-value script: each "?id=NN"
// gets its own answer, or silence (held open until the server stops). It stops when destroyed,
// or by itself after thirty seconds at the latest.
#pragma once
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"

namespace bridgetest {

class AdValueServer {
public:
    struct Answer {
        int status = 200;     // 0: the body is sent as the whole reply, status line and all
        std::string body;
        bool silent = false;  // accept, read, never answer
    };

    explicit AdValueServer(std::map<int, Answer> answers) : server_(rule(std::move(answers)), std::chrono::seconds(30)) {}

    // The base address the game is given (ends with '/').
    std::string base() const { return server_.url("/"); }
    // Request lines received, e.g. "GET /mine/notification/getAdratio.php?id=11 HTTP/1.1".
    std::vector<std::string> requests() const { return server_.requests(); }

private:
    using Server = ember::test::LoopbackHttpServer;

    // Unknown or missing ids get a 404.
    static Server::Rule rule(std::map<int, Answer> answers) {
        return [answers = std::move(answers)](const std::string& line) {
            Answer a{404, "not here", false};
            auto q = line.find("?id=");
            if (q != std::string::npos) {
                auto it = answers.find(std::atoi(line.c_str() + q + 4));
                if (it != answers.end()) a = it->second;
            }
            if (a.silent) return Server::Reply::silent();
            if (a.status == 0) return Server::Reply::send(a.body);
            return Server::Reply::send(Server::http(a.status, a.body));
        };
    }

    Server server_;
};

}  // namespace bridgetest
