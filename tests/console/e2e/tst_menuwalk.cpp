// The whole console, the way an administrator goes through it: the real
// Monivo on its own X display against the real agent with the UPS simulator,
// logged on, opens every entry of the easy and then of the full menu in turn.
// Each entry must show a page of its own (a page title and controls of its
// own, read the way a screen reader reads them), every control it shows
// named and read as enabled or disabled as it is drawn, with no text left in
// its untranslated source, and the console must print no QML warning on the
// way.
//
// The entries come from the menu's own models, so a screen added to the menu
// is walked without touching this test. One screenshot per screen and
// language is kept, and index.html shows the three languages side by side.
//
// One language a run: the accessibility bridge joins only the first console
// of a session, so each language is its own CTest entry (VYX_CONSOLE_LOCALE).
// The walk of one language is split by page groups into parts
// (VYX_MENUWALK_PART), each its own entry with a console of its own; without
// it a run walks both menus whole.

#include "AccessibleTree.h"
#include "CatalogueCheck.h"
#include "ConsoleSession.h"
#include "ControlInk.h"
#include "DataClass.h"
#include "DataClassController.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QStringList LANGUAGES{QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("zh")};

// One entry of a menu as its model lists it.
struct MenuEntry
{
    bool fullMenu = false;
    int group = 0;
    int entry = -1; // -1: the group's heading, for a group without entries
    QString screenId;
    QString caption;
    QString context;
};

