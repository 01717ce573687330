/*
 * Answers the platform server's HTTP requests and builds the area list used at login. A request
 * under /ZOZovu/ goes from its route through handle, which parses the form and the op, to answer,
 * which tries a registered handler, then a fixture, then an error. Downloads under /client/ take
 * their own path through serveResource and write their own log entry. Handlers and fixtures are
 * looked up in the shared ServerContext at request time, so handlers must be registered there
 * before the requests that need them.
 */
#include "devserver/platform_server.h"

#include <exception>
#include <fstream>
#include <sstream>

#include "devserver/envelope.h"
#include "devserver/form.h"
#include "devserver/http_common.h"

namespace devserver {

PlatformServer::PlatformServer(ServerContext& ctx) : ctx_(ctx)
{
    // Capture group 1 is the path segment after /ZOZovu/. GET and POST share this route, and
    // handle reads the form out of either.
    auto route = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res, req.matches[1]); };
    auto& s = runner_.server();
    s.Get(R"(/ZOZovu/([A-Za-z0-9_\-]+))", route);
    s.Post(R"(/ZOZovu/([A-Za-z0-9_\-]+))", route);
    // The extension is a nested group, so matches[1] is still the full name, such as "a.zip", and
    // matches[2] just "zip".
    s.Get(R"(/client/([A-Za-z0-9_\-]+\.(json|zip)))",
          [this](const httplib::Request& req, httplib::Response& res) { serveResource(res, req.matches[1]); });
    answerUnknownPaths(s, ctx_, "platform");
}

Result<int> PlatformServer::start(const std::string& host, int port)
{
    return runner_.start(host, port);
}

nlohmann::json PlatformServer::answer(const PlatformRequest& req, ServerContext& ctx)
{
    if (auto handler = ctx.handlers.platform(req.path, req.op)) {
        return (*handler)(req, ctx);
    }
    // Path and op become part of a file name, so both must pass isFixtureName first. The route
    // limits only the path's characters; the op comes from the form. Path "index" with op "x"
    // looks for platform/index.x.json.
    if (isFixtureName(req.path) && (req.op.empty() || isFixtureName(req.op))) {
        std::string file = "platform/" + req.path + (req.op.empty() ? "" : "." + req.op) + ".json";
        if (ctx.fixtures.exists(file)) {
            auto env = ctx.fixtures.envelope(file);
            if (!env) {
                return errorEnvelope(codes::kSystemError, env.error());
            }
            return *env;
        }
    }
    return errorEnvelope(codes::kBadRequest,
                         "unknown platform operation /ZOZovu/" + req.path + (req.op.empty() ? "" : " op=" + req.op));
}

void PlatformServer::handle(const httplib::Request& httpReq, httplib::Response& res, const std::string& path)
{
    PlatformRequest req;
    req.path = path;
    req.form = parseForm(requestText(httpReq));
    req.op = formValue(req.form, "op").value_or("");
    LogEntry e;
    e.server = "platform";
    e.path = "/ZOZovu/" + path;
    e.op = req.op;
    // The lambda holds req by reference, so it may run only while handle is still active.
    respond(ctx_, httpReq, res, std::move(e), [&] { return answer(req, ctx_); });
}

void PlatformServer::serveResource(httplib::Response& res, const std::string& name)
{
    // The name is letters, digits, "_" and "-" with its extension (the route says so): no path.
    std::ifstream in(ctx_.fixtures.dir() + "/resources/" + name, std::ios::binary);
    LogEntry e;
    // This path does not go through respond, so the time, the code and the log call are dealt with
    // here, on both the failing and the successful branch.
    e.timeMs = ctx_.nowMs();
    e.server = "platform";
    e.path = "/client/" + name;
    if (!in) {
        e.code = codes::kBadRequest;
        ctx_.log.add(std::move(e));
        sendJson(res, errorEnvelope(codes::kBadRequest, "no resource " + name), 404);
        return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ctx_.log.add(std::move(e));
    res.status = 200;
    // The route lets through just .json and .zip, so whatever is not .json is a zip.
    const bool json = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
    res.set_content(bytes.str(), json ? "application/json" : "application/zip");
}

Result<nlohmann::json> areaList(const ServerContext& ctx)
{
    const std::string file = "platform/serverInfo.json";
    nlohmann::json areas;
    if (ctx.fixtures.exists(file)) {
        auto doc = ctx.fixtures.document(file);
        if (!doc) {
            return doc;
        }
        areas = std::move(doc.value());
        if (!areas.is_array()) {
            return Failure{file + ": expected a list of areas"};
        }
    } else {
        // The built-in area names no host or port; the loop below fills them in as it does for
        // listed areas.
        areas = nlohmann::json::array({{{"areaId", 1}, {"areaName", "开发服"}, {"areaState", 1}}});
    }
    // One bad entry fails the whole list, and the message gives its index counted from 0. The
    // defaults go into this local list, not into the file.
    for (std::size_t i = 0; i < areas.size(); ++i) {
        auto& a = areas[i];
        if (!a.is_object() || !a.contains("areaId") || !a["areaId"].is_number_integer()) {
            return Failure{file + ": area " + std::to_string(i) + " needs a numeric areaId"};
        }
        if (!a.contains("areaHost") || !a["areaHost"].is_string() ||
            a["areaHost"].get_ref<const std::string&>().empty()) {
            a["areaHost"] = ctx.options.host;
        }
        // Port 0 counts as lacking, so an area written with 0 gets the port gamePort holds at the
        // time of the call.
        if (!a.contains("areaPort") || !a["areaPort"].is_number_integer() || a["areaPort"].get<int>() == 0) {
            a["areaPort"] = ctx.gamePort.load();
        }
        // Only an absent state is filled in. One that is present is kept whatever its type, and
        // checkArea then judges it.
        if (!a.contains("areaState")) {
            a["areaState"] = 1;
        }
    }
    return areas;
}

} // namespace devserver
