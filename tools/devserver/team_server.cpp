/*
 * Runs a poll-driven TCP server on one background thread that cuts each connection's bytes into
 * frames, decodes them and hands the messages to the dispatcher. Handlers never write to a socket:
 * through a View they append to the output buffers of one or more connections, and the loop
 * flushes every buffer at the end of the round. The public methods work from the caller's thread
 * by setting atomic flags and writing a byte to a wake descriptor, which ends a waiting poll. A
 * dropped connection first gets fd -1 and leaves the map later, so loops over the map stay valid
 * while handlers run. Stopping joins the thread before the remaining sockets are closed.
 */
#include "devserver/team_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "devserver/frame.h"
#include "devserver/listener.h"
#include "devserver/team_dispatch.h"
#include "devserver/team_rooms.h"

namespace devserver {

namespace {

constexpr std::size_t kMaxConnections = 256;
constexpr std::size_t kReadChunk = 64 * 1024;

// A negative fd marks a connection that is already dropped but still in the map. A userId of 0
// means not logged in, and a room of 0 means in no room.
struct Conn {
    Conn(int fd_, int id_, std::size_t maxFrame) : fd(fd_), id(id_), decoder(maxFrame) {}
    int fd;
    int id;
    FrameDecoder decoder;
    // Framed bytes not yet taken by the socket; while any remain, the loop also polls this
    // connection for POLLOUT.
    std::string out;
    std::int64_t userId = 0;
    std::int64_t room = 0;
    bool closing = false;
    std::string closeReason;
    std::int64_t keptAliveMs = 0; // when the last keep-alive went out (or the login came)
};

} // namespace

struct TeamServer::Impl {
    explicit Impl(ServerContext& c) : ctx(c) {}

    ServerContext& ctx;
    int listenFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::atomic<bool> stopping{false};
    std::atomic<bool> silent{false};
    std::atomic<bool> closeRequested{false};
    std::thread thread;
    std::map<int, std::unique_ptr<Conn>> conns; // by id; touched by the server thread only
    // Ids count up and are not reused while this object lives, so an id noted before a poll can't
    // name a newer connection afterwards, as a reused descriptor number could.
    int nextId = 1;

    void run();
    void acceptAll();
    void readFrom(Conn& c);
    void flush(Conn& c);
    void drop(Conn& c, const std::string& reason, int code);
    void closeAll();
    void wake();
    // Keep-alives that are due; gives the milliseconds until the next one (-1: none due).
    int keepAlive();
    std::string framed(int type, const std::string& content) const;

    class View;
};

// A short-lived handle on one connection, built on the stack around a handler call. It holds plain
// references, so a handler must not keep it after returning.
class TeamServer::Impl::View : public TeamConnection {
public:
    View(Impl& impl, Conn& conn) : impl_(impl), conn_(conn) {}

    int id() const override { return conn_.id; }
    std::int64_t userId() const override { return conn_.userId; }
    void setUserId(std::int64_t userId) override { conn_.userId = userId; }
    std::int64_t room() const override { return conn_.room; }
    void joinRoom(std::int64_t room) override { conn_.room = room; }

    void send(int type, const std::string& content) override { conn_.out += impl_.framed(type, content); }

    int sendToRoom(int type, const std::string& content) override
    {
        // Without this check, a sender in no room would match every other connection whose room is
        // also 0.
        if (conn_.room == 0) {
            return 0;
        }
        // Framed once, so all receivers get identical bytes with the same timestamp.
        std::string bytes = impl_.framed(type, content);
        int sent = 0;
        for (auto& [id, other] : impl_.conns) {
            if (id != conn_.id && other->fd >= 0 && other->room == conn_.room && !other->closing) {
                other->out += bytes;
                ++sent;
            }
        }
        return sent;
    }

    // Unlike sendToRoom, this doesn't skip the calling connection: if it is logged in as userId,
    // it gets the message too and is counted.
    int sendToUser(std::int64_t userId, int type, const std::string& content) override
    {
        if (userId == 0) {
            return 0;
        }
        std::string bytes = impl_.framed(type, content);
        int sent = 0;
        for (auto& [id, other] : impl_.conns) {
            if (other->fd >= 0 && other->userId == userId && !other->closing) {
                other->out += bytes;
                ++sent;
            }
        }
        return sent;
    }

