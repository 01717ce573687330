/*
 * Serves the legacy client's world packets over TCP from one background thread. Bytes read from a
 * connection go through its frame decoder, each decoded packet goes to answerLegacyPacket, and the
 * answer's frames are queued on the connection and sent by the same poll loop. Card requests edit
 * the role's JSON document inside an editProgress call; a card or combat handler that throws
 * Refused has its answer replaced by a single refusal frame. The thread alone touches the
 * connections while it runs, so there is no lock, and stop must join it before closing
 * descriptors.
 */
#include "devserver/legacy_world.h"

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
#include <set>
#include <thread>

#include "devserver/frame.h"
#include "devserver/legacy_body.h"
#include "devserver/legacy_lineup_ops.h"
#include "devserver/legacy_reroll_ops.h"
#include "devserver/listener.h"
#include "host/net/byte_stream.h"
#include "legacy/net/packet_names.h"

namespace devserver {

namespace {

using json = nlohmann::json;
using host::net::ByteStream;
using legacy::WorldFrame;
using legacybody::Body;
using legacybody::findCard;
using legacybody::Refused;

constexpr const char* kSeed = "game/Player.getInfo.json";
// The answer codes go to the log; the client sees the number carried in each frame instead.
constexpr int kRefused = 1;
constexpr int kNotAnswered = 2;
constexpr int kMaxLevel = 99; // the card unit's level travels in 8 bits

// The card unit's fields, in code order, as the client's card manager registers them.
enum CardCode : std::uint8_t { kUId = 1, kDataId, kLevel, kExp, kIsLocked };

// The role's cards, seeded from the player information on first use.
json& cardsOf(ServerContext& ctx, json& doc)
{
    // An array already there is kept even when empty, so a role that sold its last card is not
    // seeded again.
    if (!doc.contains("cards") || !doc["cards"].is_array()) {
        json held = json::array();
        if (ctx.fixtures.exists(kSeed)) {
            auto seed = ctx.fixtures.document(kSeed);
            if (seed && seed.value().is_object()) {
                const json h = seed.value().value("result", json::object()).value("playerHoldCardInfo", json());
                if (h.is_array()) {
                    held = h;
                }
            }
        }
        // Stored even when no seed was found, so the reference returned below points at an array
        // inside the document.
        doc["cards"] = held;
    }
    return doc["cards"];
}

// The code fixes the width on the wire: a double for the id, 32 bits for card code and exp, 8 for
// level and lock. A new code needs its own case, or it is written as the lock flag.
void writeCardField(ByteStream& out, std::uint8_t code, const json& card)
{
    switch (code) {
    case kUId:
        out.writeDouble(card.value("id", 0.0));
        break;
    case kDataId:
        out.writeInt32(static_cast<std::int32_t>(card.value("cardCode", 0LL)));
        break;
    case kLevel:
        // Clamped before narrowing, so a stored level of 300 travels as 127 and does not wrap.
        out.writeInt8(static_cast<std::int8_t>(std::clamp(card.value("lvl", 1LL), 0LL, 127LL)));
        break;
    case kExp:
        out.writeInt32(static_cast<std::int32_t>(card.value("exp", 0LL)));
        break;
    default:
        out.writeInt8(static_cast<std::int8_t>(card.value("IsLocked", 0LL)));
        break;
    }
}

// Result 0 marks a normal answer; a refusal passes 1 with an empty body.
WorldFrame toClient(std::string_view name, std::string body, int result = 0)
{
    return WorldFrame{std::string(name), result, std::move(body)};
}

// A full record of the card (its operation adds it or changes every field).
WorldFrame fullCard(const std::string& op, const json& card)
{
    ByteStream out;
    out.writeText(op);
    // The first flag tells a delete record (true) from one with fields, the second a partial
    // record (true) from a full one.
    out.writeFlag(false);
    out.writeFlag(false);
    // No codes are written here, so the enum order is the wire order, and the loop needs the codes
    // to stay contiguous from first to last.
    for (std::uint8_t code = kUId; code <= kIsLocked; ++code) {
        writeCardField(out, code, card);
    }
    return toClient(app::W_C_CARD_INFO_EVENT, out.bytes());
}

WorldFrame partialCard(const std::string& op, const json& card, std::initializer_list<std::uint8_t> codes)
{
    ByteStream out;
    out.writeText(op);
    out.writeFlag(false);
    out.writeFlag(true);
    out.writeDouble(card.value("id", 0.0));
    // A count byte, then pairs of code and value: a level-up sends 2, then 3 with the level, then
    // 4 with the exp.
    out.writeUInt(codes.size(), 8);
    for (const auto code : codes) {
        out.writeUInt(code, 8);
        writeCardField(out, code, card);
    }
    return toClient(app::W_C_CARD_INFO_EVENT, out.bytes());
}

// After the delete flag comes the uid alone; the partial flag of the other records is not written.
WorldFrame deleteRecord(std::string_view packet, const std::string& op, double uid)
{
    ByteStream out;
    out.writeText(op);
    out.writeFlag(true);
    out.writeDouble(uid);
    return toClient(packet, out.bytes());
}

// No count is sent: a true flag precedes each uid and a false flag ends the list, so an empty list
// is the op and one false flag.
WorldFrame unitList(std::string_view packet, const std::vector<double>& uids)
{
    ByteStream out;
    out.writeText("list");
    for (const double uid : uids) {
        out.writeFlag(true);
        out.writeDouble(uid);
    }
    out.writeFlag(false);
    return toClient(packet, out.bytes());
}

// The materials are held, distinct and not the card itself.
void checkMaterials(json& cards, double uid, const std::vector<double>& materials)
{
    std::set<double> seen;
    for (const double m : materials) {
        // The insert reports false for an id seen before, so the list 7, 7 is refused at its
        // second entry.
        if (m == uid || findCard(cards, m) == nullptr || !seen.insert(m).second) {
            throw Refused{};
        }
    }
}

// Erasing shifts the array's elements, so pointers and references to cards taken earlier must be
// looked up again afterwards.
void removeCards(json& cards, const std::vector<double>& uids)
{
    auto& arr = cards.get_ref<json::array_t&>();
    arr.erase(std::remove_if(
                  arr.begin(), arr.end(),
                  [&](const json& c) { return std::find(uids.begin(), uids.end(), c.value("id", 0.0)) != uids.end(); }),
              arr.end());
}

// Each branch reads its body through end() before it touches a card, so a throw while reading
// leaves the cards as they were. Keep that order in new branches.
LegacyAnswer answerCard(json& cards, const WorldFrame& packet)
{
    // A name outside this set is reported as not answered, without frames and before its body is
    // read. A new request needs both an entry here and a branch below.
    static const std::set<std::string_view> kAnswered{
        app::C_W_PLAYER_LOGIN, app::C_W_CARD_SELL,        app::C_W_CARD_LEVEL_UP,         app::C_W_CARD_ADVANCE,
        app::C_W_CARD_LOCK,    app::C_W_CARD_XILIAN,      app::C_W_CARD_SKILL_XILIAN,     app::C_W_CARD_STRENGTH,
        app::C_W_CARD_BETTER,  app::C_W_CARD_XILIAN_SAVE, app::C_W_CARD_SKILL_XILIAN_SAVE};
    LegacyAnswer a;
    // Asked first because the swallow names are not in kAnswered. It turns its own refusals into
    // frames, so they come back here as ordinary answers.
    if (auto swallow = answerCardSwallowPacket(cards, packet)) {
        return std::move(*swallow);
    }
    if (!kAnswered.contains(packet.name)) {
        a.code = kNotAnswered;
        return a;
    }
    Body body(packet.body);
    const std::string& name = packet.name;
    if (name == app::C_W_PLAYER_LOGIN) {
        // Login is handled ahead of the uid read below, as its body holds nothing.
        body.end();
        std::vector<double> uids;
        for (const auto& c : cards) {
            a.frames.push_back(fullCard("addCard", c));
            uids.push_back(c.value("id", 0.0));
        }
        a.frames.push_back(unitList(app::W_C_CARD_UNIT_LIST, uids));
        a.frames.push_back(unitList(app::W_C_ITEM_UNIT_LIST, {}));
        return a;
    }
    if (name == app::C_W_CARD_SELL) {
        // The count is signed and must be checked before the cast, where -1 would become a huge
        // size.
        const auto count = body.int32();
        if (count < 0) {
            throw Refused{};
        }
        const auto uids = body.ids(static_cast<std::size_t>(count));
        body.end();
        // A sale has no main card, so -1 fills that place; the held and distinct checks still
        // apply to the whole list before the first card goes.
        checkMaterials(cards, -1, uids);
        for (const double uid : uids) {
            a.frames.push_back(deleteRecord(app::W_C_CARD_INFO_EVENT, "sellCard", uid));
        }
        removeCards(cards, uids);
        return a;
    }
    // The remaining requests all begin with the uid of the card they act on.
    const double uid = body.id();
    json* card = findCard(cards, uid);
    if (card == nullptr) {
        throw Refused{};
    }
    if (name == app::C_W_CARD_LEVEL_UP || name == app::C_W_CARD_ADVANCE) {
        const bool advance = name == app::C_W_CARD_ADVANCE;
        // Only an advance carries a mode byte, and it stands before the count; a level-up goes
        // straight to the count.
        const int mode = advance ? body.byte() : 1;
        const int count = body.byte();
        if (count < 0 || (advance && mode != 1 && mode != 2)) {
            throw Refused{};
        }
        const auto materials = body.ids(static_cast<std::size_t>(count));
        body.end();
        checkMaterials(cards, uid, materials);
        for (const double m : materials) {
            a.frames.push_back(deleteRecord(app::W_C_CARD_INFO_EVENT, "deleteCard", m));
        }
        removeCards(cards, materials);
        // The removal may have moved the card within the array, so the old pointer is stale. The
        // lookup finds it again because checkMaterials refused a list that names the card itself.
        card = findCard(cards, uid);
        if (advance) {
            (*card)["cardCode"] = card->value("cardCode", 0LL) + 1;
            a.frames.push_back(partialCard("advance", *card, {kDataId}));
        } else {
            // One level per material and at least one: with three materials level 10 becomes 13,
            // with none 11. Level 98 with five stops at 99.
            const long long gained = std::max<long long>(1, count);
            (*card)["lvl"] = std::min<long long>(kMaxLevel, card->value("lvl", 1LL) + gained);
            (*card)["exp"] = 0;
            a.frames.push_back(partialCard("levelup", *card, {kLevel, kExp}));
        }
        return a;
    }
    if (name == app::C_W_CARD_LOCK) {
        // Whatever non-zero value arrives is stored as 1, so the record holds just 0 or 1.
        const int flag = body.byte();
        body.end();
        (*card)["IsLocked"] = flag != 0 ? 1 : 0;
        a.frames.push_back(partialCard("lock", *card, {kIsLocked}));
        return a;
    }
    if (name == app::C_W_CARD_XILIAN) {
        const int times = body.byte();
        const int hp = body.byte();
        const int atk = body.byte();
        const int def = body.byte();
        body.end();
        // The rows stay pending on the card; its current aptitudes change when a later save names
        // one of them.
        const auto rows = rollAptitudes(*card, times, hp, atk, def);
        if (!rows) {
            throw Refused{};
        }
        ByteStream out;
        out.writeDouble(uid);
        // The row count lets the client split the flat run of values that follows: five rows make
        // 25 of them, in aptitude order.
        out.writeInt8(static_cast<std::int8_t>(rows->size()));
        for (const auto& row : *rows) {
            for (const auto v : row) {
                out.writeInt32(v);
            }
        }
        a.frames.push_back(toClient(app::W_C_CARD_XILIAN_INFO, out.bytes()));
        return a;
    }
    if (name == app::C_W_CARD_SKILL_XILIAN) {
        body.end();
        const auto ids = rollSkills(*card);
        ByteStream out;
        out.writeDouble(uid);
        // The same layout as the aptitude answer, with a count byte ahead of the ids.
        out.writeInt8(static_cast<std::int8_t>(ids.size()));
        for (const auto id : ids) {
            out.writeInt32(id);
        }
        a.frames.push_back(toClient(app::W_C_CARD_SKILL_XILIAN_INFO, out.bytes()));
        return a;
    }
    // A keep names a row of the pending result (0 discards it); anything else is refused.
    if (name == app::C_W_CARD_XILIAN_SAVE || name == app::C_W_CARD_SKILL_XILIAN_SAVE) {
        const bool skills = name == app::C_W_CARD_SKILL_XILIAN_SAVE;
        const int choice = body.byte();
        body.end();
        // The accepted choices differ: aptitudes take 0 up to the number of pending rows, skills
        // take 1 alone. A save that returns false has changed nothing.
        if (!(skills ? saveSkills(*card, choice) : saveAptitudes(*card, choice))) {
            throw Refused{};
        }
        // Choice 0 gets its own op for aptitudes only, since saveSkills has already refused it.
        // The record carries the unchanged exp because CardCode has no code for aptitudes or
        // skills.
        a.frames.push_back(partialCard(skills        ? "skillXiLian"
                                       : choice == 0 ? "giveUpXiLian"
                                                     : "xiLian",
                                       *card, {kExp}));
        return a;
    }
    // The answers that change no field the card unit registers: a partial record of its exp.
    struct Plain {
        std::string_view packet;
        // How many body bytes follow the uid.
        int bytes;
        const char* op;
    };
    static constexpr Plain kPlain[] = {{app::C_W_CARD_STRENGTH, 1, "strength"}, {app::C_W_CARD_BETTER, 2, "better"}};
    for (const auto& p : kPlain) {
        if (name == p.packet) {
            // The values are read and dropped so that end() is called with the whole body
            // consumed.
            for (int i = 0; i < p.bytes; ++i) {
                body.byte();
            }
            body.end();
            a.frames.push_back(partialCard(p.op, *card, {kExp}));
            return a;
        }
    }
    // Not reached while each name in kAnswered has a branch or a kPlain row. A name added to the
    // set alone would end here with no frames.
    return a;
}

// Takes no context and changes no state: it checks the body's shape and answers with fixed, empty
// events.
LegacyAnswer answerCombat(const WorldFrame& packet)
{
    LegacyAnswer a;
    Body body(packet.body);
    if (packet.name == legacy::packet::CombatEndRequest || packet.name == legacy::packet::CombatLoseEndRequest) {
        body.end();
        // A won and a lost fight end with the same event.
        a.frames.push_back(toClient(legacy::packet::combatEndEvent, {}));
    } else if (packet.name == legacy::packet::CombatOverRequest) {
        body.end();
        a.frames.push_back(toClient(app::W_C_COMBAT_DELE_EVENT, {}));
    } else if (packet.name == app::C_W_COMBAT_RANK_EVENT) {
        // Both bytes are consumed and the request is accepted with no frame in return.
        body.byte();
        body.byte();
        body.end();
    } else if (packet.name == app::C_W_CAST_SPELL) {
        // No end() here, unlike the other branches, so bytes after the first do not matter.
        body.byte(); // the session; the hits are taken as they come
    } else {
        // The caller's kCombat set picks what arrives here, so a name added there needs a branch
        // above or it is logged as not answered.
        a.code = kNotAnswered;
    }
    return a;
}

// The packet a refusal comes back under: the one the request's answer would have come under.
std::string_view refusalName(const std::string& packet)
{
    // The two re-rolls answer under their own info packets, so their refusals do too. Their saves
    // answer with a card record and fall through to the last return.
    if (packet == app::C_W_CARD_XILIAN) {
        return app::W_C_CARD_XILIAN_INFO;
    }
    if (packet == app::C_W_CARD_SKILL_XILIAN) {
        return app::W_C_CARD_SKILL_XILIAN_INFO;
    }
    static const std::set<std::string_view> kItem{app::C_W_ITEM_LOCK_EVENT, app::C_W_ITEM_SELL, app::C_W_ITEM_STRENGTH,
                                                  app::C_W_ITEM_ADVANCE, app::C_W_ITEM_CULLING};
    static const std::set<std::string_view> kCombat{legacy::packet::CombatEndRequest,
                                                    legacy::packet::CombatLoseEndRequest,
                                                    legacy::packet::CombatOverRequest,
                                                    app::C_W_COMBAT_RANK_EVENT,
                                                    app::C_W_CAST_SPELL,
                                                    app::C_W_COMBAT_RESET_EVENT};
    if (kItem.contains(packet)) {
        return app::W_C_ITEM_INFO_RESP;
    }
    if (kCombat.contains(packet)) {
        return legacy::packet::combatInfoEvent;
    }
    // The fallback covers the card requests that answer with card records, such as sell, lock and
    // level-up.
    return app::W_C_CARD_INFO_EVENT;
}

} // namespace

// The first handler that returns a value settles the packet, so the order of the calls decides who
// gets a name that two of them know. The three calls stand outside the try: only a Refused from
// the combat, item and card paths below becomes a refusal frame here.
LegacyAnswer answerLegacyPacket(ServerContext& ctx, const WorldFrame& packet)
{
    static const std::set<std::string_view> kCombat{
        legacy::packet::CombatEndRequest, legacy::packet::CombatLoseEndRequest, legacy::packet::CombatOverRequest,
        app::C_W_COMBAT_RANK_EVENT, app::C_W_CAST_SPELL};
    LegacyAnswer answer;
    if (auto modules = answerLegacyModulePacket(ctx, packet)) {
        return std::move(*modules);
    }
    if (auto lineup = answerLineupPacket(ctx, packet)) {
        return std::move(*lineup);
    }
    if (auto items = answerLegacyItemRecords(ctx, packet)) {
        return std::move(*items);
    }
    try {
        if (kCombat.contains(packet.name)) {
            return answerCombat(packet);
        }
        if (packet.name == app::C_W_ITEM_LOCK_EVENT || packet.name == app::C_W_ITEM_SELL ||
            packet.name == app::C_W_ITEM_STRENGTH || packet.name == app::C_W_ITEM_ADVANCE ||
            packet.name == app::C_W_ITEM_CULLING) {
            // The player state holds no legacy equipment pieces: nothing is held to change.
            throw Refused{};
        }
        // The packet's number is the account id and selects the document to edit. Names that
        // answerCard does not know also pass through here, and may seed the cards on the way.
        ctx.state.editProgress(packet.number, [&](json& doc) { answer = answerCard(cardsOf(ctx, doc), packet); });
        // The map frames are built once the edit has returned and follow the card and item lists.
        // A login that was refused gets none.
        if (packet.name == app::C_W_PLAYER_LOGIN && answer.code == 0) {
            for (auto& f : eliteMapFrames(ctx)) {
                answer.frames.push_back(std::move(f));
            }
        }
    } catch (const Refused&) {
        // Two separate marks: kRefused is for the log, the 1 inside the frame is what the client
        // receives.
        answer = LegacyAnswer{kRefused, {toClient(refusalName(packet.name), {}, 1)}};
    }
    return answer;
}

namespace {

// A connection beyond this count is accepted and closed at once, which keeps it from waiting in
// the listen queue.
constexpr std::size_t kMaxConnections = 64;

// One client. An fd of -1 marks it as closed until run drops it; the decoder keeps a frame that
// has arrived in part, and out keeps bytes not yet sent. Destroying a Conn does not close its fd.
struct Conn {
    Conn(int fd_, std::size_t maxFrame) : fd(fd_), decoder(maxFrame) {}
    int fd;
    FrameDecoder decoder;
    std::string out;
};

} // namespace

// The server's state, split between two threads: the caller's thread fills in the descriptors
// before the loop starts and clears them after the join. The context is held by reference and must
// outlive the server.
struct LegacyWorldServer::Impl {
    explicit Impl(ServerContext& c) : ctx(c) {}
    ServerContext& ctx;
    int listenFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    // Atomic because stop sets it while the loop thread reads it.
    std::atomic<bool> stopping{false};
    std::thread thread;
    std::vector<std::unique_ptr<Conn>> conns;

