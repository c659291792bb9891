// Sending the eight ad-value requests and the Init response handlers they name.
#include "engine/net/HttpClient.h"
#include "settings/AdRatioService.h"
#include "settings/Init.h"

namespace adratio {

namespace {
using Handler = void (*)(const ember::HttpResponse&);
// The handler of each row, in the order of rows().
constexpr Handler kHandlers[8] = {
    Init::onHttpRequestAdCompleted,  Init::onHttpRequestAd2Completed, Init::onHttpRequestAd3Completed,
    Init::onHttpRequestAd4Completed, Init::onHttpRequestAd5Completed, Init::onHttpRequestAd6Completed,
    Init::onHttpRequestAd7Completed, Init::onHttpRequestAd8Completed,
};
}  // namespace

// Rows and handlers are matched by position alone, so rows() and kHandlers must keep the same
// order. At i = 5 the request carries id 16 and names onHttpRequestAd6Completed, which reads
// rows()[5] and so stores through setAd6Count. Reordering one table alone would store an answer
// under another setting.
void sendRequests(std::shared_ptr<void> target) {
    for (size_t i = 0; i < rows().size(); ++i) {
        ember::HttpRequest request;
        request.url = requestUrl(serverBase(), rows()[i]);
        request.method = ember::HttpRequest::Method::Get;
        request.tag = rows()[i].tag;
        // Copied, not moved, because each later pass of the loop needs the same pointer.
        request.target = target;
        request.onResponse = kHandlers[i];
        ember::HttpClient::shared().send(std::move(request));
    }
}

// Unpacks the response for the overload that takes plain values. It sits here because the header
// only forward-declares HttpResponse.
void handleResponse(const Row& row, const ember::HttpResponse& response) {
    handleResponse(row, response.succeeded, response.body, response.errorBuffer);
}

}  // namespace adratio

// A handler is a plain function pointer and is given only the response, so each one fixes its own
// row: the index is one less than the number in its name, and the unnumbered first one uses 0.
void Init::onHttpRequestAdCompleted(const ember::HttpResponse& r) { adratio::handleResponse(adratio::rows()[0], r); }
void Init::onHttpRequestAd2Completed(const ember::HttpResponse& r) { adratio::handleResponse(adratio::rows()[1], r); }
void Init::onHttpRequestAd3Completed(const ember::HttpResponse& r) { adratio::handleResponse(adratio::rows()[2], r); }
void Init::onHttpRequestAd4Completed(const ember::HttpResponse& r) { adratio::handleResponse(adratio::rows()[3], r); }
void Init::onHttpRequestAd5Completed(const ember::HttpResponse& r) { adratio::handleResponse(adratio::rows()[4], r); }
void Init::onHttpRequestAd6Completed(const ember::HttpResponse& r) { adratio::handleResponse(adratio::rows()[5], r); }
void Init::onHttpRequestAd7Completed(const ember::HttpResponse& r) { adratio::handleResponse(adratio::rows()[6], r); }
void Init::onHttpRequestAd8Completed(const ember::HttpResponse& r) { adratio::handleResponse(adratio::rows()[7], r); }
