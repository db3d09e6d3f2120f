/*
 * Drives the register and login forms, the links between account scenes and the menu's login
 * status. The forms copy their input fields into plain strings every frame, and each button copies
 * them again before judging them. Registering writes a new account file whose third line login
 * later checks the password against. A successful login puts the user name into the engine's
 * store, and that entry alone tells the status line and its button whether someone is logged in.
 */
#include "menu/account_screens.h"

#include "menu/accounts.h"
#include "menu/menu_keys.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "platform/ui.h"

using namespace ws;

namespace {

Engine& world() { return *Engine::current(); }

// Null both for an empty reference and for an object without an input field, so the helpers below
// treat a missing field as an empty one.
InputField* fieldOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<InputField>() : nullptr;
}

std::string textOf(const Ref<GameObject>& o) {
    InputField* f = fieldOf(o);
    return f ? f->text() : std::string();
}

void clear(const Ref<GameObject>& o) {
    if (InputField* f = fieldOf(o)) f->setText("");
}

// A typed name as a log line may show it: short, control bytes replaced.
std::string shown(const std::string& s) {
    std::string out;
    for (char c : s.substr(0, 40)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (s.size() > 40) out += "...";
    return "'" + out + "'";
}

void warn(const char* text) { logWarning(std::string("ACCOUNTS: ") + text); }

// The screen's message line: the player's words for what the log says.
void say(const Ref<Text>& line, const std::string& text, bool good) {
    // The message line is optional: without it the outcome still goes to the log where one is
    // written.
    Text* t = line.get();
    if (!t) return;
    t->text = text;
    t->color = good ? Color{0.45f, 0.85f, 0.45f, 1} : Color{1.0f, 0.55f, 0.45f, 1};
}

bool keyDown(int code) { return world().module<Input>().getKeyDown(code); }

// Tab: from the field being edited to the next one in `order`.
void tabAcross(std::initializer_list<const Ref<GameObject>*> order) {
    InputField* prev = nullptr;
    for (const Ref<GameObject>* o : order) {
        InputField* f = fieldOf(*o);
        // Returning right after the move matters: going on, the loop would find the newly focused
        // field and pass the focus along to the last one. From the last field Tab does nothing.
        if (prev && prev->isFocused()) {
            if (f) f->activate();
            return;
        }
        prev = f;
    }
}

} // namespace

namespace accounts {
std::string loggedIn() { return world().store().getString(menukeys::LoggedInUser); }
void setLoggedIn(const std::string& userName) { world().store().setString(menukeys::LoggedInUser, userName); }
} // namespace accounts

// ---- Register -----------------------------------------------------------------------------------

std::vector<std::string> Register::defaultCharacters() {
    std::vector<std::string> c;
    // 26 small letters, 26 capitals, 9 digits, then 0, _ and - make exactly 64 entries.
    c.reserve(64);
    for (char ch = 'a'; ch <= 'z'; ++ch) c.emplace_back(1, ch);
    for (char ch = 'A'; ch <= 'Z'; ++ch) c.emplace_back(1, ch);
    for (char ch = '1'; ch <= '9'; ++ch) c.emplace_back(1, ch);
    c.emplace_back("0");
    c.emplace_back("_");
    c.emplace_back("-");
    return c;
}

// The capitalised strings are the copies and the others the field objects. Validation reads the
// copies, so they must be refreshed before any check.
void Register::refreshCopies() {
    Username = textOf(username);
    Email = textOf(email);
    Password = textOf(password);
    ConfPassword = textOf(confPassword);
}

void Register::update() {
    if (keyDown(Key::Tab)) tabAcross({&username, &email, &password, &confPassword});
    // Tests the copies made at the end of the last update, so Return does nothing until all four
    // fields held text by then. RegisterButton reads the fields again itself.
    if (keyDown(Key::Return) && !Username.empty() && !Email.empty() && !Password.empty() && !ConfPassword.empty())
        RegisterButton();
    refreshCopies();
}

void Register::EmailValidation() {
    auto oneOf = [this](std::string_view piece) {
        for (const std::string& c : Characters)
            if (c == piece) return true;
        return false;
    };
    // The test for an empty address comes first because size() - 1 would wrap around on it.
    EmailValid = !Email.empty() && oneOf(std::string_view(Email).substr(0, 1)) &&
                 oneOf(std::string_view(Email).substr(Email.size() - 1));
}

void Register::start() { accounts::removeInterruptedWrites(accounts::folder()); }