    void log(const std::string& path, int code, const std::string& body)
    {
        LogEntry e;
        e.timeMs = ctx.nowMs();
        e.server = "legacy";
        e.path = path;
        e.code = code;
        e.body = body;
        ctx.log.add(std::move(e));
    }

    // Marks the connection and leaves it in the list, since run is walking conns when this is
    // called. Output still queued is lost, as flush skips an fd of -1.
    void close(Conn& c, const std::string& why)
    {
        log("disconnect", -1, why);
        ::close(c.fd);
        c.fd = -1;
    }

    // Takes one chunk per wake-up, so a busy client cannot hold the loop. Bytes left in the socket
    // make the next poll return at once.
    void readFrom(Conn& c)
    {
        char buf[16 * 1024];
        const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n == 0) {
            close(c, "closed by the client");
            return;
        }
        if (n < 0) {
            // These errors only mean there is nothing to read now; the connection stays open.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                close(c, std::string("read failed: ") + std::strerror(errno));
            }
            return;
        }
        c.decoder.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        // One chunk may hold several frames or end in the middle of one, so the decoder is asked
        // until it has no whole frame left.
        while (c.fd >= 0) {
            auto payload = c.decoder.next();
            // Two levels of result: an error means the stream cannot be decoded further and ends
            // the connection, while an empty value just means that more bytes are needed.
            if (!payload) {
                close(c, payload.error());
                return;
            }
            if (!payload->has_value()) {
                return;
            }
            auto packet = legacy::decodeToWorld(std::move(**payload));
            if (!packet) {
                close(c, "a frame without a packet name and account id");
                return;
            }
            // Runs on the loop thread, so a slow answer holds up the other connections too.
            const LegacyAnswer answer = answerLegacyPacket(ctx, *packet);
            log(packet->name, answer.code, toHex(packet->body));
            for (const auto& f : answer.frames) {
                // Queued, not sent: run calls flush after the reads, and frames leave in the order
                // the answer lists them.
                c.out += frame(legacy::encodeToClient(f.name, static_cast<std::int32_t>(f.number), f.body));
            }
        }
    }

    void flush(Conn& c)
    {
        while (c.fd >= 0 && !c.out.empty()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error; without it SIGPIPE would
            // by default end the whole process.
            const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
            if (n < 0) {
                // With a full socket buffer the rest stays in out, and run then polls this
                // connection for POLLOUT.
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                    close(c, std::string("write failed: ") + std::strerror(errno));
                }
                return;
            }
            // A send may take only part: of 100 bytes with 60 sent, the last 40 stay at the front
            // for the next turn.
            c.out.erase(0, static_cast<std::size_t>(n));
        }
    }

    void run()
    {
        std::vector<pollfd> fds;
        while (!stopping.load()) {
            // Rebuilt on each pass with fixed places: slot 0 is the wake descriptor, slot 1 the
            // listener, slot i + 2 connection i.
            fds.clear();
            fds.push_back({wakeRead, POLLIN, 0});
            fds.push_back({listenFd, POLLIN, 0});
            for (auto& c : conns) {
                // POLLOUT is asked for only with output waiting; an idle socket is nearly always
                // writable, and the loop would spin.
                fds.push_back({c->fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
            }
            // No timeout, so an idle loop sleeps until a descriptor stirs, which is why stop has
            // to write to the wake descriptor.
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            if (fds[0].revents != 0 && stopping.load()) {
                break;
            }
            if (fds[1].revents & POLLIN) {
                // Drains the queue until accept fails, which needs a non-blocking listener; on a
                // blocking one the loop would hang here.
                while (true) {
                    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (fd < 0) {
                        break;
                    }
                    if (conns.size() >= kMaxConnections) {
                        ::close(fd);
                        continue;
                    }
                    conns.push_back(std::make_unique<Conn>(fd, ctx.options.maxFrameBytes));
                }
            }
            // Connections accepted in this pass have no poll slot yet. With three polled and one
            // new, fds holds 5 entries and conns 4, so i stops at 3. The indexes still match
            // because accepts append and removal waits until the end of the pass.
            for (std::size_t i = 0; i + 2 < fds.size() && i < conns.size(); ++i) {
                if (conns[i]->fd >= 0 && (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR))) {
                    readFrom(*conns[i]);
                }
            }
            // Tries each connection without looking at its poll result, so new answers go out in
            // the same pass.
            for (auto& c : conns) {
                flush(*c);
            }
            std::erase_if(conns, [](const std::unique_ptr<Conn>& c) { return c->fd < 0; });
        }
    }
};

