// The HTTP client's worker thread (one curl multi handle) and its queues of waiting and finished
// transfers. Requests, and so their targets, are only ever destroyed on the thread that delivers
// responses or shuts the client down, never on the worker.
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/net/CertificateFolder.h"
#include "engine/net/CurlTransfer.h"

namespace ember {

struct HttpClient::Impl {
    mutable std::mutex mutex;
    std::deque<std::unique_ptr<CurlTransfer>> waiting;  // sent, not yet started
    std::deque<std::unique_ptr<CurlTransfer>> ready;    // finished, not yet delivered
    size_t outstanding = 0;  // sent and not yet delivered or dropped
    std::vector<std::unique_ptr<CurlTransfer>> cancelled;  // left running when the worker stopped
    TransferLimits limits;
    bool network = true;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::thread worker;
    std::string certificateFolder = defaultCertificateFolder();  // "": libcurl's default
    std::shared_ptr<const std::string> certificates;             // the folder's, once read
    bool certificatesUnsupportedLogged = false;

    void start();
    // The certificates transfers trust (read from the folder the first time), or null for
    // libcurl's default. Worker thread; the folder is read outside the lock.
    std::shared_ptr<const std::string> trustedCertificates();
    void run();
    void startWaiting(std::vector<std::unique_ptr<CurlTransfer>>& active);
    void collectFinished(std::vector<std::unique_ptr<CurlTransfer>>& active);
};

namespace {
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

void HttpClient::Impl::start() {
    multi = curl_multi_init();
    stopping = false;
    worker = std::thread([this] { run(); });
}

void HttpClient::Impl::run() {
    std::vector<std::unique_ptr<CurlTransfer>> active;
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
        }
        startWaiting(active);
        int running = 0;
        curl_multi_perform(multi, &running);
        collectFinished(active);
        // Sleeps until a socket is ready, a timer is due, or send()/shutdown() wake it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : active) curl_multi_remove_handle(multi, t->handle());
    std::lock_guard lock(mutex);
    for (auto& t : active) cancelled.push_back(std::move(t));
}

std::shared_ptr<const std::string> HttpClient::Impl::trustedCertificates() {
    std::string folder;
    {
        std::lock_guard lock(mutex);
        if (certificates || certificateFolder.empty()) return certificates;
        folder = certificateFolder;
    }
    const CertificateBundle bundle = readCertificateFolder(folder);
    if (bundle.count == 0)
        logFormat("net: no certificates in %s; every HTTPS request fails", folder.c_str());
    else
        logFormat("net: HTTPS trusts the %zu certificates of %s", bundle.count, folder.c_str());
    auto loaded = std::make_shared<const std::string>(bundle.pem);
    std::lock_guard lock(mutex);
    if (certificateFolder == folder) certificates = loaded;  // not when another folder was named meanwhile
    return loaded;
}

void HttpClient::Impl::startWaiting(std::vector<std::unique_ptr<CurlTransfer>>& active) {
    bool anyWaiting;
    {
        std::lock_guard lock(mutex);
        anyWaiting = !waiting.empty();
    }
    const std::shared_ptr<const std::string> trusted = anyWaiting ? trustedCertificates() : nullptr;
    std::lock_guard lock(mutex);
    while (active.size() < kMaxParallel && !waiting.empty()) {
        std::unique_ptr<CurlTransfer> t = std::move(waiting.front());
        waiting.pop_front();
        if (trusted && !t->trustOnly(trusted) && !certificatesUnsupportedLogged) {
            certificatesUnsupportedLogged = true;
            logLine("net: this libcurl takes no certificates from memory; HTTPS keeps its own default");
        }
        if (!t->handle() || curl_multi_add_handle(multi, t->handle()) != CURLM_OK) {
            t->fail("the transfer could not be started");
            ready.push_back(std::move(t));
            continue;
        }
        active.push_back(std::move(t));
    }
}

void HttpClient::Impl::collectFinished(std::vector<std::unique_ptr<CurlTransfer>>& active) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        curl_multi_remove_handle(multi, easy);
        for (auto it = active.begin(); it != active.end(); ++it) {
            if ((*it)->handle() != easy) continue;
            (*it)->finish(result);
            std::lock_guard lock(mutex);
            ready.push_back(std::move(*it));
            active.erase(it);
            break;
        }
    }
}

HttpClient& HttpClient::shared() {
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(HttpRequest request) {
    initCurlOnce();
    auto transfer = std::make_unique<CurlTransfer>(std::move(request), [&] {
        std::lock_guard lock(impl_->mutex);
        return impl_->limits;
    }());
    std::lock_guard lock(impl_->mutex);
    ++impl_->outstanding;
    if (!impl_->network) {
        transfer->fail(noNetworkErrorText(transfer->request.url));
        impl_->ready.push_back(std::move(transfer));
        return;
    }
    if (impl_->waiting.size() >= kMaxWaiting) {
        transfer->fail("too many requests waiting");
        impl_->ready.push_back(std::move(transfer));
        return;
    }
    impl_->waiting.push_back(std::move(transfer));
    if (!impl_->worker.joinable()) impl_->start();
    curl_multi_wakeup(impl_->multi);
}

bool HttpClient::dispatchPending() {
    std::unique_ptr<CurlTransfer> t;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->ready.empty()) return false;
        t = std::move(impl_->ready.front());
        impl_->ready.pop_front();
        if (impl_->outstanding > 0) --impl_->outstanding;
    }
    // Outside the lock: a handler may send the next request.
    if (t->request.onResponse) t->request.onResponse(t->response);
    return true;  // the request and its target are released here, on this thread
}

size_t HttpClient::outstandingCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->outstanding;
}

size_t HttpClient::readyCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->ready.size();
}

void HttpClient::setNetworkAvailable(bool on) {
    std::lock_guard lock(impl_->mutex);
    impl_->network = on;
}

void HttpClient::setCertificateFolder(const std::string& folder) {
    std::lock_guard lock(impl_->mutex);
    if (folder == impl_->certificateFolder) return;
    impl_->certificateFolder = folder;
    impl_->certificates.reset();
}

void HttpClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    std::lock_guard lock(impl_->mutex);
    impl_->limits.connect = connect;
    impl_->limits.total = total;
}

void HttpClient::shutdown() {
    std::deque<std::unique_ptr<CurlTransfer>> waiting, ready;
    std::vector<std::unique_ptr<CurlTransfer>> cancelled;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        if (impl_->multi) curl_multi_wakeup(impl_->multi);
    }
    if (impl_->worker.joinable()) impl_->worker.join();
    {
        std::lock_guard lock(impl_->mutex);
        waiting.swap(impl_->waiting);
        ready.swap(impl_->ready);
        cancelled.swap(impl_->cancelled);
        impl_->outstanding = 0;
        if (impl_->multi) curl_multi_cleanup(impl_->multi);
        impl_->multi = nullptr;
    }
    // Dropped outside the lock: a target's destructor may call back into the client.
}

}  // namespace ember