QString unescaped(QString text)
{
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return text;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A part of the walk: the entries from one group of a menu to another, the
// easy menu before the full one. The parts border on each other and the
// last one is open at its end, so a group added to a menu is walked too.
struct WalkPart
{
    const char *name;
    bool fromFullMenu;
    int fromGroup;
    bool toFullMenu;
    int toGroup;
    // Whether it keeps the screenshot of the agent list (one part does, so
    // that parts running side by side never write the same file).
    bool agentListShot;

    bool holds(const MenuEntry &entry) const
    {
        const auto place = [](bool full, int group) { return qint64(full) * INT_MAX + group; };
        const qint64 at = place(entry.fullMenu, entry.group);
        return at >= place(fromFullMenu, fromGroup) && at <= place(toFullMenu, toGroup);
    }
};

const WalkPart WHOLE_WALK{"", false, 0, true, INT_MAX - 1, true};
// The easy menu and the full menu from its top to the schedules; the logs,
// the events and the UPS's start-up; the other settings and the information
// pages.
const WalkPart WALK_PARTS[] = {
    {"easy_to_schedule", false, 0, true, 4, true},
    {"logs_to_startup", true, 5, true, 7, false},
    {"settings_and_info", true, 8, true, INT_MAX - 1, false},
};

// The part VYX_MENUWALK_PART names, the whole walk without it; null for a
// name no part has.
const WalkPart *chosenPart()
{
    const QString name = qEnvironmentVariable("VYX_MENUWALK_PART");
    if (name.isEmpty())
        return &WHOLE_WALK;
    for (const WalkPart &part : WALK_PARTS) {
        if (name == QLatin1String(part.name))
            return &part;
    }
    return nullptr;
}

// The model's elements in order: a heading opens a group, its sub-entries
// follow it. The walk clicks each sub-entry, and the heading of a group that
// has none.
QList<MenuEntry> readMenu(const QString &path, bool fullMenu)
{
    static const QRegularExpression line(QStringLiteral(
        "^\\s*(titleCaption|subTitleCaption|screen):\\s*(?:qsTr\\()?\"((?:[^\"\\\\]|\\\\.)*)\""));
    const QString context = QFileInfo(path).completeBaseName();
    QList<MenuEntry> groups;
    QList<MenuEntry> entries;
    MenuEntry *last = nullptr;
    int group = -1;
    int entry = -1;
    auto closeGroup = [&] {
        if (group >= 0 && entry < 0)
            entries << groups.last();
    };
    for (const QString &text : readText(path).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        const QString key = match.captured(1);
        const QString value = unescaped(match.captured(2));
        if (key == QLatin1String("titleCaption")) {
            closeGroup();
            ++group;
            entry = -1;
            groups << MenuEntry{fullMenu, group, -1, QString(), value, context};
            last = &groups.last();
        } else if (key == QLatin1String("subTitleCaption")) {
            ++entry;
            entries << MenuEntry{fullMenu, group, entry, QString(), value, context};
            last = &entries.last();
        } else if (last) {
            last->screenId = value;
            last = nullptr;
        }
    }
    closeGroup();
    return entries;
}

// The texts of the console's documents and catalogues.
struct Texts
{
    // Every source text the documents translate.
    QSet<QString> sources;
    // Every finished translation of the walked language.
    QSet<QString> translations;
    // Context and source to the translation of the walked language.
    QHash<QString, QString> byKey;
    // Every page title, translated.
    QSet<QString> titles;

    static QString key(const QString &context, const QString &source)
    {
        return context + QLatin1Char('\x1f') + source;
    }
    QString translate(const QString &context, const QString &source) const
    {
        return byKey.value(key(context, source), source);
    }
};

bool readTexts(const QString &language, Texts *texts, QString *error)
{
    QDirIterator catalogues(QStringLiteral(CATALOGUE_DIR), {QStringLiteral("*.ts")}, QDir::Files);
    while (catalogues.hasNext()) {
        const QString path = catalogues.next();
        QString family;
        QString catalogueLanguage;
        if (!CatalogueCheck::splitFileName(QFileInfo(path).fileName(), &family, &catalogueLanguage))
            continue;
        CatalogueCheck::Messages messages;
        if (!CatalogueCheck::read(path, &messages, error))
            return false;
        for (const CatalogueCheck::Message &message : qAsConst(messages)) {
            texts->sources.insert(message.source);
            if (catalogueLanguage != language || message.unfinished ||
                message.translations.isEmpty() || message.translations.first().isEmpty())
                continue;
            texts->translations.insert(message.translations.first());
            texts->byKey.insert(Texts::key(message.context, message.source),
                                message.translations.first());
        }
    }
    // The documents' own texts, catalogued or not; and the page titles.
    static const QRegularExpression translated(
        QStringLiteral("qsTr\\(\"((?:[^\"\\\\]|\\\\.)*)\"|qsTranslate\\(\"[^\"]*\",\\s*\"((?:[^"
                       "\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression title(
        QStringLiteral("label_menu_title:\\s*qsTr\\(\"((?:[^\"\\\\]|\\\\.)*)\""));
    QDirIterator documents(QStringLiteral(QML_DIR), {QStringLiteral("*.qml")}, QDir::Files,
                           QDirIterator::Subdirectories);
    while (documents.hasNext()) {
        const QString path = documents.next();
        const QString text = readText(path);
        auto found = translated.globalMatch(text);
        while (found.hasNext()) {
            const QRegularExpressionMatch match = found.next();
            const QString source = unescaped(match.captured(match.lastCapturedIndex()));
            if (!source.isEmpty())
                texts->sources.insert(source);
        }
        auto titles = title.globalMatch(text);
        while (titles.hasNext())
            texts->titles.insert(texts->translate(QFileInfo(path).completeBaseName(),
                                                  unescaped(titles.next().captured(1))));
    }
    texts->sources.remove(QString());
    return true;
}

// Both menus' entries of a part, each menu in the order the walk takes:
// groups from the bottom up, so that the entries an open group shows never
// push the next heading down, and each group's entries from the top.
QList<MenuEntry> walkOrder(const WalkPart &part)
{
    QList<MenuEntry> order;
    for (const bool full : {false, true}) {
        QList<MenuEntry> menu =
            readMenu(full ? QStringLiteral(QML_DIR "/MenuComp/MenuModel.qml")
                          : QStringLiteral(QML_DIR "/MenuComp/MenuModelEasy.qml"),
                     full);
        std::stable_sort(menu.begin(), menu.end(),
                         [](const MenuEntry &a, const MenuEntry &b) { return a.group > b.group; });
        std::copy_if(menu.cbegin(), menu.cend(), std::back_inserter(order),
                     [&](const MenuEntry &entry) { return part.holds(entry); });
    }
    return order;
}

// The side menu's entries, which every page shows beside its own objects.
bool inSideMenu(const AccessibleTree::Node &node)
{
    return node.role == QLatin1String("menu item");
}

// Side-menu entries reported showing on top of one another: one of them is
// not drawn there (a closed group's entries at the heading below).
QStringList overlappingMenuEntries(const QList<AccessibleTree::Node> &nodes)
{
    QList<AccessibleTree::Node> shown;
    for (const AccessibleTree::Node &node : nodes) {
        if (inSideMenu(node) && node.showing && !node.extents.isEmpty())
            shown << node;
    }
    QStringList found;
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            const QRect both = shown.at(i).extents.intersected(shown.at(j).extents);
            // Neighbours may share a border line.
            if (both.height() > 2 && both.width() > 2)
                found << shown.at(i).name + QStringLiteral(" and ") + shown.at(j).name;
        }
    }
    return found;
}

