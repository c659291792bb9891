// One transfer's libcurl handle with the client's limits, and the response it produced.
#pragma once
#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace ember {

// The transfer's error text without the durations it names (" after 12 ms"), so that logs of
// the same run read the same.
std::string errorTextWithoutTiming(std::string_view text);

// The error text libcurl gives a request to `url` on a device with no network at all: a host
// name cannot be looked up ("Could not resolve host: NAME"), an address cannot be reached
// ("Failed to connect to ADDRESS port N: Couldn't connect to server"), a URL that cannot be read
// fails as it would anywhere. Worked out from the URL alone: nothing is looked up or sent.
std::string noNetworkErrorText(const std::string& url);

struct TransferLimits {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds total{15000};
    size_t maxBody = 64 * 1024;
};

class CurlTransfer {
public:
    CurlTransfer(HttpRequest request, const TransferLimits& limits);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return easy_; }
    // Fills the response from the transfer's result code; called once it has finished.
    void finish(CURLcode result);
    // A response for a request that never ran.
    void fail(const std::string& why);
    // The transfer trusts these PEM certificates alone (kept while the transfer lives), in place
    // of libcurl's default. False when this libcurl cannot take certificates from memory.
    bool trustOnly(std::shared_ptr<const std::string> pem);

    HttpRequest request;
    HttpResponse response;

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);

    CURL* easy_ = nullptr;
    std::shared_ptr<const std::string> trusted_;  // the certificates handed to libcurl, not copied
    size_t maxBody_;
    bool tooLarge_ = false;
    // Whether the last response's header block reached its blank line. libcurl reports success
    // for a reply that stops inside its headers ("HTTP/1.1 200 OK\r\n" and the connection closes),
    // which would otherwise read as 200 with an empty body.
    bool headersEnded_ = false;
    char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace ember
