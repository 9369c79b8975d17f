// The remote fetch of the web build: the browser's fetch with the desktop's
// rules (https only, redirects too; the time-out; the size cap), answered on
// the main thread like every other browser event.
#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "platform/WebGet.h"

namespace platform {
namespace {

// Maps each running fetch's id to the WebGet waiting for it. The pointers are not owned: an entry
// is added as the fetch starts and taken out by Deliver or the destructor, whichever comes first.
std::map<int, WebGet*>& Running() {
    static std::map<int, WebGet*> running;
    return running;
}

// The bodies of EM_JS are JavaScript, which clang-format would mangle.
// clang-format off
EM_JS(void, bl_fetch_start, (int id, const char* url, int timeoutMs, int maxBytes), {
    const control = new AbortController();
    let tooLarge = false;
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; control.abort(); }, timeoutMs);
    Module.blFetches = Module.blFetches || {};
    Module.blFetches[id] = control;
    (async () => {
        let error = "";
        let body = new Uint8Array(0);
        try {
            const answer = await fetch(UTF8ToString(url), {signal: control.signal, credentials: "omit",
                                                           cache: "no-store", redirect: "follow"});
            // The browser follows redirects by itself, so the address it ended at can be looked at
            // only here, once the answer has begun.
            if (!answer.url.startsWith("https://")) throw new Error("refused: redirected to a non-https address");
            // fetch rejects only when no answer comes; a 404 resolves normally and has to be
            // turned into an error by hand.
            if (!answer.ok) throw new Error("the server answered " + answer.status);
            const reader = answer.body.getReader();
            const chunks = [];
            let total = 0;
            for (;;) {
                const {done, value} = await reader.read();
                if (done) break;
                total += value.length;
                // Counted before the chunk is kept, so no more than maxBytes are ever held. With a
                // cap of 1000, chunks of 600 and 500 stop at 1100 with only the first stored;
                // exactly 1000 passes.
                if (total > maxBytes) { tooLarge = true; control.abort(); break; }
                chunks.push(value);
            }
            if (tooLarge) throw new Error("the answer is larger than " + maxBytes + " bytes");
            body = new Uint8Array(total);
            let at = 0;
            for (const c of chunks) { body.set(c, at); at += c.length; }
        } catch (e) {
            // An abort by the timer arrives as a general abort error, so the flag picks the
            // message that tells what happened.
            error = timedOut ? "timed out after " + timeoutMs + " ms" : String(e && e.message || e);
            // Success is delivered as an empty error, so a failure without text needs some.
            if (!error) error = "failed";
            body = new Uint8Array(0);
        }
        clearTimeout(timer);
        if (!Module.blFetches[id]) return;  // stopped by its owner
        delete Module.blFetches[id];
        const bodyPtr = _malloc(body.length + 1);
        HEAPU8.set(body, bodyPtr);
        const errorLength = lengthBytesUTF8(error) + 1;
        const errorPtr = _malloc(errorLength);
        stringToUTF8(error, errorPtr, errorLength);
        _bl_fetch_done(id, errorPtr, bodyPtr, body.length);
    })();
});
// clang-format on

// clang-format off
EM_JS(void, bl_fetch_stop, (int id), {
    const control = Module.blFetches && Module.blFetches[id];
    if (!control) return;
    delete Module.blFetches[id];
    control.abort();
});
// clang-format on

}  // namespace

WebGet::WebGet(std::string url, Settings settings) : url_(std::move(url)), settings_(std::move(settings)) {
    if (!IsHttps(url_)) {
        Finish("refused: not an https:// address");
        return;
    }
    static int lastId = 0;
    const int id = ++lastId;
    // Ids start at 1 and are kept in the pointer itself, which leaves null to mean that no fetch
    // was started.
    easy_ = reinterpret_cast<void*>(static_cast<intptr_t>(id));
    Running()[id] = this;
    bl_fetch_start(id, url_.c_str(), static_cast<int>(settings_.timeoutSeconds * 1000),
                   static_cast<int>(settings_.maxBytes));
}

WebGet::~WebGet() {
    const int id = static_cast<int>(reinterpret_cast<intptr_t>(easy_));
    // erase returns 0 once Deliver has run, so only a fetch still under way is stopped. Stopping
    // removes its controller before aborting, and the script then returns without calling back
    // into this object.
    if (id != 0 && Running().erase(id) != 0) bl_fetch_stop(id);
}

void WebGet::Deliver(std::string error, std::string body) {
    Running().erase(static_cast<int>(reinterpret_cast<intptr_t>(easy_)));
    // The body is in place before Finish reports the end.
    answer_.body = std::move(body);
    Finish(std::move(error));
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void bl_fetch_done(int id, char* error, char* body, int length) {
    const auto it = platform::Running().find(id);
    if (it != platform::Running().end())
        it->second->Deliver(error, std::string(body, static_cast<size_t>(length)));
    // The script allocated both buffers and leaves them to this function, so they are freed even
    // when the WebGet is gone. Deliver got its own copies.
    std::free(error);
    std::free(body);
}