// Checks all four fields before answering, so the player sees every problem at once, and touches
// the disk for writing only when there is none. A refusal leaves the typed text in place for
// correction.
void Register::RegisterButton() {
    // A button pressed in the same frame as the typing sees the fields as they are now.
    refreshCopies();
    bool nameOk = false, emailOk = false, passwordOk = false;
    std::filesystem::path file;
    // Every problem of the form, one line each, in the order of the fields.
    std::string problems;
    // Puts a line break before every problem but the first, so the message has no blank line at
    // either end.
    auto problem = [&problems](const char* text) { problems += (problems.empty() ? "" : "\n") + std::string(text); };

    if (Username.empty()) {
        warn("Username field Empty");
        problem("Enter a user name.");
    } else if (!accounts::isValidUserName(Username)) {
        // Never reaches the file system.
        logInfo("ACCOUNTS: user name " + shown(Username) + " cannot name an account");
        problem("That user name cannot be used: no / or \\, at most 200 letters.");
    } else if (std::filesystem::path dir = accounts::folder(); !dir.empty()) {
        file = accounts::accountFile(dir, Username);
        // The second test also refuses a name differing only in case: on a file system that
        // ignores case, "Ann" and "ann" would be the same file.
        if (accounts::exists(file) || accounts::takenIgnoringCase(dir, Username)) {
            warn("Username Taken");
            problem("That user name is taken.");
        } else {
            nameOk = true;
        }
    } else {
        problem("Accounts cannot be saved on this device.");
    }

    if (Email.empty()) {
        warn("Email Field Empty");
        problem("Enter your e-mail address.");
    } else {
        // Must run before the condition below, which reads the EmailValid it sets.
        EmailValidation();
        // A line break would split the account file's lines.
        bool breaks = Email.find_first_of("\r\n") != std::string::npos;
        if (!EmailValid || Email.find('@') == std::string::npos || Email.find('.') == std::string::npos || breaks) {
            warn("Email is Incorrect");
            problem("That e-mail address does not look right.");
        } else {
            emailOk = true;
        }
    }

    if (Password.empty()) {
        warn("Password Field Empty");
        problem("Enter a password.");
    } else if (accounts::utf16Length(Password) <= 5) {
        warn("Password Must Be atleast 6 Characters long");
        problem("The password needs at least 6 characters.");
    } else {
        passwordOk = true;
    }

    if (ConfPassword.empty()) {
        warn("Confirm Password Field Empty");
        problem("Type the password again to confirm it.");
    } else if (ConfPassword != Password) {
        warn("Passwords Don't Match");
        problem("The two passwords do not match.");
    }
    if (!problems.empty()) {
        say(message, problems, false);
        return;
    }
    if (!nameOk || !emailOk || !passwordOk) return;

    // Hashing can fail; nothing has been written by then, so the player can simply press again.
    std::optional<std::string> hash = accounts::hashPassword(Password);
    if (!hash) {
        say(message, "The account could not be made; please try again.", false);
        return;
    }
    std::string content = accounts::accountText(Username, Email, *hash);
    std::string why;
    if (!accounts::writeNew(file, content, why)) {
        // The name was free at the check above, but the file may have appeared since. Asking again
        // tells a taken name from a failed write, and only the latter is logged as an error.
        if (accounts::exists(file)) {
            warn("Username Taken");
            say(message, "That user name is taken.", false);
        } else {
            logError("ACCOUNTS: registration of " + shown(Username) + " failed: " + why);
            say(message, "The account could not be saved on this device.", false);
        }
        return;
    }
    form = std::move(content);
    // Kept for the message, because refreshing the copies from the cleared fields empties
    // Username.
    const std::string name = Username;
    for (auto* f : {&username, &email, &password, &confPassword}) clear(*f);
    refreshCopies();
    logInfo("ACCOUNTS: Registration Complete");
    say(message, "Account \"" + name + "\" created. You can log in now.", true);
}

void Register::bind(ws::Registry& r) {
    // The accounts folder is a variable of the accounts namespace, not a member of this class,
    // though it is bound under Register; changing it affects login as well.
    r.type<Register>("Register")
        .field("username", &Register::username)
        .field("email", &Register::email)
        .field("password", &Register::password)
        .field("confPassword", &Register::confPassword)
        .field("Username", &Register::Username)
        .field("Email", &Register::Email)
        .field("Password", &Register::Password)
        .field("ConfPassword", &Register::ConfPassword)
        .field("form", &Register::form)
        .field("EmailValid", &Register::EmailValid)
        .field("message", &Register::message)
        .field("Characters", &Register::Characters)
        .staticField("accountsFolder", &accounts::configuredFolder)
        .op("RegisterButton", &Register::RegisterButton)
        .op("EmailValidation", &Register::EmailValidation);
}

// ---- Login --------------------------------------------------------------------------------------

void Login::refreshCopies() {
    Username = textOf(username);
    Password = textOf(password);
}

void Login::update() {
    if (keyDown(Key::Tab)) tabAcross({&username, &password});
    // As on the register form, Return counts only when the copies from the last update are filled.
    if (keyDown(Key::Return) && !Username.empty() && !Password.empty()) LoginButton();
    refreshCopies();
}

void Login::start() { accounts::removeInterruptedWrites(accounts::folder()); }