// Whether a pixel differs from the background it lies on.
bool inked(QRgb pixel, QRgb background)
{
    return qAbs(qRed(pixel) - qRed(background)) + qAbs(qGreen(pixel) - qGreen(background)) +
               qAbs(qBlue(pixel) - qBlue(background)) >
           60;
}

// The side menu against its drawing (menu: the menu's place on the screen):
// each entry reported showing has its caption drawn inside its extents, and
// every line of the menu where something is drawn lies inside an entry
// reported showing, so an entry told hidden is drawn nowhere and one told
// showing is drawn where it is told.
QStringList menuUnlikeItsDrawing(const QList<AccessibleTree::Node> &nodes, const QImage &screen,
                                 const QRect &menu)
{
    QStringList found;
    const QRect area = menu.intersected(screen.rect());
    const QRgb background = screen.pixel(area.left() + 1, area.bottom() - 1);
    QList<QRect> shown;
    for (const AccessibleTree::Node &node : nodes) {
        if (!inSideMenu(node) || !node.showing)
            continue;
        const QRect at = node.extents;
        shown << at;
        if (!area.contains(at)) {
            found << QStringLiteral("%1 told at %2,%3 %4x%5, outside the menu")
                         .arg(node.name)
                         .arg(at.x())
                         .arg(at.y())
                         .arg(at.width())
                         .arg(at.height());
            continue;
        }
        int ink = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                ink += inked(screen.pixel(x, y), background) ? 1 : 0;
        if (ink < 20)
            found << node.name + QStringLiteral(" told showing where nothing is drawn");
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool drawn = false;
        for (int x = area.left(); x <= area.right() && !drawn; ++x)
            drawn = inked(screen.pixel(x, y), background);
        // An entry's frame may reach a line past its extents.
        const bool told = std::any_of(shown.cbegin(), shown.cend(), [&](const QRect &at) {
            return y >= at.top() - 1 && y <= at.bottom() + 1;
        });
        if (drawn && !told) {
            found << QStringLiteral("a menu line drawn at y %1 that no entry told showing covers")
                         .arg(y);
            break;
        }
    }
    return found;
}

// Controls and menu entries told showing but placed outside the window
// (window: its place on the screen), or where the drawing is all one
// colour: nothing of them is drawn there.
QStringList placedUnlikeTheDrawing(const QList<AccessibleTree::Node> &nodes, const QImage &screen,
                                   const QRect &window)
{
    QStringList found;
    for (const AccessibleTree::Node &node : nodes) {
        if (!AccessibleTree::isPlaced(node.role) || !node.showing)
            continue;
        const QRect at = node.extents;
        const QString where = QStringLiteral("%1: %2 at %3,%4 %5x%6")
                                  .arg(node.role, node.name)
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(at.width())
                                  .arg(at.height());
        if (at.isEmpty() || !window.contains(at)) {
            found << where + QStringLiteral(" (outside the window)");
            continue;
        }
        const QImage drawn = screen.copy(at);
        int darkest = 255, lightest = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const int gray = qGray(drawn.pixel(x, y));
                darkest = qMin(darkest, gray);
                lightest = qMax(lightest, gray);
            }
        if (lightest - darkest < 8)
            found << where + QStringLiteral(" (nothing drawn there)");
    }
    return found;
}

