// CHttpLoginAndRegist as scripts see it: one instance through GetLARObj and
// new, a layer by its base type, the functions with their conversions, a
// login started from a script, and a released instance that its old handles
// no longer reach.

#include <gtest/gtest.h>

#include <string>

#include "Classes/lua/lua_mobrel_auto.h"
#include "tests/unit/classes/AccountTesting.h"

namespace {

using Trace = std::vector<std::string>;

class AccountBindingTest : public mobrel_test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        register_all_mobrel(L());
        lua_settop(L(), 0);
    }

    // Runs a chunk; "" or the error it raised.
    std::string ScriptError(const std::string& code) {
        std::string error;
        if (luaL_dostring(L(), code.c_str()) != 0) error = lua_tostring(L(), -1);
        lua_settop(L(), 0);
        return error;
    }
};

TEST_F(AccountBindingTest, ScriptsReachTheOneInstance) {
    EXPECT_EQ(ScriptError(R"(
local a = CHttpLoginAndRegist:GetLARObj()
assert(a == CHttpLoginAndRegist:GetLARObj())
assert(tolua.type(CHttpLoginAndRegist:new()) == 'CHttpLoginAndRegist')
a:SetUserAndPwd('ann', 'pw')
assert(a:GetUserName() == 'ann' and a:GetPassword() == 'pw')
a:ResetUserAndPwd()
assert(a:GetUserName() == '' and a:GetPassword() == '')
assert(a:GetStringMD5('abc') == '900150983cd24fb0d6963f7d28e17f72')
a:SetStartGameBtnClick(true)
assert(a:GetStartGameBtnClick() == true)
assert(a:Logined360() == false)
assert(a:Is360TokenOverdue() == true)
a:Request360AccessTokenCompleted(nil, nil)
)"),
              "");
    EXPECT_TRUE(account->GetStartGameBtnClick());
}

TEST_F(AccountBindingTest, AScriptLoginGoesOnTheWire) {
    Reply("/account", 200, R"({"errorcode":1,"guid":"G","uid":"U"})");
    mobrel_test::Exchange exchange = Drive([&] {
        EXPECT_EQ(ScriptError("CHttpLoginAndRegist:GetLARObj():Login('ann', 'pw', false)"), "");
    });
    EXPECT_EQ(Targets().size(), 1u);
    EXPECT_EQ(exchange.answered,
              (Trace{"UDK_Set_Hashcode(G,U)", "LoginFrame_LoginSuccess()", "stop loading"}));
    EXPECT_EQ(ScriptError("assert(CHttpLoginAndRegist:GetLARObj():GetHashCode() == 'G')"), "");
}

// An array of texts; fewer than four sends nothing.
TEST_F(AccountBindingTest, LoginCommonExTakesAnArrayOfTexts) {
    mobrel_test::Exchange few = Drive([&] {
        EXPECT_EQ(ScriptError("CHttpLoginAndRegist:GetLARObj():LoginCommonEx({'a', 'b', 'c'})"),
                  "");
    });
    EXPECT_NE(few.sentLog.find("[qvr] LoginCommonEx argAccount is less then 4\n"),
              std::string::npos);
    mobrel_test::Exchange five = Drive([&] {
        EXPECT_EQ(ScriptError("CHttpLoginAndRegist:GetLARObj():LoginCommonEx({'u', 'n', 'x', "
                              "'acct', 5})"),
                  "");
    });
    EXPECT_EQ(five.sent.at(1), "G_GetLoginURL_EX(u,n,x,acct,5)");
}

TEST_F(AccountBindingTest, AReleasedInstanceIsNoLongerReached) {
    EXPECT_EQ(
        ScriptError("old = CHttpLoginAndRegist:GetLARObj(); CHttpLoginAndRegist:ReleaseLARObj()"),
        "");
    account = CHttpLoginAndRegist::GetLARObj(); // a fresh one for the fixture's checks
    std::string error = ScriptError("old:GetUID()");
    EXPECT_NE(error.find("invalid 'cobj' in function 'lua_mobrel_CHttpLoginAndRegist_GetUID'"),
              std::string::npos)
        << error;
    EXPECT_EQ(ScriptError("assert(CHttpLoginAndRegist:GetLARObj():GetUID() == '')"), "");
}

} // namespace
