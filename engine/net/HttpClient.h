// The HTTP client: send() hands a request to a worker thread that runs the transfers; finished
// responses wait until dispatchPending() delivers them, one per call, on the caller's (GL) thread.
#pragma once
#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/net/HttpRequest.h"

namespace ember {

class HttpClient {
public:
    static constexpr size_t kMaxBodyBytes = 64 * 1024;  // a longer body fails the request
    static constexpr size_t kMaxParallel = 8;           // transfers at once; more wait their turn
    static constexpr size_t kMaxWaiting = 256;          // beyond this a request fails at once

    static HttpClient& shared();
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request);
    // Delivers the oldest finished response, if any, to its handler. Returns whether one was.
    // The director calls it once per frame.
    bool dispatchPending();
    // Finished responses not yet delivered.
    size_t readyCount() const;
    // Requests sent whose response has not been delivered yet (waiting, running or finished):
    // while there are any, the frames that deliver them must go on.
    size_t outstandingCount() const;

    // Off: the device has no network. Every request sent then fails at once (its response is
    // delivered by the next dispatch) with the error a device without a network gives, and
    // nothing is looked up or sent: no worker, no socket.
    void setNetworkAvailable(bool on);

    // HTTPS trusts the certificates of this folder, laid out as Android lays out its store
    // (CertificateFolder.h), and nothing else; "" goes back to libcurl's own default. Read once,
    // by the worker before the first transfer that follows, and kept. A phone build starts with
    // the device's folder (defaultCertificateFolder()), every other build with "".
    void setCertificateFolder(const std::string& folder);

    // Defaults 5 s to connect and 15 s for the whole transfer; applies to requests sent later.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);

    // Cancels running and waiting transfers, drops undelivered responses (releasing their targets
    // on this thread) and joins the worker. A later send() starts a new worker.
    void shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ember
