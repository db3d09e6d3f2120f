// The register and login screens ("Register" and "Login" in the build list). Each is one
// behaviour bound to the input fields of its screen: Tab moves to the next field, Return
// submits once every field holds text. Each screen's message line tells the player what is
// wrong (every problem of the form, one line each) or that it worked; the log keeps its
// "ACCOUNTS: " lines as well. The account logged in is the stored text "LoggedInUser".
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"

namespace ws {
class Registry;
class InputField;
class Text;
} // namespace ws

namespace accounts {
/// The user name logged in on this device ("" when none).
std::string loggedIn();
/// Records who is logged in ("" logs out).
void setLoggedIn(const std::string& userName);
} // namespace accounts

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
    /// Optional: the screen's message line.
    ws::Ref<ws::Text> message;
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
    /// Optional: the screen's message line.
    ws::Ref<ws::Text> message;

    /// Checks the credentials; on success records the player as logged in, empties the
    /// fields and loads "Start Menu".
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

/// The menu's account line: who is logged in, and one button that logs out or, when no one
/// is, opens the login screen.
class AccountStatus : public ws::Behaviour {
public:
    /// "Logged in as ann" / "Not logged in".
    ws::Ref<ws::Text> statusText;
    /// The button's caption: "Log out" / "Log in / Register".
    ws::Ref<ws::Text> buttonLabel;
    /// The scene the button opens when no one is logged in.
    std::string loginScene = "Login";

    void update() override;
    void Press();

    static void bind(ws::Registry& r);
};
