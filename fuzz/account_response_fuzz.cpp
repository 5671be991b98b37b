// The account answers' readers on arbitrary bytes: every reader and the
// decimal reading of its texts, which must neither crash nor overrun.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/AccountResponseReaders.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::setLogEnabled(false);
    const std::string body(reinterpret_cast<const char*>(data), size);
    AccountAnswer account;
    ParseResponse(body, account);
    ShortAccountAnswer shortAccount;
    ParseResponse(body, shortAccount);
    ApiAnswer api;
    ParseResponse(body, api);
    ApiGuestAnswer guest;
    ParseResponse(body, guest);
    std::vector<std::string> values;
    if (ParseResponse(body, {"errorcode", "access_token", "expires_in"}, values))
        for (const std::string& value : values)
            DecimalValue(value);
    int code = 0;
    ParseReturnCode(body, code);
    ParseResponseTable(body);
    DecimalValue(body);
    return 0;
}