QList<AccessibleTree::Node> withoutSideMenu(const QList<AccessibleTree::Node> &nodes)
{
    QList<AccessibleTree::Node> page;
    for (const AccessibleTree::Node &node : nodes) {
        if (!inSideMenu(node))
            page << node;
    }
    return page;
}

// The controls shown without a name, which a screen reader could only call
// by their kind; each with where it is, to find it on the screenshot.
QString unnamedControls(const QList<AccessibleTree::Node> &nodes)
{
    QString found;
    for (const AccessibleTree::Node &node : nodes) {
        if (!AccessibleTree::isControl(node.role) || !node.showing || !node.name.isEmpty())
            continue;
        const QRect at = node.extents;
        found += QStringLiteral("%1 at %2,%3 %4x%5\n")
                     .arg(AccessibleTree::dump({node}).trimmed(), QString::number(at.x()),
                          QString::number(at.y()), QString::number(at.width()),
                          QString::number(at.height()));
    }
    return found;
}

QString shotName(const MenuEntry &entry)
{
    QString screen = entry.screenId;
    screen.remove(QStringLiteral("SCREEN_ID_"));
    return (entry.fullMenu ? QStringLiteral("full_") : QStringLiteral("easy_")) + screen.toLower();
}

// QML's warnings as the engine prints them: a document position, or the
// engine's own complaint.
QStringList qmlWarnings(const QByteArray &output)
{
    static const QRegularExpression warning(
        QStringLiteral("(\\.qml:\\d+|QQmlApplicationEngine|QQmlComponent|QQmlExpression|"
                       "Binding loop|ReferenceError|TypeError)"));
    QStringList found;
    for (const QString &line : QString::fromLocal8Bit(output).split(QLatin1Char('\n'))) {
        if (warning.match(line).hasMatch())
            found << line;
    }
    return found;
}

} // namespace

class tst_MenuWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void walk_data();
    void walk();
    void cleanupTestCase();
    void cleanup();

private:
    QList<AccessibleTree::Node> shownNodes() { return tree.nodes(CONSOLE); }
    // The page title shown: the first text that is a page's title.
    QString shownTitle(const QList<AccessibleTree::Node> &nodes) const;
    // Waits until the shown objects stop changing from those read last, so
    // the page has its data; the last read.
    QList<AccessibleTree::Node> settledNodes(QList<AccessibleTree::Node> last,
                                             int timeoutMs = 8000);
    QStringList untranslatedShown(const QList<AccessibleTree::Node> &nodes) const;
    // The controls shown whose enabled state in the tree is not the one
    // they are drawn in (greyed out or not).
    QStringList misreportedControls(const QList<AccessibleTree::Node> &nodes,
                                    const QImage &screen) const;
    bool newQmlWarnings(QString *message);
    void writeIndex() const;

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
    QString language;
    Texts texts;
    const WalkPart *part = nullptr;
    QList<MenuEntry> entries;
    QString previousTitle;
    int warningsSeen = 0;
    QElapsedTimer elapsed;
};