// Goes from the cheapest check to the dearest and stops at the first failure, so only one message
// shows at a time. The password is verified last, once the file has proved readable and its hash
// line well formed.
void Login::LoginButton() {
    refreshCopies();
    if (Username.empty() || Password.empty()) {
        say(message, Username.empty() ? "Enter your user name." : "Enter your password.", false);
        return;
    }
    const std::string unreadable = "This account cannot be read; it may be damaged.";
    // A name that could not belong to an account gets the same answer as one without a file, and
    // no path is built from it.
    if (!accounts::isValidUserName(Username)) {
        say(message, "There is no account with that user name.", false);
        return;
    }
    std::filesystem::path dir = accounts::folder();
    if (dir.empty()) {
        say(message, "Accounts cannot be read on this device.", false);
        return;
    }
    std::filesystem::path file = accounts::accountFile(dir, Username);
    if (!accounts::exists(file)) {
        logInfo("ACCOUNTS: no account " + shown(Username));
        say(message, "There is no account with that user name.", false);
        return;
    }
    std::vector<std::string> lines;
    std::string why;
    if (!accounts::readLines(file, lines, why)) {
        logWarning("ACCOUNTS: " + why);
        say(message, unreadable, false);
        return;
    }
    // Replaced only after a successful read; a failed one leaves the lines of the previous
    // attempt.
    Lines = std::move(lines);
    // A damaged file is said so at once: never "wrong password", never an endless hash.
    const std::string damaged = "ACCOUNTS: the account file " + file.string() + " of " + shown(Username) + " is damaged: ";
    // The password line is the third, so this check must come before Lines[2] is touched. Further
    // lines are ignored.
    if (Lines.size() < 3) {
        logWarning(damaged + "it has fewer than three lines; login refused");
        say(message, unreadable, false);
        return;
    }
    // An empty answer means no damage; otherwise the text completes the log sentence begun in
    // damaged.
    if (std::string damage = accounts::hashDamage(Lines[2]); !damage.empty()) {
        logWarning(damaged + "its password line " + damage + "; login refused");
        say(message, unreadable, false);
        return;
    }
    if (!accounts::verifyPassword(Lines[2], Password)) {
        logInfo("ACCOUNTS: wrong password for " + shown(Username));
        say(message, "Wrong password.", false);
        return;
    }
    // Saved before the fields are cleared, since both the store entry and the greeting need it.
    const std::string name = Username;
    clear(username);
    clear(password);
    refreshCopies();
    logInfo("ACCOUNTS: logged in");
    // Stored before the scene is loaded, so the menu's status line finds the name there.
    accounts::setLoggedIn(name);
    say(message, "Welcome, " + name + "!", true);
    world().scenes().load("Start Menu");
}

void Login::bind(ws::Registry& r) {
    r.type<Login>("Login")
        .field("username", &Login::username)
        .field("password", &Login::password)
        .field("Username", &Login::Username)
        .field("Password", &Login::Password)
        .field("Lines", &Login::Lines)
        .field("message", &Login::message)
        .op("LoginButton", &Login::LoginButton);
}

// ---- AccountLink --------------------------------------------------------------------------------

void AccountLink::Open(std::string sceneName) { world().scenes().load(sceneName); }

void AccountLink::bind(ws::Registry& r) { r.type<AccountLink>("AccountLink").op("Open", &AccountLink::Open); }

// ---- AccountStatus ------------------------------------------------------------------------------

namespace {
// A name may be 200 bytes long; the menu's account line has room for about twenty letters.
constexpr size_t kShownNameLetters = 20;

// The first `letters` characters of a UTF-8 name, "..." after them when there were more.
std::string shortName(const std::string& name, size_t letters) {
    // i counts bytes and seen counts characters. For "Zoë", 4 bytes long, a limit of 2 stops at
    // byte 2 and gives "Zo...", while a limit of 3 reaches the end and returns the name whole.
    size_t i = 0, seen = 0;
    // Each round takes one lead byte and then its continuation bytes, so the cut cannot fall
    // inside a character.
    while (i < name.size() && seen < letters) {
        ++i;
        while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i; // continuation bytes
        ++seen;
    }
    return i < name.size() ? name.substr(0, i) + "..." : name;
}
} // namespace

// Reads the store every frame, so a login or logout made elsewhere shows without any notice. The
// texts are assigned only when they differ.
void AccountStatus::update() {
    const std::string user = accounts::loggedIn();
    if (Text* t = statusText.get()) {
        std::string v = user.empty() ? "Not logged in" : "Logged in as " + shortName(user, kShownNameLetters);
        if (t->text != v) t->text = std::move(v);
    }
    if (Text* t = buttonLabel.get()) {
        const char* v = user.empty() ? "Log in / Register" : "Log out";
        if (t->text != v) t->text = v;
    }
}

// One button for both directions: without a user it opens the login scene, with one it logs out
// and stays in the current scene.
void AccountStatus::Press() {
    if (accounts::loggedIn().empty()) {
        world().scenes().load(loginScene);
        return;
    }
    logInfo("ACCOUNTS: logged out");
    accounts::setLoggedIn("");
    // Refreshes both labels at once instead of leaving the old name up until the next frame.
    update();
}

void AccountStatus::bind(ws::Registry& r) {
    r.type<AccountStatus>("AccountStatus")
        .field("statusText", &AccountStatus::statusText)
        .field("buttonLabel", &AccountStatus::buttonLabel)
        .field("loginScene", &AccountStatus::loginScene)
        .op("Press", &AccountStatus::Press);
}
