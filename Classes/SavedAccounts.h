#pragma once

#include <string>
#include <vector>

// The accounts used on this device before, for the Java login dialog: up to
// ten slots in the engine's stored settings, "username_<n>" and
// "password_<n>" for n = 0..9, the password in protected form. The list is
// read again on every query (scripts change the slots at any time); a free
// slot (empty name) leaves no gap in positions. Safe on the Java caller's
// thread: the queries only read the stored settings.

// One saved account.
class CUserPwd {
public:
    CUserPwd(std::string name, std::string password)
        : m_name(std::move(name)), m_password(std::move(password)) {}
    const std::string& GetName() const { return m_name; }
    const std::string& GetPassword() const { return m_password; }

private:
    std::string m_name;
    std::string m_password;
};

constexpr unsigned kSavedAccountSlots = 10;

// The stored text under key, or "".
std::string GetUserDefaultByKey(std::string key);
std::vector<CUserPwd> GetLastUserPwds();
int GetLastUserPwdsCount();
// "" when position is not below the count.
std::string GetUsernameByID(unsigned position);
// The plain password; "" for a position past the list or a value that
// cannot be unprotected.
std::string GetPasswordByID(unsigned position);