void tst_MenuWalk::initTestCase()
{
    elapsed.start();
    const QString locale = qEnvironmentVariable("VYX_CONSOLE_LOCALE", QStringLiteral("en_US"));
    language = locale.left(2);
    QVERIFY2(LANGUAGES.contains(language), qPrintable(locale));
    QString error;
    QVERIFY2(readTexts(language, &texts, &error), qPrintable(error));
    QVERIFY(!texts.titles.isEmpty());

    part = chosenPart();
    QStringList partNames;
    for (const WalkPart &known : WALK_PARTS)
        partNames << QLatin1String(known.name);
    QVERIFY2(part, qPrintable(QStringLiteral("VYX_MENUWALK_PART \"%1\" names no part of the "
                                             "walk (parts: %2)")
                                  .arg(qEnvironmentVariable("VYX_MENUWALK_PART"),
                                       partNames.join(QStringLiteral(", ")))));
    entries = walkOrder(*part);
    QVERIFY2(entries.size() > 2,
             qPrintable(QStringLiteral("the part holds %1 menu entries").arg(entries.size())));

    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    session->setLocale(locale);
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->waitForAgentRow(), qPrintable(session->lastError()));
    if (part->agentListShot)
        QVERIFY(!session->screenshot(QStringLiteral("agentlist_") + language).isEmpty());
    const QList<AccessibleTree::Node> agentList = settledNodes(shownNodes());
    const QStringList untranslated = untranslatedShown(agentList);
    QVERIFY2(untranslated.isEmpty(),
             qPrintable(QStringLiteral("the agent list shows untranslated texts:\n") +
                        untranslated.join(QLatin1Char('\n'))));
    const QString unnamed = unnamedControls(agentList);
    QVERIFY2(
        unnamed.isEmpty(),
        qPrintable(QStringLiteral("the agent list shows controls without a name:\n") + unnamed));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

void tst_MenuWalk::walk_data()
{
    QTest::addColumn<int>("index");
    // The rows are made before initTestCase runs; read the models here too
    // (a part no name matches has none, and initTestCase says why).
    const WalkPart *chosen = chosenPart();
    const QList<MenuEntry> menu = chosen ? walkOrder(*chosen) : QList<MenuEntry>();
    for (int i = 0; i < menu.size(); ++i)
        QTest::newRow(qPrintable(shotName(menu.at(i)))) << i;
}

