#include "Classes/SavedAccounts.h"

#include "Classes/PasswordProtection.h"
#include "engine/platform/UserDefault.h"

namespace {

// An occupied slot as stored: the name and the password in stored form.
struct StoredAccount {
    std::string name;
    std::string storedPassword;
};

std::string SlotKey(const char* prefix, unsigned slot) { return prefix + std::to_string(slot); }

// The occupied slots in slot order (a free slot leaves no gap). Each query
// reads them again: the scripts change them at any time. Only the password
// keys of occupied slots are read, and passwords stay in stored form until a
// caller needs them, so the count and the names never ask for the key.
std::vector<StoredAccount> ReadOccupiedSlots() {
    std::vector<StoredAccount> accounts;
    for (unsigned slot = 0; slot < kSavedAccountSlots; ++slot) {
        std::string name = GetUserDefaultByKey(SlotKey("username_", slot));
        if (name.empty()) continue;
        accounts.push_back({std::move(name), GetUserDefaultByKey(SlotKey("password_", slot))});
    }
    return accounts;
}

// "" for a value that cannot be unprotected: the account stays listed.
std::string PlainPassword(const std::string& stored, const CPasswordKey& key) {
    std::string plain;
    UnprotectPassword(stored, key, plain);
    return plain;
}

bool AnyProtected(const std::vector<StoredAccount>& accounts) {
    for (const StoredAccount& account : accounts)
        if (IsProtectedPassword(account.storedPassword)) return true;
    return false;
}

} // namespace

std::string GetUserDefaultByKey(std::string key) {
    return eng::UserDefault::getInstance()->getStringForKey(key, "");
}

std::vector<CUserPwd> GetLastUserPwds() {
    std::vector<StoredAccount> accounts = ReadOccupiedSlots();
    // One key for the whole list, and none asked for when every value is a
    // plain legacy one.
    CPasswordKey key = AnyProtected(accounts) ? CPasswordKey::FromDevice() : CPasswordKey("");
    std::vector<CUserPwd> list;
    list.reserve(accounts.size());
    for (StoredAccount& account : accounts)
        list.emplace_back(std::move(account.name), PlainPassword(account.storedPassword, key));
    return list;
}

int GetLastUserPwdsCount() { return static_cast<int>(ReadOccupiedSlots().size()); }

std::string GetUsernameByID(unsigned position) {
    std::vector<StoredAccount> accounts = ReadOccupiedSlots();
    return position < accounts.size() ? accounts[position].name : "";
}

std::string GetPasswordByID(unsigned position) {
    std::vector<StoredAccount> accounts = ReadOccupiedSlots();
    if (position >= accounts.size()) return "";
    std::string plain;
    UnprotectPassword(accounts[position].storedPassword, plain);
    return plain;
}
