// The ad values steered from the maker's web server: eight GET requests sent at every launch,
// each answered by a decimal integer that is stored through the settings store.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace ember { struct HttpResponse; }

namespace adratio {

// One of the eight requests: its query number, tag, and where its answer goes.
struct Row {
    int id;                // the "?id=" number, 11 to 18
    const char* tag;       // the request's tag, "GET addebug" … "GET addebug8"
    void (*store)(int);    // the settings store setter (writes only on change)
    int (*stored)();       // its getter
};

// The eight rows in the order they are sent.
const std::array<Row, 8>& rows();

// The server script's address for one row: base + "mine/notification/getAdratio.php?id=NN".
// A base without a trailing '/' gets one.
std::string requestUrl(const std::string& base, const Row& row);

// The base address in use: the build's default until a run overrides it.
const std::string& serverBase();
void setServerBase(std::string base);

// The leading integer of a body: white space skipped, one optional sign, then decimal digits up
// to the first other character; no digits give 0. A number beyond the 32-bit range is clamped.
int leadingInteger(std::string_view body);

// A finished request: on failure the line "error buffer: <text>" is logged and the stored value
// kept; on success the body's leading integer goes to the row's setter.
void handleResponse(const Row& row, bool succeeded, std::string_view body, const std::string& errorText);
void handleResponse(const Row& row, const ember::HttpResponse& response);

// Sends the eight requests through the engine's HTTP client; nothing waits for them. `target`
// (the splash layer) is kept alive by each request until its response has been handled.
void sendRequests(std::shared_ptr<void> target);

}  // namespace adratio