void tst_MenuWalk::walk()
{
    QFETCH(int, index);
    QVERIFY(index < entries.size());
    const MenuEntry entry = entries.at(index);
    // The switch between the menus happens on the way; the log-off ends the
    // walk; the web pages open in the desktop's browser.
    DataClassController dictionary;
    dictionary.init();
    const DataClass *screen = dictionary.dataClassMap.value(entry.screenId);
    if (entry.screenId == QLatin1String("SCREEN_ID_LOGOFF"))
        QSKIP("the walk logs off at its end");
    if (entry.screenId.startsWith(QLatin1String("iD_")))
        QSKIP("switches between the easy and the full menu");
    if (!screen || screen->url.isEmpty())
        QSKIP("opens a web page in the desktop's browser");

    QVERIFY2(session->openMenuEntry(entry.fullMenu, entry.group, entry.entry),
             qPrintable(session->lastError()));
    // The menu shows the entry chosen once its page shows: the first read
    // mostly finds the new title already.
    QString title;
    const QDeadlineTimer deadline(30000);
    QList<AccessibleTree::Node> nodes = shownNodes();
    title = shownTitle(withoutSideMenu(nodes));
    while ((title.isEmpty() || title == previousTitle) && !deadline.hasExpired()) {
        QTest::qWait(250);
        nodes = shownNodes();
        title = shownTitle(withoutSideMenu(nodes));
    }
    nodes = settledNodes(nodes);
    // The menu's entries carry the page titles too: the page's own objects
    // are the rest.
    const QList<AccessibleTree::Node> page = withoutSideMenu(nodes);
    title = shownTitle(page);
    const QString shot = session->screenshot(shotName(entry) + QLatin1Char('_') + language);
    QVERIFY(!shot.isEmpty());
    QStringList titlesShown;
    for (const AccessibleTree::Node &node : page) {
        if (texts.titles.contains(node.name))
            titlesShown << node.name;
    }
    QVERIFY2(!title.isEmpty() && title != previousTitle,
             qPrintable(entry.screenId + QStringLiteral(" shows no page of its own (titles: ") +
                        titlesShown.join(QStringLiteral(", ")) +
                        QStringLiteral("; the last page's: ") + previousTitle +
                        QStringLiteral("):\n") + AccessibleTree::dump(nodes)));
    previousTitle = title;

    // Its own controls: what the content area shows besides the title.
    QStringList own;
    for (const AccessibleTree::Node &node : page) {
        if (!node.name.isEmpty() && node.name != title)
            own << node.name;
    }
    QVERIFY2(own.size() >= 3, qPrintable(entry.screenId + QStringLiteral(" is empty:\n") +
                                         AccessibleTree::dump(nodes)));

    const QString unnamed = unnamedControls(nodes);
    QVERIFY2(
        unnamed.isEmpty(),
        qPrintable(entry.screenId + QStringLiteral(" shows controls without a name:\n") + unnamed));
    // The entry just chosen is in the tree by its caption, as a screen
    // reader finds it; the untranslated check below covers the others.
    const QString caption = texts.translate(entry.context, entry.caption);
    const bool listed = std::any_of(nodes.cbegin(), nodes.cend(), [&](const auto &node) {
        return inSideMenu(node) && node.name == caption;
    });
    QVERIFY2(listed,
             qPrintable(entry.screenId + QStringLiteral(": the menu entry \"") + caption +
                        QStringLiteral("\" is not in the tree:\n") + AccessibleTree::dump(nodes)));
    const QStringList overlapping = overlappingMenuEntries(nodes);
    QVERIFY2(overlapping.isEmpty(),
             qPrintable(entry.screenId + QStringLiteral(": menu entries reported at one place:\n") +
                        overlapping.join(QLatin1Char('\n'))));
    // The side menu's column under the logo, to the window's foot.
    const QRect sideMenuColumn(0, ConsoleSession::MENU.top(), ConsoleSession::MENU.width(),
                               ConsoleSession::MAIN_HEIGHT - ConsoleSession::MENU.top());
    const QImage screenNow = session->grab();
    const QRect window = session->mainWindow().geometry;
    const QStringList menuMisdrawn =
        menuUnlikeItsDrawing(nodes, screenNow, sideMenuColumn.translated(window.topLeft()));
    QVERIFY2(menuMisdrawn.isEmpty(),
             qPrintable(entry.screenId +
                        QStringLiteral(": the side menu is told otherwise than drawn:\n") +
                        menuMisdrawn.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                        AccessibleTree::dump(nodes)));
    const QStringList misplaced = placedUnlikeTheDrawing(nodes, screenNow, window);
    QVERIFY2(misplaced.isEmpty(),
             qPrintable(entry.screenId +
                        QStringLiteral(" tells objects showing where they are not drawn:\n") +
                        misplaced.join(QLatin1Char('\n'))));
    const QStringList misreported = misreportedControls(nodes, screenNow);
    QVERIFY2(misreported.isEmpty(),
             qPrintable(entry.screenId +
                        QStringLiteral(" tells a screen reader otherwise than it draws:\n") +
                        misreported.join(QLatin1Char('\n'))));

    const QStringList untranslated = untranslatedShown(nodes);
    QVERIFY2(untranslated.isEmpty(),
             qPrintable(entry.screenId + QStringLiteral(" shows untranslated texts:\n") +
                        untranslated.join(QLatin1Char('\n'))));
    QString warnings;
    QVERIFY2(!newQmlWarnings(&warnings),
             qPrintable(entry.screenId + QStringLiteral(":\n") + warnings));
}

void tst_MenuWalk::cleanup()
{
    // A box a failed step left open would fail every later one.
    if (QTest::currentTestFailed() && session)
        session->closeMessageBoxes();
}

void tst_MenuWalk::cleanupTestCase()
{
    if (session) {
        QVERIFY2(session->logOff(), qPrintable(session->lastError()));
        QString warnings;
        QVERIFY2(!newQmlWarnings(&warnings), qPrintable(warnings));
    }
    writeIndex();
    qInfo("menu walk in %s: %.1f s", qPrintable(language), elapsed.elapsed() / 1000.0);
}

QString tst_MenuWalk::shownTitle(const QList<AccessibleTree::Node> &nodes) const
{
    // The title row comes first in every page; a later text may equal
    // another page's title (the Chinese "First Page" reads as "Top").
    for (const AccessibleTree::Node &node : nodes) {
        if (texts.titles.contains(node.name))
            return node.name;
    }
    return QString();
}

