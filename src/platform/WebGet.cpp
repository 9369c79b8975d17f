/*
 * Fetches one https address with libcurl on a worker thread and leaves either the body or an error
 * text in answer_. The constructor checks the address, makes the handles and starts Run; Run, or
 * the constructor when it cannot start, ends in Finish, which sets done_ last. The destructor
 * raises cancel_, joins the worker and only then frees the handles the worker uses.
 */
#include "platform/WebGet.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cctype>
#include <mutex>
#include <system_error>

namespace platform {
#ifndef __EMSCRIPTEN__
namespace {

// The library's set-up is process-wide; call_once makes simultaneous first requests wait for a
// single one.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::string* body;
    size_t max;
    bool* tooLarge;
};

size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // Checked before copying: with 900 bytes held and a limit of 1000, a chunk of 200 is dropped
    // whole; exactly 1000 still passes.
    if (sink->body->size() + n > sink->max) {
        *sink->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    sink->body->append(data, n);
    return n;
}

// A nonzero answer makes curl abort the transfer.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace
#endif

bool WebGet::IsHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // The bare scheme has no host, so at least one character must follow; this also keeps the
    // comparison inside the url.
    if (url.size() <= scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

WebGet::WebGet(std::string url) : WebGet(std::move(url), Settings()) {}

#ifndef __EMSCRIPTEN__  // the page fetches through the browser (web/WebGetFetch.cpp)
WebGet::WebGet(std::string url, Settings settings) : url_(std::move(url)), settings_(std::move(settings)) {
    if (!IsHttps(url_)) {
        Finish("refused: not an https:// address");
        return;
    }
    GlobalInit();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    easy_ = easy;
    multi_ = multi;
    if (!easy || !multi) {
        Finish("the web library could not start a request");
        return;
    }
    try {
        worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        Finish(std::string("no thread for the request: ") + e.what());
    }
}

WebGet::~WebGet() {
    cancel_ = true;
    if (worker_.joinable()) {
        // Ends a poll that could otherwise sleep on for up to a second; cancel_ is already set
        // when the worker wakes.
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        worker_.join();
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
}

#endif

void WebGet::Finish(std::string error) {
    answer_.error = std::move(error);
    if (!answer_.error.empty()) answer_.body.clear();
    // Release order publishes answer_: a thread that reads done_ as true with acquire order sees
    // the finished answer.
    done_.store(true, std::memory_order_release);
}

#ifndef __EMSCRIPTEN__
void WebGet::Run() {
    CURL* easy = static_cast<CURL*>(easy_);
    CURLM* multi = static_cast<CURLM*>(multi_);
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&answer_.body, settings_.maxBytes, &tooLarge_};
    const long timeoutMs = static_cast<long>(settings_.timeoutSeconds * 1000);

    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are held to https too, or a server could move the fetch to plain http.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps curl from using signals, which are process-wide, for timeouts on this thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // Refuses a size announced in advance; Append counts the bytes that really arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    // Progress is called only with this at 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &cancel_);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "breachline");

    curl_multi_add_handle(multi, easy);
    int running = 1;
    while (running > 0 && !cancel_) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Stands when the loop ends before curl reports a result.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
    }
    curl_multi_remove_handle(multi, easy);

    // Cancelling and size come first, since both can also leave a curl error that would give a
    // vaguer message.
    if (cancel_) {
        Finish("stopped");
    } else if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        Finish("the answer is larger than " + std::to_string(settings_.maxBytes) + " bytes");
    } else if (result != CURLE_OK) {
        Finish(errorText[0] ? errorText : curl_easy_strerror(result));
    } else {
        Finish({});
    }
}

#endif

}  // namespace platform
