/*
 * Lets scripts send GET and POST requests and get the answer in a Lua function. The script's
 * header table is read into "Name: value" lines, the four public forms funnel into
 * sendFromScript(), and scriptCompletion() wraps the Lua function in a callback for the HTTP
 * client. The answer can arrive after the script engine was closed or reopened, so the callback
 * first checks that the Lua state is still the one the request came from.
 */
#include "engine/script/LuaHttpBindings.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineClasses.h"
#include "engine/script/LuaScriptHandle.h"
#include "engine/script/LuaStack.h"

namespace eng {

// Extra header lines from a script's table {Name = value}.
struct HttpHeaderLines {
    // One entry per header in the form "Name: value", without a line end.
    std::vector<std::string> lines;
};

// A table of text names and text (or number) values. A line break in a name
// or value would start a header of its own, so such a table is unreadable.
template <> struct LuaValue<HttpHeaderLines> {
    using Stored = HttpHeaderLines;
    // Reads the whole table even after a bad pair and then reports failure, so the stack is
    // balanced either way. An empty table is readable and gives no lines.
    static bool read(lua_State* state, int index, Stored& out) {
        if (!lua_istable(state, index)) return false;
        // The loop pushes keys and values, so a relative index would stop pointing at the table:
        // with 4 values on the stack, -1 becomes 4.
        int table = index > 0 ? index : lua_gettop(state) + index + 1;
        out.lines.clear();
        bool readable = true;
        // A nil key asks lua_next for the first pair.
        lua_pushnil(state);
        while (lua_next(state, table) != 0) {
            std::string name;
            std::string value;
            // Text keys only: a number key turned into text in place would
            // confuse lua_next.
            bool pair = lua_type(state, -2) == LUA_TSTRING && lua_isstring(state, -1) &&
                        LuaValue<std::string>::read(state, lua_gettop(state) - 1, name) &&
                        LuaValue<std::string>::read(state, lua_gettop(state), value);
            // Pops the value only; lua_next needs the key left on top to find the next pair.
            lua_pop(state, 1);
            if (!pair || !isSingleLine(name) || !isSingleLine(value) || name.empty()) {
                // The loop goes on instead of returning, because the current key is still on the
                // stack and is taken off by the next lua_next call.
                readable = false;
                continue;
            }
            out.lines.push_back(name + ": " + value);
        }
        return readable;
    }
    static const char* luaName() { return "table"; }

private:
    static bool isSingleLine(const std::string& text) {
        return text.find_first_of("\r\n") == std::string::npos;
    }
};

namespace {

// The completion of a script's request: fn(status, body, error), if the
// script engine it came from is still the one running.
HttpResponseCallback scriptCompletion(LuaFunction function) {
    // The callback shares this handle, so the handle lasts as long as any copy of the callback
    // does.
    std::shared_ptr<LuaScriptHandle> handle = LuaScriptHandle::adopt(function.handler);
    lua_State* origin = LuaEngine::getInstance()->getLuaStack()->getLuaState();
    return [handle, origin](HttpClient*, HttpResponse* response) {
        // Uses existingInstance() because an answer during teardown must not open a fresh Lua
        // state.
        LuaEngine* engine = LuaEngine::existingInstance();
        // Handler ids restart at 1 in a fresh state, so running the old id there could call an
        // unrelated function. The answer is dropped instead.
        if (!engine || engine->getLuaStack()->getLuaState() != origin) return;
        LuaStack* stack = engine->getLuaStack();
        stack->pushInt(static_cast<int>(response->getResponseCode()));
        const std::string& body = response->getResponseData();
        // Pushed with its length, so a body with zero bytes reaches the script whole.
        stack->pushString(body.data(), body.size());
        stack->pushString(response->getErrorBuffer().c_str());
        // The 3 counts the pushes above, in the order the script function receives them: status,
        // body, error.
        handle->run(3);
    };
}

// The common end of the four forms below. The strings are taken by value and moved on into the
// request, so a large body is not copied again here.
void sendFromScript(HttpRequest::Type type, std::string url, std::string body, LuaFunction function,
                    HttpHeaderLines headers) {
    HttpRequest* request = HttpRequest::create();
    request->setRequestType(type);
    request->setUrl(std::move(url));
    request->setTag("script");
    request->setRequestData(std::move(body));
    request->setHeaders(std::move(headers.lines));
    // The Lua state is remembered at this point, so the request belongs to the engine that is open
    // when it is sent.
    request->setResponseCallback(scriptCompletion(function));
    HttpClient::getInstance()->send(request);
}

// A GET is sent with an empty body.
void getWithHeaders(std::string url, LuaFunction function, HttpHeaderLines headers) {
    sendFromScript(HttpRequest::Type::GET, std::move(url), {}, function, std::move(headers));
}
// The short forms pass an empty header list, so both ways of calling take the same path.
void get(std::string url, LuaFunction function) { getWithHeaders(std::move(url), function, {}); }
void postWithHeaders(std::string url, std::string body, LuaFunction function,
                     HttpHeaderLines headers) {
    sendFromScript(HttpRequest::Type::POST, std::move(url), std::move(body), function,
                   std::move(headers));
}
void post(std::string url, std::string body, LuaFunction function) {
    postWithHeaders(std::move(url), std::move(body), function, {});
}

// Each script function is given two C++ forms, without and with headers; the optional table is the
// last argument in both cases.
const BindingClass& httpClientTable() {
    static const BindingClass table =
        engineTable("HttpClient")
            .doc("The engine's HTTP client for scripts: requests run in the background, "
                 "fn(status, body, error) runs on the main thread in a later frame (status 0 "
                 "when no answer came, error \"\" when the request succeeded with a 2xx "
                 "status). The client's time and size limits apply; redirects are not "
                 "followed. headers: a table {Name = value} without line breaks.")
            .function<&get, &getWithHeaders>("get", "GET url, then fn(status, body, error)")
            .function<&post, &postWithHeaders>(
                "post", "POST body (bytes) to url, then fn(status, body, error)")
            .build();
    return table;
}

} // namespace

const std::vector<const BindingClass*>& httpBindingClasses() {
    static const std::vector<const BindingClass*> classes = {&httpClientTable()};
    return classes;
}

} // namespace eng
