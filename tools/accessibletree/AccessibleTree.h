#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Reads what a Qt program shows through the desktop's accessibility service,
// as a screen reader would: a private session bus of its own (and with it a
// private accessibility bus), the program started with the environment of
// environment(), and its accessible objects walked by role and name.
//
// Order matters: start the program first and let it come up; the first
// nodes() then brings the accessibility bus up, which the program notices
// and joins (a program started with that bus already there does not), so
// poll nodes() until the program appears.
class AccessibleTree
{
public:
    struct Node
    {
        QString role;
        QString name;
        int depth = 0;
        // Read for check boxes and menu entries (a list's current one).
        bool checked = false;
        // Read for controls, menu entries (isPlaced) and rows only: whether
        // the user can operate it, whether text can be typed into it, whether
        // it is drawn (itself and its parents visible), and where it is on
        // the screen.
        bool enabled = false;
        bool editable = false;
        bool showing = false;
        QRect extents;
        // Read for text fields only: what they hold, and where on the screen
        // the last character of it is drawn (null when it holds nothing).
        QString text{};
        QRect lastCharacter{};
        // What it says beside its name (a combo box: the entry chosen).
        QString description{};
        // Read for rows of tables and menu entries: whether it can be
        // chosen, and is.
        bool selectable = false;
        bool selected = false;
        // Read for controls and rows: whether the keys go to it.
        bool focused = false;
        // Where it lives on the accessibility bus, to act on it.
        QString service{};
        QString path{};
    };

    AccessibleTree();
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree &) = delete;
    AccessibleTree &operator=(const AccessibleTree &) = delete;

    // Starts the private session bus; false when it did not come up.
    bool start();
    // What a program needs to publish its objects on this tree.
    QProcessEnvironment environment(QProcessEnvironment base) const;
    // The same in this process's environment, for programs that others start
    // from here.
    void exportEnvironment() const;

    // The accessible objects of the application named `application`, in
    // tree order; empty while it has not registered.
    QList<Node> nodes(const QString &application);
    // The longest the application took to answer one question of the last
    // nodes() that found it, in milliseconds.
    qint64 slowestAnswer() const { return slowestAnswerMs; }
    // Why the last nodes() found nothing or only part of the tree (a
    // question unanswered, the program not registered); "" when it read it
    // whole.
    QString lastError() const { return lastReadError; }
    // The names of its objects of one role ("label", "text", ...).
    QStringList names(const QString &application, const QString &role);
    // What its text fields hold, in tree order (they are named by their
    // labels).
    QStringList texts(const QString &application);
    // The names of its ticked check boxes (and checked menu entries).
    QStringList checkedNames(const QString &application);
    // Roles of the objects a user operates: buttons, boxes, fields, tabs.
    static bool isControl(const QString &role);
    // Roles whose states and extents are read: the controls and the
    // entries of menus (the side menu, a combo box's open list).
    static bool isPlaced(const QString &role);
    // Runs one of a node's actions by its name ("Press", "SetFocus"), as an
    // assistive tool does; false when the node lacks it or refused it.
    bool doAction(const Node &node, const QString &action);
    // The names of a node's actions.
    QStringList actionNames(const Node &node);
    // The first node of a role and name, found afresh (a default Node, with
    // an empty role, when none).
    Node find(const QString &application, const QString &role, const QString &name);

    // Every node as one "role: name" line a depth, for failure messages.
    static QString dump(const QList<Node> &nodes);

private:
    bool connectAccessibilityBus();

    QTemporaryDir runtime;
    std::unique_ptr<QProcess> sessionBus;
    QString sessionAddress;
    QString connectionName;
    bool connected = false;
    qint64 slowestAnswerMs = 0;
    QString lastReadError;
};
