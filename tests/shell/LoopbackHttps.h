/*
 * Serves one canned reply to each client that connects, from a single background thread that takes
 * connections one after another. A Certificate, when one is given in the options, makes the server
 * speak TLS; the same certificate, written out with WritePem, is what the client has to trust.
 * Reply builds the text to send, Url gives the address to fetch, and the Ssl table supplies the
 * library calls for the TLS path. The constructor returns with the port already listening, so a
 * client may connect at once, and the destructor stops and joins the thread.
 */
#pragma once
// A tiny web server on 127.0.0.1 for the fetch tests: plain HTTP or TLS with
// a self-signed certificate made at test time. Each connection gets the one
// canned reply (or is held open without a word, for the slow-server cases).
//
// The test program links libcrypto (the game's cipher) but not libssl; libssl
// is in the process anyway through libcurl, so the server reaches it through
// dlsym, with the prototypes from <openssl/ssl.h>.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace loopback {

// A key pair and a self-signed certificate for 127.0.0.1.
class Certificate {
  public:
    // Fills in all fields first and signs last, since the signature covers everything before it.
    // The object owns both the key and the certificate.
    Certificate() {
        key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        cert_ = X509_new();
        if (!key_ || !cert_) throw std::runtime_error("cannot make a test key");
        // The field counts from zero, so 2 means version 3, the version that allows the extensions
        // added below.
        X509_set_version(cert_, 2);
        // Counts up across certificates, so two made in the same process do not share issuer and
        // serial number.
        static int serial = 1;
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), serial++);
        // Valid from an hour ago until a day from now, so a small clock difference does not
        // matter.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 86400);
        X509_set_pubkey(cert_, key_);
        // This points into the certificate and must not be freed. Using the same name as issuer is
        // what makes the certificate self-signed.
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert_, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The certificate is passed as both issuer and subject, because it signs itself.
        X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
        // Clients compare the address in the URL with the alternative name. The CA flag and the
        // signing usage let the certificate act as its own trusted root.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                  std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            if (!ext) throw std::runtime_error("cannot make a certificate extension");
            // The certificate takes a copy, so the extension is freed here.
            X509_add_ext(cert_, ext, -1);
            X509_EXTENSION_free(ext);
        }
        if (X509_sign(cert_, key_, EVP_sha256()) == 0)
            throw std::runtime_error("cannot sign the test certificate");
    }
    ~Certificate() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    // A copy would hold the same two pointers and free them a second time.
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;

    // Writes the certificate as PEM, for the client's trusted-CA file.
    void WritePem(const std::filesystem::path& file) const {
        FILE* f = std::fopen(file.c_str(), "w");
        if (!f) throw std::runtime_error("cannot write " + file.string());
        PEM_write_X509(f, cert_);
        std::fclose(f);
    }
    // Both pointers stay owned by this object; callers must not free them.
    X509* Cert() const { return cert_; }
    EVP_PKEY* Key() const { return key_; }

  private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
};

// The few libssl calls a server needs.
struct Ssl {
    // decltype only looks at the type and never uses the function, so these declarations need no
    // libssl at link time.
    decltype(&::TLS_server_method) server_method;
    decltype(&::SSL_CTX_new) ctx_new;
    decltype(&::SSL_CTX_free) ctx_free;
    decltype(&::SSL_CTX_use_certificate) use_certificate;
    decltype(&::SSL_CTX_use_PrivateKey) use_key;
    decltype(&::SSL_new) ssl_new;
    decltype(&::SSL_free) ssl_free;
    decltype(&::SSL_set_fd) set_fd;
    decltype(&::SSL_accept) accept;
    decltype(&::SSL_read) read;
    decltype(&::SSL_write) write;
    decltype(&::SSL_shutdown) shutdown;

    // Filled on the first call and shared afterwards; the language makes this initialisation
    // thread-safe. If it throws, the next call tries again.
    static const Ssl& Get() {
        static const Ssl ssl = [] {
            // RTLD_NOLOAD finds the copy already in the process without loading one; only if there
            // is none is the library loaded. The handle is never closed, so the function pointers
            // stay valid.
            void* lib = dlopen("libssl.so.3", RTLD_NOW | RTLD_NOLOAD);
            if (!lib) lib = dlopen("libssl.so.3", RTLD_NOW);
            if (!lib) throw std::runtime_error("libssl.so.3 is not available");
            Ssl s{};
            // Casts the symbol to the type of the field it fills, and throws with the name if the
            // library lacks it.
            auto get = [lib](auto& fn, const char* name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
                if (!fn) throw std::runtime_error(std::string("libssl has no ") + name);
            };
            get(s.server_method, "TLS_server_method");
            get(s.ctx_new, "SSL_CTX_new");
            get(s.ctx_free, "SSL_CTX_free");
            get(s.use_certificate, "SSL_CTX_use_certificate");
            get(s.use_key, "SSL_CTX_use_PrivateKey");
            get(s.ssl_new, "SSL_new");
            get(s.ssl_free, "SSL_free");
            get(s.set_fd, "SSL_set_fd");
            get(s.accept, "SSL_accept");
            get(s.read, "SSL_read");
            get(s.write, "SSL_write");
            get(s.shutdown, "SSL_shutdown");
            return s;
        }();
        return ssl;
    }
};

