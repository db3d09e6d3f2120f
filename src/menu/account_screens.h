// The register and login screens ("Register" and "Login" in the build list). Each is one
// behaviour bound to the input fields of its screen: Tab moves to the next field, Return
// submits once every field holds text. Problems go to the application log as warnings
// (prefix "ACCOUNTS: "); the screens show no message of their own.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"

namespace ws {
class Registry;
class InputField;
} // namespace ws

class Register : public ws::Behaviour {
public:
    /// Scene objects carrying the input field of each entry.
    ws::Ref<ws::GameObject> username, email, password, confPassword;
    /// Copies of the four fields' texts, refreshed every frame (and when a button submits).
    std::string Username, Email, Password, ConfPassword;
    /// The account file content last written (its password line is the hash).
    std::string form;
    /// Result of the e-mail character check.
    bool EmailValid = false;
    /// The 64 one-character strings an e-mail address may start and end with: "a"-"z",
    /// "A"-"Z", "1"-"9", "0", "_", "-".
    std::vector<std::string> Characters = defaultCharacters();

    /// Validates the form and writes the account file.
    void RegisterButton();
    /// EmailValid := the address starts and ends with one of Characters.
    void EmailValidation();

    /// Removes what registrations that never finished left in the accounts folder.
    void start() override;
    void update() override;

    static std::vector<std::string> defaultCharacters();
    static void bind(ws::Registry& r);

private:
    void refreshCopies();
};

class Login : public ws::Behaviour {
public:
    /// Scene objects carrying the input field of each entry.
    ws::Ref<ws::GameObject> username, password;
    /// Copies of the two fields' texts, refreshed every frame (and when a button submits).
    std::string Username, Password;
    /// The lines of the account file last read.
    std::vector<std::string> Lines;

    /// Checks the credentials; on success empties the fields and loads "Start Menu".
    void LoginButton();

    /// Removes what registrations that never finished left in the accounts folder.
    void start() override;
    void update() override;

    static void bind(ws::Registry& r);

private:
    void refreshCopies();
};

/// A button's way to another screen: loads a build-list scene by name ("Login").
class AccountLink : public ws::Behaviour {
public:
    void Open(std::string sceneName);

    static void bind(ws::Registry& r);
};