    // Only marks the connection. The loop flushes it once more before dropping it, so a reply
    // queued just before the close still gets its chance to go out.
    void close(const std::string& reason) override
    {
        conn_.closing = true;
        conn_.closeReason = reason;
    }

private:
    Impl& impl_;
    Conn& conn_;
};

std::string TeamServer::Impl::framed(int type, const std::string& content) const
{
    GameMsg msg;
    msg.set_type(type);
    msg.set_flag(0);
    msg.set_content(content);
    msg.set_timestamp(ctx.nowMs());
    msg.set_id(0);
    return frame(encodeEnvelope(msg));
}

// Closes the socket but leaves the entry in the map, because callers may be iterating over it;
// run() erases it.
void TeamServer::Impl::drop(Conn& c, const std::string& reason, int code)
{
    LogEntry e;
    e.timeMs = ctx.nowMs();
    e.server = "team";
    e.path = "disconnect";
    e.code = code;
    e.body = reason;
    ctx.log.add(std::move(e));
    ::close(c.fd);
    // Set before the room code is told, so that notices sent from there skip this connection,
    // while its userId and room can still be read through the View.
    c.fd = -1;
    if (c.userId != 0 && !stopping) {
        View view(*this, c);
        teamMemberDropped(ctx, view);
    }
}

void TeamServer::Impl::acceptAll()
{
    while (true) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        // Connections over the limit are accepted and closed at once. Left in the backlog, they
        // would keep the listening socket readable and poll would return immediately every round.
        if (conns.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        int id = nextId++;
        conns.emplace(id, std::make_unique<Conn>(fd, id, ctx.options.maxFrameBytes));
    }
}

// Does one recv per round; poll reports any bytes left in the socket again next time. One chunk
// may complete several frames or none, so the loop runs until the decoder has no whole frame left.
void TeamServer::Impl::readFrom(Conn& c)
{
    char buf[kReadChunk];
    ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n == 0) {
        drop(c, "closed by the client", 0);
        return;
    }
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            drop(c, std::string("read failed: ") + std::strerror(errno), -1);
        }
        return;
    }
    c.decoder.feed(std::string_view(buf, static_cast<std::size_t>(n)));
    // Checked before each frame, since handling the previous one may have marked the connection as
    // closing; frames after that are not dispatched.
    while (c.fd >= 0 && !c.closing) {
        auto payload = c.decoder.next();
        if (!payload) {
            // A decoder error ends the connection, whereas an empty result below just means that
            // the rest of the frame has yet to arrive.
            drop(c, payload.error(), -1);
            return;
        }
        if (!payload->has_value()) {
            return;
        }
        auto msg = decodeEnvelope(**payload);
        if (!msg) {
            drop(c, msg.error(), -1);
            return;
        }
        // Comes after decoding, so a malformed frame still drops the connection in silent mode.
        if (silent.load()) {
            continue; // read, and never answered
        }
        const bool wasLoggedIn = c.userId != 0;
        View view(*this, c);
        dispatchTeamMessage(view, *msg, ctx);
        // Starts the keep-alive clock at login. With the initial 0, the first keep-alive would
        // count as overdue right away.
        if (!wasLoggedIn && c.userId != 0) {
            c.keptAliveMs = ctx.nowMs();
        }
    }
}

// Queues what is due and returns the poll timeout. With an interval of 1000 ms and a last
// keep-alive 400 ms ago, nothing is sent and the result is 600; at 1000 ms one is queued and the
// result is 1000. The smallest value across connections wins, and it is at least 1 so that poll
// never gets 0 and spins.
int TeamServer::Impl::keepAlive()
{
    const int every = ctx.options.teamKeepAliveMs;
    const auto type = ctx.teamTypes.s2c("KeepAlive");
    if (every <= 0 || !type || silent.load()) {
        return -1;
    }
    const std::int64_t now = ctx.nowMs();
    std::int64_t next = -1;
    for (auto& [id, c] : conns) {
        if (c->fd < 0 || c->userId == 0 || c->closing) {
            continue;
        }
        if (now - c->keptAliveMs >= every) {
            c->out += framed(*type, std::string());
            c->keptAliveMs = now;
        }
        const std::int64_t due = c->keptAliveMs + every - now;
        next = next < 0 ? due : std::min(next, due);
    }
    return next < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(next, 1));
}

void TeamServer::Impl::wake()
{
    char one = 1;
    [[maybe_unused]] auto n = ::write(wakeWrite, &one, 1);
}

// Sends until the buffer is empty or the socket is full. If 10000 bytes are queued and the socket
// takes 4000, the other 6000 stay at the front for a later round.
void TeamServer::Impl::flush(Conn& c)
{
    while (c.fd >= 0 && !c.out.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // could end the whole process.
        ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                return;
            }
            drop(c, std::string("write failed: ") + std::strerror(errno), -1);
            return;
        }
        c.out.erase(0, static_cast<std::size_t>(n));
    }
}

