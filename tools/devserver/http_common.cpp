#include "devserver/http_common.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <variant>
#include <vector>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/form.h"
#include "devserver/json_util.h"

namespace devserver {

namespace {

// A pool that starts its workers as requests need them, up to `limit`: a server that answers one
// player at a time (the embedded one) starts a few threads, not the whole pool, and joins as few
// when it stops.
class GrowingPool final : public httplib::TaskQueue {
public:
    explicit GrowingPool(std::size_t limit) : limit_(limit) {}
    ~GrowingPool() override { shutdown(); }
    GrowingPool(const GrowingPool&) = delete;
    GrowingPool& operator=(const GrowingPool&) = delete;

    void enqueue(std::function<void()> fn) override
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(fn));
            if (idle_ < jobs_.size() && threads_.size() < limit_) {
                threads_.emplace_back([this] { work(); });
            }
        }
        ready_.notify_one();
    }

    void shutdown() override
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (auto& t : threads_) {
            if (t.joinable()) {
                t.join();
            }
        }
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                --idle_;
                if (jobs_.empty()) {
                    return; // stopping, and nothing left to do
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    const std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_; // only the enqueuing thread adds to it
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

} // namespace

HttpRunner::HttpRunner()
{
    // httplib's default sets SO_REUSEPORT, which lets a second server bind the same fixed port
    // and share its requests; a port in use must fail instead.
    server_.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Each idle keep-alive connection holds a worker for its timeout; a client opens several at
    // once, so a pool of the default size (the cores) kept a second player waiting seconds.
    // httplib makes the queue once its listener counts as running: the moment start() waits for.
    server_.new_task_queue = [this] {
        auto* pool = new GrowingPool(kWorkers);
        markListening(Listening::serving);
        return pool;
    };
    // A reply goes out as its head and then its body: with Nagle's wait the body waited for the
    // client's delayed acknowledgement of the head, some 40 ms on every reply.
    server_.set_tcp_nodelay(true);
    server_.set_payload_max_length(1024 * 1024);
    server_.set_read_timeout(5, 0);
    server_.set_write_timeout(5, 0);
}

HttpRunner::~HttpRunner()
{
    stop();
}

Result<int> HttpRunner::start(const std::string& host, int port)
{
    int bound = -1;
    if (port == 0) {
        bound = server_.bind_to_any_port(host);
    } else if (server_.bind_to_port(host, port)) {
        bound = port;
    }
    if (bound <= 0) {
        return Failure{"cannot listen on " + host + ":" + std::to_string(port)};
    }
    {
        std::lock_guard lock(startMutex_);
        listening_ = Listening::starting;
    }
    thread_ = std::thread([this] {
        server_.listen_after_bind();
        markListening(Listening::ended);
    });
    // stop() only acts on a running server, so wait until the thread has started serving.
    bool serving = false;
    {
        std::unique_lock lock(startMutex_);
        started_.wait_for(lock, std::chrono::seconds(5), [this] { return listening_ != Listening::starting; });
        serving = listening_ == Listening::serving && server_.is_running();
    }
    if (!serving) {
        stop();
        return Failure{"the HTTP server on port " + std::to_string(bound) + " did not start"};
    }
    return bound;
}

void HttpRunner::markListening(Listening state)
{
    {
        std::lock_guard lock(startMutex_);
        listening_ = state;
    }
    started_.notify_all();
}

void HttpRunner::stop()
{
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    }
}

std::string requestText(const httplib::Request& req)
{
    if (req.method == "POST" && !req.body.empty()) {
        return req.body;
    }
    auto q = req.target.find('?');
    if (q == std::string::npos) {
        return {};
    }
    return req.target.substr(q + 1);
}

void sendJson(httplib::Response& res, const nlohmann::json& envelope, int status)
{
    res.status = status;
    res.set_content(dumpJson(envelope), "application/json; charset=utf-8");
}

void respond(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, LogEntry entry,
             const std::function<nlohmann::json()>& answer)
{
    const std::string text = requestText(req);
    const auto run = [&] {
        nlohmann::json env;
        try {
            env = answer();
        } catch (const std::exception& e) {
            env = errorEnvelope(codes::kSystemError, std::string("handler failed: ") + e.what());
        }
        fillServerTime(env, ctx.nowMs());
        return env;
    };

    nlohmann::json env;
    const std::string id = req.get_header_value("X-Request-Id");
    if (!req.has_header("X-Request-Id")) {
        const auto writing = ctx.db.transaction();
        env = run();
    } else if (!ReplayCache::isValidId(id)) {
        env = errorEnvelope(codes::kBadRequest, "malformed X-Request-Id");
        fillServerTime(env, ctx.nowMs());
    } else {
        entry.requestId = id;
        const auto lookup = ctx.replies.begin(entry.server, id, req.path + "\n" + text);
        if (std::holds_alternative<ReplayCache::Fresh>(lookup)) {
            ReplayClaim claim(ctx.replies, entry.server, id);
            // The request's changes and its answer are kept together or not at all; an answer
            // that changed nothing is not worth a commit (and its syncs).
            const auto writing = ctx.db.transaction();
            env = run();
            claim.finish(env, ctx.db.writtenInTransaction());
        } else if (const auto* earlier = std::get_if<nlohmann::json>(&lookup)) {
            env = *earlier;
            entry.replayed = true;
        } else if (std::holds_alternative<ReplayCache::Conflict>(lookup)) {
            env = errorEnvelope(codes::kBadRequest, "X-Request-Id " + id + " was used for another request");
            fillServerTime(env, ctx.nowMs());
        } else {
            env = errorEnvelope(codes::kSystemError, "X-Request-Id " + id + " is still being answered");
            fillServerTime(env, ctx.nowMs());
        }
    }

    entry.timeMs = ctx.nowMs();
    entry.code = envelopeCode(env);
    entry.body = maskForm(text);
    ctx.log.add(std::move(entry));
    sendJson(res, env);
}

void answerUnknownPaths(httplib::Server& server, ServerContext& ctx, const std::string& serverName)
{
    auto unknown = [&ctx, serverName](const httplib::Request& req, httplib::Response& res) {
        LogEntry e;
        e.timeMs = ctx.nowMs();
        e.server = serverName;
        e.path = req.path;
        e.code = codes::kBadRequest;
        e.body = maskForm(requestText(req));
        ctx.log.add(std::move(e));
        auto env = errorEnvelope(codes::kBadRequest, "unknown path " + req.path);
        fillServerTime(env, ctx.nowMs());
        sendJson(res, env, 404);
    };
    server.Get(".*", unknown);
    server.Post(".*", unknown);
}

} // namespace devserver
