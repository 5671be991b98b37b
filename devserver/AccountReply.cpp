/*
 * Builds the JSON answers and reads their code back. Failures and plain successes share one helper
 * that differs only in the key.
 */
#include "devserver/AccountReply.h"

namespace devserver {

namespace {

AccountReply coded(const char* key, int code) {
    AccountReply reply;
    reply.body[key] = code;
    // Other failures keep HTTP status 200: kWrongPassword travels as {"errorcode": 5}.
    if (code == kServerFailure) reply.httpStatus = 500;
    return reply;
}

} // namespace

AccountReply AccountReply::answer(int code) { return coded("errorcode", code); }

AccountReply AccountReply::apiAnswer(int code) { return coded("error", code); }

AccountReply AccountReply::loggedIn(const Account& account, const std::string& hashcode) {
    AccountReply reply;
    reply.body["errorcode"] = kSuccess;
    reply.body["guid"] = hashcode;
    reply.body["platform"] = account.platform;
    reply.body["uid"] = account.name;
    reply.user = account.name;
    return reply;
}

int AccountReply::code() const {
    // "errorcode" wins if both keys exist. The body is const here, so looking up a missing key
    // yields null without adding it, and the result is 0.
    const Json::Value& code = body.isMember("errorcode") ? body["errorcode"] : body["error"];
    return code.isInt() ? code.asInt() : 0;
}

std::string AccountReply::json() const {
    Json::StreamWriterBuilder builder;
    // Empty indentation keeps the answer on one line.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, body);
}

} // namespace devserver
