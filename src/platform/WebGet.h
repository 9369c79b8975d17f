#pragma once
// One web GET, run on a thread of its own so the frame loop never waits on
// the network. HTTPS only (redirects too), the server's certificate and name
// are always checked, the whole request has a time-out, and an answer larger
// than the cap is refused rather than cut. The caller polls IsDone() on the
// main thread and reads the answer there.
//
// Destroying a request that is still running stops it at once (the thread is
// woken and joined), so the owner may simply let it go.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

class WebGet {
  public:
    struct Settings {
        double timeoutSeconds = 5;
        size_t maxBytes = 64 * 1024;
        // Trust only the certificates in this PEM file instead of the system's
        // (tests point it at a certificate they made; players never set it).
        std::string caFile;
    };
    struct Answer {
        std::string error;  // empty when the server answered with success
        std::string body;
    };

    explicit WebGet(std::string url);
    WebGet(std::string url, Settings settings);
    ~WebGet();
    WebGet(const WebGet&) = delete;
    WebGet& operator=(const WebGet&) = delete;

    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Valid once IsDone() is true.
    const Answer& GetAnswer() const { return answer_; }
    const std::string& Url() const { return url_; }

    // Whether the address is one this class will fetch at all.
    static bool IsHttps(std::string_view url);

#ifdef __EMSCRIPTEN__
    // The browser's answer, on the main thread.
    void Deliver(std::string error, std::string body);
#endif

  private:
    void Run();
    void Finish(std::string error);

    std::string url_;
    Settings settings_;
    Answer answer_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    bool tooLarge_ = false;
    void* easy_ = nullptr;   // CURL*, kept out of this header
    void* multi_ = nullptr;  // CURLM*
    std::thread worker_;
};

}  // namespace platform
