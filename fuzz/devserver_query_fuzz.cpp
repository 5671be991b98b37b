// The account server's reading of a request's query string: percent-
// decoding and the refusals of the parser, then every form's checks over
// what it gives (required parameters, the time as a number and its window,
// the signature) and the rule for user names, which reads UTF-8. Whatever
// the bytes, each answers or refuses; none may overrun.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/AccountRequest.h"
#include "devserver/Accounts.h"
#include "devserver/QueryString.h"

namespace {

const std::string kKey = "Qm7rT2xK9vLp4WcZ8nHs3JdB6fYa1GeU";

const devserver::RequestForm kForms[] = {
    {{"hashcode", "appid", "user", "pwd", "time"}, {"user", "pwd", "time"}, true},
    {{"time"}, {"time"}, true},
    {{"platform", "server", "user", "hash"}, {"platform", "server", "user", "hash"}},
    {{"hashcode", "user", "sessionid"}, {"user", "sessionid"}},
    {{"appkey", "code"}, {}},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view raw(reinterpret_cast<const char*>(data), size);
    devserver::QueryString query;
    std::string problem;
    if (!devserver::QueryString::parse(raw, query, problem)) return 0;
    devserver::AccountRequest request(query, kKey, 300, 1700000000);
    for (const devserver::RequestForm& form : kForms)
        request.check(form);
    for (const char* name : {"user", "uid", "platform"})
        devserver::Accounts::nameAllowed(request.value(name));
    return 0;
}
