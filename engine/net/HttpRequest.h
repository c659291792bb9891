// One HTTP request and its response, as the game's handlers see them.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace ember {

struct HttpRequest;

struct HttpResponse {
    bool succeeded = false;   // the transfer worked and the status was 200
    long responseCode = 0;    // the HTTP status; 0 when no answer came
    std::string body;         // the body bytes (at most HttpClient::kMaxBodyBytes)
    std::string errorBuffer;  // on failure, what went wrong, e.g. "HTTP status 404" or the transfer's error
    std::string tag;          // the request's tag
    const HttpRequest* request = nullptr;  // valid while the handler runs
};

struct HttpRequest {
    enum class Method { Get };  // the game only fetches
    std::string url;  // http:// or https:// only
    Method method = Method::Get;
    std::string tag;
    // Whatever the handler works on. The client holds it until the response has been delivered,
    // so a screen that was replaced meanwhile still exists when its handler runs.
    std::shared_ptr<void> target;
    std::function<void(const HttpResponse&)> onResponse;
};

}  // namespace ember