void TeamServer::Impl::run()
{
    std::vector<pollfd> fds;
    std::vector<int> ids;
    while (!stopping.load()) {
        // The exchange clears the flag as it reads it, so one request closes the connections once.
        if (closeRequested.exchange(false)) {
            for (auto& [id, c] : conns) {
                if (c->fd >= 0) {
                    drop(*c, "closed by the server (a test switch)", -1);
                }
            }
            std::erase_if(conns, [](const auto& entry) { return entry.second->fd < 0; });
        }
        // A delayed start (a test switch) is looked at every 20 ms; otherwise messages and the next
        // keep-alive (queued here, so that it goes out with this round) wake it.
        int timeout = keepAlive();
        if (ctx.options.teamStartDelayMs > 0) {
            // A keep-alive due in 600 ms is cut to 20, one due in 5 ms stays 5, and -1 (wait
            // without limit) becomes 20.
            timeout = timeout < 0 ? 20 : std::min(timeout, 20);
        }
        fds.clear();
        ids.clear();
        // The two fixed entries come first, so the connection ids[i] belongs to fds[i + 2].
        fds.push_back({wakeRead, POLLIN, 0});
        fds.push_back({listenFd, POLLIN, 0});
        for (auto& [id, c] : conns) {
            short events = POLLIN;
            if (!c->out.empty()) {
                events |= POLLOUT;
            }
            fds.push_back({c->fd, events, 0});
            ids.push_back(id);
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents != 0) {
            char drain[64];
            while (::read(wakeRead, drain, sizeof drain) > 0) {
            }
            if (stopping.load()) {
                break;
            }
        }
        if (fds[1].revents & POLLIN) {
            acceptAll();
        }
        // Goes by the ids noted before the poll: connections accepted just above have no entry in
        // fds and wait for the next round.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            auto it = conns.find(ids[i]);
            if (it == conns.end() || it->second->fd < 0) {
                continue;
            }
            short rev = fds[i + 2].revents;
            // Hang-ups and errors also go through readFrom, where recv reports them and the
            // connection is dropped with a reason.
            if (rev & (POLLIN | POLLHUP | POLLERR)) {
                readFrom(*it->second);
            }
        }
        if (ctx.options.teamStartDelayMs > 0 && !conns.empty()) {
            // The handler needs some connection to send through, so the one with the lowest id
            // serves, whichever room is due.
            View any(*this, *conns.begin()->second);
            teamRoomsDue(ctx, any);
        }
        // Replies and room messages queued by the handlers go out now; closed ones are removed.
        for (auto it = conns.begin(); it != conns.end();) {
            Conn& c = *it->second;
            // A drop here may queue notices for connections already flushed in this pass; their
            // buffers are then non-empty, so the next poll asks for POLLOUT and sends them.
            flush(c);
            if (c.fd >= 0 && c.closing) {
                drop(c, c.closeReason, -1);
            }
            it = c.fd < 0 ? conns.erase(it) : std::next(it);
        }
    }
}

// Called after the thread is joined, which is why another thread may touch conns here. It closes
// sockets directly, without the log entries and room notices of drop().
void TeamServer::Impl::closeAll()
{
    for (auto& [id, c] : conns) {
        if (c->fd >= 0) {
            ::close(c->fd);
        }
    }
    conns.clear();
    for (int* fd : {&listenFd, &wakeRead, &wakeWrite}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

TeamServer::TeamServer(ServerContext& ctx) : impl_(std::make_unique<Impl>(ctx)) {}

TeamServer::~TeamServer()
{
    stop();
}

Result<int> TeamServer::start(const std::string& host, int port)
{
    if (impl_->thread.joinable()) {
        return Failure{"the team server is already running"};
    }
    auto listener = openListener("team server", host, port, 64);
    if (!listener) {
        return listener.failure();
    }
    impl_->listenFd = listener->fd;
    impl_->wakeRead = listener->wakeRead;
    impl_->wakeWrite = listener->wakeWrite;
    impl_->stopping = false;
    // The thread uses a raw pointer to the Impl; the destructor calls stop(), which joins it
    // before the Impl is freed.
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
    return listener->port;
}

void TeamServer::setSilent(bool silent)
{
    impl_->silent = silent;
    if (impl_->thread.joinable()) {
        // Needed above all when silence ends: keepAlive() returned -1 while silent, so poll may be
        // waiting without a timeout and has to run again to schedule keep-alives.
        impl_->wake();
    }
}

void TeamServer::closeConnections()
{
    impl_->closeRequested = true;
    if (impl_->thread.joinable()) {
        impl_->wake();
    }
}

void TeamServer::stop()
{
    if (!impl_->thread.joinable()) {
        return;
    }
    // Set before the wake byte is written, so the woken loop already sees it.
    impl_->stopping = true;
    char one = 1;
    [[maybe_unused]] auto n = ::write(impl_->wakeWrite, &one, 1);
    impl_->thread.join();
    impl_->closeAll();
}

} // namespace devserver