QList<AccessibleTree::Node> tst_MenuWalk::settledNodes(QList<AccessibleTree::Node> last,
                                                       int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QString lastDump = AccessibleTree::dump(last);
    while (!deadline.hasExpired()) {
        QTest::qWait(500);
        QList<AccessibleTree::Node> now = shownNodes();
        const QString nowDump = AccessibleTree::dump(now);
        last = std::move(now);
        if (nowDump == lastDump)
            break;
        lastDump = nowDump;
    }
    return last;
}

QStringList tst_MenuWalk::untranslatedShown(const QList<AccessibleTree::Node> &nodes) const
{
    // A source text shown as it is while no catalogue of this language turns
    // any text into it: the lookup fell back to the source.
    QStringList found;
    for (const AccessibleTree::Node &node : nodes) {
        if (texts.sources.contains(node.name) && !texts.translations.contains(node.name))
            found << node.role + QStringLiteral(": ") + node.name;
    }
    return found;
}

QStringList tst_MenuWalk::misreportedControls(const QList<AccessibleTree::Node> &nodes,
                                              const QImage &screen) const
{
    QStringList found;
    for (const AccessibleTree::Node &node : nodes) {
        if (!AccessibleTree::isControl(node.role) || !node.showing || node.extents.isEmpty())
            continue;
        if (ControlInk::of(screen.copy(node.extents)).drawnGreyed() == node.enabled)
            found << node.role + QStringLiteral(": ") + node.name +
                         (node.enabled ? QStringLiteral(" (reported enabled, drawn greyed)")
                                       : QStringLiteral(" (reported disabled, drawn usable)"));
    }
    return found;
}

bool tst_MenuWalk::newQmlWarnings(QString *message)
{
    // What the console printed, and its diagnostic log, where its own
    // message handler puts every warning.
    QByteArray output = session->consoleOutput();
    QDirIterator logs(session->agent().root(), {QStringLiteral("QLog_Monivo_*.log")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        QFile log(logs.next());
        if (log.open(QIODevice::ReadOnly))
            output += log.readAll();
    }
    const QStringList warnings = qmlWarnings(output);
    const QStringList fresh = warnings.mid(warningsSeen);
    warningsSeen = warnings.size();
    *message = fresh.join(QLatin1Char('\n'));
    return !fresh.isEmpty();
}

void tst_MenuWalk::writeIndex() const
{
    // Every run writes the same page from what the three runs left so far.
    const QDir dir(QStringLiteral(ARTEFACTS_DIR));
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Monivo menu walk</title>"
        "<style>img{width:100%}td{vertical-align:top;width:33%}</style></head><body>\n"
        "<h1>Monivo: every menu entry in English, Japanese and Chinese</h1>\n<table>\n<tr>"
        "<th>English</th><th>日本語</th><th>中文</th></tr>\n");
    QStringList shots{QStringLiteral("agentlist")};
    const QList<MenuEntry> menu =
        readMenu(QStringLiteral(QML_DIR "/MenuComp/MenuModelEasy.qml"), false) +
        readMenu(QStringLiteral(QML_DIR "/MenuComp/MenuModel.qml"), true);
    for (const MenuEntry &entry : menu) {
        if (!shots.contains(shotName(entry)))
            shots << shotName(entry);
    }
    for (const QString &shot : qAsConst(shots)) {
        bool any = false;
        QString row = QStringLiteral("<tr><th colspan=\"3\">%1</th></tr>\n<tr>").arg(shot);
        for (const QString &lang : LANGUAGES) {
            const QString file = shot + QLatin1Char('_') + lang + QStringLiteral(".png");
            const bool exists = dir.exists(file);
            any = any || exists;
            row += exists ? QStringLiteral("<td><img src=\"%1\" alt=\"%1\"></td>").arg(file)
                          : QStringLiteral("<td>(not shown)</td>");
        }
        if (any)
            html += row + QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    QDir().mkpath(dir.path());
    QSaveFile index(dir.filePath(QStringLiteral("index.html")));
    if (index.open(QIODevice::WriteOnly)) {
        index.write(html.toUtf8());
        index.commit();
    }
}

QTEST_GUILESS_MAIN(tst_MenuWalk)
#include "tst_menuwalk.moc"
