// Whole account flows at the most verbose logging: the password, its digest,
// the signing key (and so every signing input), the tokens, the 360 code and
// the hashcode appear nowhere in standard output, standard error or any file
// the game writes, even where the scripts put them into the URLs they compose
// and the servers send them back in bodies that cannot be read.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Global.h"
#include "Classes/network/sNetWork.h"
#include "engine/script/LuaBindingKit.h"
#include "tests/unit/classes/AccountTesting.h"

namespace {

using mobrel_test::kSigningKey;
using mobrel_test::OpenSslMd5;

const char kPassword[] = "S3cr3t-Pa55word";
const char kHashcode[] = "HASHCODE-7f3a91";
const char kApiToken[] = "APITOKEN-55c1e2";
const char kPlatformToken[] = "PLATFORMTOKEN-09ab";
const char kCode360[] = "AUTHCODE-360-4d2";
const char kToken360[] = "TOKEN360-88e0c7";

class AccountSecretsTest : public mobrel_test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        sGlobal(); // the error log and the file logs live with it
        sNetWork::SetNetLogLev(5);
        eng::setBindingArgumentReports(true);
        // The scripts put what they are given into their URLs, the key in a path.
        Lua("echo = false; server_url = '" + server.url("") + "'");
        Lua(R"(
local record = G_GetLoginTokenURL
function G_GetLoginTokenURL(user, pwd, word)
  record(user, pwd, word)
  return server_url .. '/api?user=' .. user .. '&pwd=' .. pwd .. '&a=' .. word
end
local record_login = G_GetLoginURL
function G_GetLoginURL(uid, token, key)
  record_login(uid, token, key)
  if key == nil then return server_url .. '/common/' .. token .. '?token=' .. uid end
  return server_url .. '/common/' .. key .. '?uid=' .. uid .. '&token=' .. token .. '&key=' .. key
end
function G_getIosParameterAndSend(key) return server_url .. '/report?sign=' .. key end
function G_getTamvoroCanalAndSend(key) return server_url .. '/report/' .. key end
)");
    }

    void TearDown() override {
        eng::setBindingArgumentReports(false);
        Global::Destroy();
        AccountTest::TearDown();
    }

    // Every file under the writable directory, as one text.
    std::string FilesText() const {
        std::string text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            if (entry.is_regular_file())
                text += entry.path().string() + "\n" + mobrel_test::readFile(entry.path()) + "\n";
        return text;
    }
};

TEST_F(AccountSecretsTest, NoSecretAppearsInAnyOutputOrFile) {
    const std::string pwd = OpenSslMd5(kPassword);
    const std::string hashBody =
        std::string(R"({"guid":")") + kHashcode + R"(","errorcode":1,"platform":"P","uid":"U"})";
    std::string output;
    {
        mobrel_test::CapturedOutput err(2);
        mobrel_test::CapturedOutput out(1);
        // Account login, then a game server that answers a body it cannot read.
        Reply("/account", 200, hashBody);
        Reply("/game", 200, std::string("<html>") + kHashcode + " " + kApiToken + "</html>");
        RunUntilIdle();
        account->Login("ann", kPassword, true);
        RunUntilIdle();
        Reply("/account", 500, hashBody);
        account->Regist("ann", kPassword);
        RunUntilIdle();
        Reply("/account", 200, R"({"uname":"free01"})");
        account->GetAvailableUserName();
        RunUntilIdle();

        // The API path: the token URL carries the digest; the game login
        // URL the token and the key.
        Lua("platform = 'api'");
        Reply("/api", 200,
              std::string(R"({"error":0,"access_token":")") + kApiToken + R"(","uid":"U2"})");
        Reply("/common/" + std::string(kSigningKey), 200, hashBody);
        account->Login("ann", kPassword, true);
        RunUntilIdle();
        Reply("/api", 200, std::string(R"({"error":5,"access_token":")") + kApiToken + "\"");
        account->LoginGuestMD5("ann", pwd.c_str(), false);
        RunUntilIdle();

        // The generic platform login and the 360 chain.
        Lua("platform = 'none'");
        account->LoginCommon("U3", "n3", kPlatformToken, "acct");
        RunUntilIdle();
        account->SetStartGameBtnClick(true);
        Reply("/account", 200,
              std::string(R"({"errorcode":"1","expires_in":"50","access_token":")") + kToken360 +
                  "\"}");
        account->Get360AccessToken(kCode360);
        RunUntilIdle();
        account->Get360AccessTokenByLua("on_refreshed");
        RunUntilIdle();
        account->RequestJFQinfo();
        account->TamvoroCanalSave();
        RunUntilIdle();
        output = out.text() + err.text();
    }
    EXPECT_GE(server.requestCount(), 15u);
    const std::string everything = output + FilesText();
    const std::vector<std::string> kSecrets = {
        kPassword, pwd, kSigningKey, kHashcode, kApiToken, kPlatformToken, kCode360, kToken360};
    for (const std::string& secret : kSecrets)
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret << " in:\n" << everything;
    // The flows ran: their lines are there, with the values left out.
    EXPECT_NE(output.find("[qvr]get request:"), std::string::npos) << output;
    EXPECT_NE(output.find("[mobrel] parse json failed: ("), std::string::npos);
    EXPECT_NE(output.find("&pwd=***&a=login"), std::string::npos);
    EXPECT_NE(output.find("/common/***?uid=U3&token=***&key=***"), std::string::npos);
}

} // namespace
