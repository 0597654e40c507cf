/*
 * Stands in for the components around a login. The fakes register on a Communication bus under a
 * name, log the text of what arrives and reply through a function, while the free functions build
 * the login message and the account file. Both sides derive the password field with md5Hex, so the
 * digest that loginText sends equals the one accountFileWith stores for the same plain password.
 */
#pragma once

#include "Communication.h"
#include "ConsoleTransfer.h"
#include "EscapeSequence.h"
#include "UserAccessSetting.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringList>

#include <functional>
#include <string>

// A component that records what reaches it and answers through a function.
class FakeComponent : public Receivable
{
public:
    using Answer = std::function<std::string(const std::string &)>;

    FakeComponent(Communication *bus, const std::string &name, Answer answer)
        : bus(bus), address(name), answer(std::move(answer))
    {
        bus->connect(address, this);
    }
    // Goes through the stored pointer, so the bus has to outlive the fake.
    ~FakeComponent() override { bus->disconnect(address, this); }

    CommunicationData receive(CommunicationData message) override
    {
        // Recorded before the answer is computed, so an answer function that looks at received
        // finds the current message as the last entry.
        received << QString::fromStdString(message.getMessage());
        return CommunicationData(answer(message.getMessage()));
    }

    Communication *bus;
    Address address;
    Answer answer;
    QStringList received;
};

// The timer service as the logon timeout sees it: creations get the handles
// 7, 8, 9 ...; everything else is answered "SUCCESSFUL".
class FakeTimerService : public FakeComponent
{
public:
    // The lambda captures this while nextHandle and deleteAnswer are not yet initialised; it may
    // run only after construction has finished.
    explicit FakeTimerService(Communication *bus)
        : FakeComponent(bus, "TimerController", [this](const std::string &message) {
              if (message.rfind("CREATE_TIMER_ACTION(", 0) == 0)
                  return std::to_string(nextHandle++);
              return deleteAnswer.empty() || message.rfind("DELETE_TIMER_ACTION(", 0) != 0
                         ? std::string("SUCCESSFUL")
                         : deleteAnswer;
          })
    {
    }
    int nextHandle = 7;
    // When set, this replaces "SUCCESSFUL" as the reply to DELETE_TIMER_ACTION messages, for
    // example to play a failed deletion.
    std::string deleteAnswer;
};

inline std::string md5Hex(const std::string &password)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(password), QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

inline std::string consoleTransfer(const std::string &destination, const std::string &inner)
{
    std::string text;
    writeConsoleTransfer(destination, inner, &text);
    return text;
}

inline std::string loginText(const std::string &userId, const std::string &password)
{
    // The arguments are encoded one by one before the comma and brackets are added, so those
    // separators stay as they are.
    return consoleTransfer("UIServerController",
                           "LOGIN_AGENT(" + EscapeSequence::encode(userId) + "," +
                               EscapeSequence::encode(md5Hex(password)) + ")");
}

struct TestAccount
{
    std::string id;
    std::string password; // plain; stored as its bare digest
    int level;
    std::string rights;
    bool valid = true;
};

// An account file: slot 0 the built-in administrator "Admin"/"admin"
// (unless withAdmin is false), then the given accounts.
inline QByteArray accountFileWith(const std::vector<TestAccount> &accounts, bool withAdmin = true)
{
    std::vector<TestAccount> all;
    if (withAdmin)
        all.push_back({"Admin", "admin", 0, ""});
    all.insert(all.end(), accounts.begin(), accounts.end());
    QByteArray text;
    for (int slot = 0; slot < UserAccessSetting::SLOT_COUNT; ++slot) {
        const bool used = slot < int(all.size());
        // Slots without an account are still written, with blank fields and VALIDITY=0. Accounts
        // that do not fit into SLOT_COUNT slots are left out.
        const TestAccount a = used ? all[size_t(slot)] : TestAccount{"", "", 0, "", false};
        const bool builtIn = withAdmin && slot == 0;
        text += "[USER_ACCESS_AUTH_" + QByteArray::number(slot) + "]\n";
        text += "ACCESS_AUTHORITY=" + QByteArray::number(a.level) + "\n";
        text += QByteArray("ACCOUNT_TYPE=") + (builtIn ? "0" : "1") + "\n";
        text += "CUSTOM_AUTHORITY_LIST=" + QByteArray::fromStdString(a.rights) + "\n";
        text += "LIST_ID=0\n";
        text += QByteArray("MODIFIBLE_DATA=") + (builtIn ? "1" : "0") + "\n";
        // An empty password gives an empty field, not the digest of the empty text.
        text += "PASSWORD=" +
                QByteArray::fromStdString(used && !a.password.empty() ? md5Hex(a.password) : "") +
                "\n";
        text += "USER_ID=" + QByteArray::fromStdString(a.id) + "\n";
        // An account given with valid = false keeps its id, rights and digest in the file; just
        // this flag differs.
        text += QByteArray("VALIDITY=") + (a.valid && used ? "1" : "0") + "\n\n";
    }
    text += "[USER_ACCESS_INFO]\nVERSION=1.0.0\n";
    return text;
}
