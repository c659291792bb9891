// Sets up one libcurl transfer with the client's limits and turns its outcome into a response.
#include "engine/net/CurlTransfer.h"

#include <arpa/inet.h>

#include <cctype>
#include <memory>
#include <string_view>

namespace ember {

// The transfer's own error text names how long it took ("… after 0 ms: Connection refused"); the
// time changes from run to run, so the text the game logs leaves it out and two runs of the same
// script log the same lines.
std::string errorTextWithoutTiming(std::string_view text) {
    constexpr std::string_view kAfter = " after ";
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t skipTo = i;  // past " after N ms" when one starts here
        if (text.substr(i, kAfter.size()) == kAfter) {
            size_t j = i + kAfter.size();
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            for (std::string_view unit : {" milliseconds", " ms"})
                if (j > i + kAfter.size() && text.substr(j, unit.size()) == unit) skipTo = j + unit.size();
        }
        if (skipTo > i) {
            i = skipTo;
        } else {
            out += text[i++];
        }
    }
    return out;
}

namespace {
std::string urlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text) return {};
    std::string out = text;
    curl_free(text);
    return out;
}

bool isAddressLiteral(const std::string& host) {
    unsigned char buf[16];
    return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}
}  // namespace

std::string noNetworkErrorText(const std::string& url) {
    std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return curl_easy_strerror(CURLE_URL_MALFORMAT);
    std::string host = urlPart(parsed.get(), CURLUPART_HOST);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) return curl_easy_strerror(CURLE_URL_MALFORMAT);
    if (!isAddressLiteral(host)) return "Could not resolve host: " + host;
    const std::string port = urlPart(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    return "Failed to connect to " + host + " port " + port + ": " + curl_easy_strerror(CURLE_COULDNT_CONNECT);
}

CurlTransfer::CurlTransfer(HttpRequest req, const TransferLimits& limits)
    : request(std::move(req)), maxBody_(limits.maxBody) {
    response.tag = request.tag;
    response.request = &request;
    easy_ = curl_easy_init();
    if (!easy_) return;
    curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
#if LIBCURL_VERSION_NUM >= 0x075700
    // A name lookup cannot be cancelled: without this, quitting while the network's name server
    // is slow waits for it (seconds) before the game can end.
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
    // Only plain and secure web addresses; redirects are not followed, so a 3xx is a failure and
    // an answer can never steer the client to another scheme or host.
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // A declared length over the limit stops the transfer before any body is read.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody_));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "vellumo-mine");
}

CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
}

size_t CurlTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    size_t n = size * count;
    if (t->response.body.size() + n > t->maxBody_) {
        t->tooLarge_ = true;
        return 0;  // stops reading at once: libcurl reports a write error
    }
    t->response.body.append(data, n);
    return n;
}

size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    size_t n = size * count;
    std::string_view line(data, n);
    // A status line starts a header block (an interim 1xx answer has its own); the empty line
    // ends it.
    if (line.rfind("HTTP/", 0) == 0) t->headersEnded_ = false;
    else if (line == "\r\n" || line == "\n") t->headersEnded_ = true;
    return n;
}

void CurlTransfer::finish(CURLcode result) {
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    response.responseCode = code;
    if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        fail("response body larger than " + std::to_string(maxBody_) + " bytes");
    } else if (result != CURLE_OK) {
        fail(errorTextWithoutTiming(error_[0] ? error_ : curl_easy_strerror(result)));  // a partial body means nothing
    } else if (!headersEnded_) {
        fail("the reply ended inside its headers");
    } else if (code != 200) {
        response.errorBuffer = "HTTP status " + std::to_string(code);  // the body is kept for logs
    } else {
        response.succeeded = true;
    }
}

bool CurlTransfer::trustOnly(std::shared_ptr<const std::string> pem) {
    if (!easy_ || !pem) return false;
#if LIBCURL_VERSION_NUM >= 0x074d00
    trusted_ = std::move(pem);
    curl_blob blob{const_cast<char*>(trusted_->data()), trusted_->size(), CURL_BLOB_NOCOPY};
    if (curl_easy_setopt(easy_, CURLOPT_CAINFO_BLOB, &blob) != CURLE_OK) return false;
    // Nothing else: no bundle file or folder built into libcurl is looked at besides.
    curl_easy_setopt(easy_, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy_, CURLOPT_CAPATH, nullptr);
    return true;
#else
    return false;
#endif
}

void CurlTransfer::fail(const std::string& why) {
    response.succeeded = false;
    response.errorBuffer = why;
    response.body.clear();
}

}  // namespace ember