LegacyWorldServer::LegacyWorldServer(ServerContext& ctx) : impl_(std::make_unique<Impl>(ctx)) {}

// Needed before the members go: destroying a std::thread that is still joinable terminates the
// process.
LegacyWorldServer::~LegacyWorldServer()
{
    stop();
}

Result<int> LegacyWorldServer::start(const std::string& host, int port)
{
    // The thread stays joinable until stop, even if its loop has ended by itself after a poll
    // error, so a restart needs a stop first.
    if (impl_->thread.joinable()) {
        return Failure{"the legacy world peer is already running"};
    }
    auto listener = openListener("legacy world peer", host, port, 16);
    if (!listener) {
        return listener.failure();
    }
    impl_->listenFd = listener->fd;
    impl_->wakeRead = listener->wakeRead;
    impl_->wakeWrite = listener->wakeWrite;
    // Cleared before the thread exists, or a start after a stop would leave the loop at once.
    impl_->stopping = false;
    // The thread holds a plain pointer to Impl, valid because the destructor joins the thread
    // before impl_ is released.
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
    return listener->port;
}

// Does nothing when the server never started or has already been stopped, so repeated calls and
// the destructor's call are fine.
void LegacyWorldServer::stop()
{
    if (!impl_->thread.joinable()) {
        return;
    }
    // Set before the wake byte is written, so the woken loop finds it true.
    impl_->stopping = true;
    char one = 1;
    [[maybe_unused]] auto n = ::write(impl_->wakeWrite, &one, 1);
    // From here on the loop thread is gone, and its connections and descriptors may be closed from
    // this one.
    impl_->thread.join();
    for (auto& c : impl_->conns) {
        if (c->fd >= 0) {
            ::close(c->fd);
        }
    }
    impl_->conns.clear();
    // Set back to -1 so that no closed descriptor number is left behind for a later start or stop.
    for (int* fd : {&impl_->listenFd, &impl_->wakeRead, &impl_->wakeWrite}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

} // namespace devserver