// A full HTTP/1.1 reply with a Content-Length, or without one (the body then
// ends when the connection closes).
inline std::string Reply(int status, const std::string& body, bool withLength = true,
                         const std::string& extraHeaders = {}) {
    // A body of "{}" gives "Content-Length: 2". Each extra header has to end with its own \r\n,
    // because the next header is appended directly.
    std::string r = "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: application/json\r\n";
    if (withLength) r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return r + extraHeaders + "Connection: close\r\n\r\n" + body;
}

class Server {
  public:
    struct Options {
        const Certificate* tls = nullptr;  // null: plain HTTP
        std::string reply;
        bool hold = false;  // accept and say nothing until Release()
    };

    explicit Server(Options options) : options_(std::move(options)) {
        // A client that gives up mid-answer must not kill the test with SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        // The context is set up once and shared by all connections; each connection then gets its
        // own SSL object.
        if (options_.tls) {
            const Ssl& ssl = Ssl::Get();
            ctx_ = ssl.ctx_new(ssl.server_method());
            if (!ctx_ || ssl.use_certificate(ctx_, options_.tls->Cert()) != 1 ||
                ssl.use_key(ctx_, options_.tls->Key()) != 1)
                throw std::runtime_error("cannot set up the TLS server");
        }
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, so tests running side by side do not collide;
        // getsockname then reads back which it was.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(listen_, 8) != 0 || getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(addr.sin_port);
        // Started last, because the thread uses the socket, the context and the options right
        // away.
        thread_ = std::thread([this] { Serve(); });
    }
    ~Server() {
        // The order matters: the flag ends the loop, Release wakes a held connection, and only
        // after the join may the socket and the context go, since the thread uses both.
        stop_ = true;
        Release();
        thread_.join();
        close(listen_);
        if (ctx_) Ssl::Get().ctx_free(ctx_);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::string Url(const std::string& path = "/info.json") const {
        return std::string(options_.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }
    int Connections() const { return connections_; }
    // Lets held connections go.
    void Release() {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a waiting thread cannot miss it between its check and its sleep.
        // It is not reset, so later connections are not held any more.
        released_ = true;
        cv_.notify_all();
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // Waits at most 20 ms at a time, so the loop notices the stop flag even when nobody
            // connects.
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            // Nothing is read and no handshake is answered while holding; after the release the
            // connection is closed without a reply.
            if (options_.hold) {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return released_ || stop_; });
            } else if (ctx_) {
                ServeTls(fd);
            } else {
                ReadRequest([fd](char* b, int n) { return static_cast<int>(::read(fd, b, n)); });
                WriteAll([fd](const char* b, int n) { return static_cast<int>(::write(fd, b, n)); });
            }
            close(fd);
        }
    }
    void ServeTls(int fd) {
        const Ssl& ssl = Ssl::Get();
        SSL* s = ssl.ssl_new(ctx_);
        ssl.set_fd(s, fd);
        if (ssl.accept(s) == 1) {  // fails when the client refuses our certificate
            ReadRequest([&](char* b, int n) { return ssl.read(s, b, n); });
            WriteAll([&](const char* b, int n) { return ssl.write(s, b, n); });
            ssl.shutdown(s);
        }
        ssl.ssl_free(s);
    }
    template <typename Read>
    void ReadRequest(Read read) {
        // Collects all pieces before searching, so a blank line split over two reads is still
        // found. Only the headers are waited for; their content is not looked at.
        std::string got;
        char buffer[2048];
        while (got.find("\r\n\r\n") == std::string::npos) {
            const int n = read(buffer, sizeof buffer);
            if (n <= 0) return;
            got.append(buffer, n);
        }
    }
    template <typename Write>
    void WriteAll(Write write) {
        size_t sent = 0;
        while (sent < options_.reply.size()) {
            // One call may take only part of the reply, so the loop goes on from the first unsent
            // byte. An error or a closed connection ends it quietly.
            const int n = write(options_.reply.data() + sent, static_cast<int>(options_.reply.size() - sent));
            if (n <= 0) return;
            sent += n;
        }
    }

    Options options_;
    SSL_CTX* ctx_ = nullptr;
    int listen_ = -1;
    int port_ = 0;
    // Counted by the server thread and read by the test, hence atomic.
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::thread thread_;
};

}  // namespace loopback
