// qmlshot --qml DOCUMENT --out PNG [--fixture JSON] [--lang en|ja|zh]
//         [--size WxH] [--settle MS] [--strict]
//
// Renders one QML document of the console to a PNG for reviewers. DOCUMENT is
// a file or a qrc:/ URL (the console's documents are built in). The fixture
// is a JSON object: "context" holds root context properties by name, "models"
// list models by name (an array of row objects each), "calls" functions to run
// after loading ({"object": objectName, "function": name, "args": [...]}; no
// object name calls the document's root).
// The calls that the document makes on qmlTranse and dataUpdate are printed.
// With --strict any QML warning fails the run. Exits 0 when the image is saved.

#include "CommandLineCheck.h"
#include "FixtureListModel.h"
#include "RecordingBridge.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSharedPointer>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QtMath>

#include <cstdio>
#include <memory>

namespace {
int s_warnings = 0;
QtMessageHandler s_previousHandler = nullptr;

void countWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        ++s_warnings;
    s_previousHandler(type, context, message);
}

bool readFixture(const QString &path, QJsonObject &fixture)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qmlshot: cannot read %s\n", qPrintable(path));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        std::fprintf(stderr, "qmlshot: %s: %s\n", qPrintable(path),
                     qPrintable(error.errorString()));
        return false;
    }
    fixture = document.object();
    return true;
}

void publishFixture(const QJsonObject &fixture, QQmlEngine &engine)
{
    QQmlContext *context = engine.rootContext();
    auto *bridge = new RecordingBridge(&engine);
    context->setContextProperty(QStringLiteral("qmlTranse"), bridge);
    context->setContextProperty(QStringLiteral("dataUpdate"), bridge);
    const QJsonObject properties = fixture.value(QStringLiteral("context")).toObject();
    for (auto it = properties.begin(); it != properties.end(); ++it)
        context->setContextProperty(it.key(), it.value().toVariant());
    const QJsonObject models = fixture.value(QStringLiteral("models")).toObject();
    for (auto it = models.begin(); it != models.end(); ++it) {
        context->setContextProperty(
            it.key(), new FixtureListModel(it.value().toArray().toVariantList(), &engine));
    }
}

bool runCalls(const QJsonObject &fixture, QObject *root)
{
    for (const QJsonValue &value : fixture.value(QStringLiteral("calls")).toArray()) {
        const QJsonObject call = value.toObject();
        const QString name = call.value(QStringLiteral("object")).toString();
        QObject *target =
            name.isEmpty() || root->objectName() == name ? root : root->findChild<QObject *>(name);
        if (!target) {
            std::fprintf(stderr, "qmlshot: no object named %s\n", qPrintable(name));
            return false;
        }
        const QVariantList args = call.value(QStringLiteral("args")).toArray().toVariantList();
        QGenericArgument generic[4];
        QVariant values[4];
        for (int i = 0; i < args.size() && i < 4; ++i) {
            values[i] = args.at(i);
            generic[i] = Q_ARG(QVariant, values[i]);
        }
        const QByteArray function = call.value(QStringLiteral("function")).toString().toUtf8();
        if (!QMetaObject::invokeMethod(target, function.constData(), generic[0], generic[1],
                                       generic[2], generic[3])) {
            std::fprintf(stderr, "qmlshot: cannot call %s.%s\n", qPrintable(name),
                         function.constData());
            return false;
        }
    }
    return true;
}

// The --lang value, read before the application exists.
QByteArray languageArgument(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--lang" && i + 1 < argc)
            return QByteArray(argv[i + 1]);
        if (argument.startsWith("--lang="))
            return argument.mid(7);
    }
    return QByteArrayLiteral("en");
}

// The application font's width of a text, plus the room a style leaves.
qreal widthNeeded(const QString &text, qreal margins)
{
    return QFontMetricsF(QGuiApplication::font()).horizontalAdvance(text) + margins;
}

// Buttons and table column headers too narrow for their texts, which the
// desktop style would cut: it draws them in the application font, a button's
// inside a frame of 2 pixels, a header's 4 pixels in from each edge.
QStringList tooNarrow(QQuickItem *item)
{
    QStringList found;
    if (!item->isVisible())
        return found;
    const QByteArray type(item->metaObject()->className());
    const QString text = item->property("text").toString();
    if (type.startsWith("Button_QMLTYPE") && !text.isEmpty() &&
        item->width() < widthNeeded(text, 4)) {
        found << QStringLiteral("button \"%1\" is %2 wide, its text needs %3")
                     .arg(text)
                     .arg(item->width())
                     .arg(qCeil(widthNeeded(text, 4)));
    }
    if (item->metaObject()->indexOfMethod("getColumn(QVariant)") >= 0) {
        const int columns = item->property("columnCount").toInt();
        for (int i = 0; i < columns; ++i) {
            QVariant column;
            QMetaObject::invokeMethod(item, "getColumn", Q_RETURN_ARG(QVariant, column),
                                      Q_ARG(QVariant, i));
            const QObject *object = column.value<QObject *>();
            if (!object || !object->property("visible").toBool())
                continue;
            const QString title = object->property("title").toString();
            const qreal width = object->property("width").toReal();
            if (!title.isEmpty() && width < widthNeeded(title, 8)) {
                found << QStringLiteral("column \"%1\" is %2 wide, its title needs %3")
                             .arg(title)
                             .arg(width)
                             .arg(qCeil(widthNeeded(title, 8)));
            }
        }
    }
    for (QQuickItem *child : item->childItems())
        found += tooNarrow(child);
    return found;
}

bool isBlank(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    // The software renderer works on every platform plugin, offscreen included.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    // The console in a Chinese or Japanese locale gets a CJK font for
    // "Sans Serif" from fontconfig, Latin letters included; the shot takes
    // the font of its catalogue's language the same way.
    const QByteArray shotLanguage = languageArgument(argc, argv);
    qputenv("FC_LANG", shotLanguage == "zh" ? QByteArrayLiteral("zh-cn") : shotLanguage);
    // A QApplication as in the console, so the controls take the same desktop
    // style. On X the console gets the generic theme's 9-point Sans Serif;
    // the offscreen platform's theme would give 12 points.
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));

    // An unknown option ends it with 2 and the usage, as in every program;
    // the parser then reads the values.
    CommandLineSyntax syntax;
    syntax.program = "qmlshot";
    syntax.usage = "usage: qmlshot --qml DOCUMENT --out PNG [--fixture JSON] [--lang en|ja|zh] "
                   "[--size WxH] [--settle MS] [--fit] [--strict]";
    syntax.options = {{"--qml", true, "document: a file or a qrc: URL"},
                      {"--out", true, "PNG to write"},
                      {"--fixture", true, "JSON fixture"},
                      {"--lang", true, "en, ja or zh (en)"},
                      {"--size", true, "window size WxH"},
                      {"--settle", true, "milliseconds before the capture (800)"},
                      {"--fit", false, "fail on a button or column header too narrow for its text"},
                      {"--strict", false, "fail on any QML warning"}};
    syntax.helpNames = {"--help", "-h", "--help-all"};
    syntax.attachedValues = true;
    const int status = checkCommandLine(syntax, argc, argv);
    if (status >= 0)
        return status;

    QCommandLineParser parser;
    const QCommandLineOption qmlOption(QStringLiteral("qml"), QStringLiteral("Document."),
                                       QStringLiteral("file-or-url"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("PNG to write."),
                                       QStringLiteral("png"));
    const QCommandLineOption fixtureOption(QStringLiteral("fixture"),
                                           QStringLiteral("JSON fixture."), QStringLiteral("json"));
    const QCommandLineOption langOption(QStringLiteral("lang"), QStringLiteral("en, ja or zh."),
                                        QStringLiteral("lang"), QStringLiteral("en"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size WxH."),
                                        QStringLiteral("size"));
    const QCommandLineOption settleOption(QStringLiteral("settle"),
                                          QStringLiteral("Milliseconds before the capture."),
                                          QStringLiteral("ms"), QStringLiteral("800"));
    const QCommandLineOption fitOption(
        QStringLiteral("fit"),
        QStringLiteral("Fail on a button or column header too narrow for its text."));
    const QCommandLineOption strictOption(QStringLiteral("strict"),
                                          QStringLiteral("Fail on any QML warning."));
    parser.addOptions({qmlOption, outOption, fixtureOption, langOption, sizeOption, settleOption,
                       fitOption, strictOption});
    if (!parser.parse(app.arguments()))
        return commandLineError(syntax, parser.errorText().toStdString());
    if (!parser.isSet(qmlOption) || !parser.isSet(outOption))
        return commandLineError(syntax, "--qml and --out are required");
    s_previousHandler = qInstallMessageHandler(countWarnings);

    const QString lang = parser.value(langOption);
    QTranslator consoleCatalogue;
    if (!consoleCatalogue.load(QStringLiteral("Monivo_") + lang,
                               QStringLiteral(":/translations"))) {
        std::fprintf(stderr, "qmlshot: no console catalogue for %s\n", qPrintable(lang));
        return 2;
    }
    app.installTranslator(&consoleCatalogue);
    QTranslator qtCatalogue;
    if (qtCatalogue.load(QStringLiteral("qt_") + lang,
                         QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtCatalogue);

    QJsonObject fixture;
    if (parser.isSet(fixtureOption) && !readFixture(parser.value(fixtureOption), fixture))
        return 2;

    QQmlEngine engine;
    publishFixture(fixture, engine);
    const QString document = parser.value(qmlOption);
    const QUrl url = document.startsWith(QLatin1String("qrc:"))
                         ? QUrl(document)
                         : QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath());
    QQmlComponent component(&engine, url);
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "qmlshot: %s\n", qPrintable(component.errorString()));
        return 1;
    }

    QQuickWindow *window = qobject_cast<QQuickWindow *>(root.get());
    std::unique_ptr<QQuickWindow> ownWindow;
    QQuickItem *item = nullptr;
    if (!window) {
        item = qobject_cast<QQuickItem *>(root.get());
        if (!item) {
            std::fprintf(stderr, "qmlshot: the document is neither a window nor an item\n");
            return 1;
        }
        ownWindow = std::make_unique<QQuickWindow>();
        window = ownWindow.get();
        window->setColor(Qt::white);
    }
    // The item grab leaves out the window's colour, so a page of that colour
    // lies under everything the document shows.
    QQmlComponent pageComponent(&engine);
    pageComponent.setData("import QtQuick 2.0\nRectangle { anchors.fill: parent; z: -1000000 }",
                          QUrl());
    auto *page = qobject_cast<QQuickItem *>(pageComponent.create());
    page->setParent(window);
    page->setProperty("color", window->color());
    page->setParentItem(window->contentItem());
    if (item) {
        item->setParentItem(page);
        window->resize(qMax(1, int(item->width())), qMax(1, int(item->height())));
    }
    if (parser.isSet(sizeOption)) {
        const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
        if (size.size() == 2)
            window->resize(size.at(0).toInt(), size.at(1).toInt());
    }
    window->show();
    if (!runCalls(fixture, root.get()))
        return 1;

    // Captured through the item grab, which renders into an image of its own
    // and so works on the offscreen platform, whose window surfaces hand
    // back no image.
    int result = 1;
    QSharedPointer<QQuickItemGrabResult> grab;
    const QString out = parser.value(outOption);
    const bool strict = parser.isSet(strictOption);
    const bool fit = parser.isSet(fitOption);
    QTimer::singleShot(parser.value(settleOption).toInt(), &app, [&]() {
        grab = window->contentItem()->grabToImage(window->size());
        if (!grab) {
            std::fprintf(stderr, "qmlshot: the window cannot be captured\n");
            app.exit(1);
            return;
        }
        QObject::connect(grab.data(), &QQuickItemGrabResult::ready, &app, [&]() {
            const QImage image = grab->image();
            if (image.isNull() || isBlank(image)) {
                std::fprintf(stderr, "qmlshot: the rendered image is empty\n");
            } else if (!image.save(out, "PNG")) {
                std::fprintf(stderr, "qmlshot: cannot write %s\n", qPrintable(out));
            } else if (fit && !tooNarrow(window->contentItem()).isEmpty()) {
                for (const QString &control : tooNarrow(window->contentItem()))
                    std::fprintf(stderr, "qmlshot: %s\n", qPrintable(control));
            } else if (strict && s_warnings > 0) {
                std::fprintf(stderr, "qmlshot: %d warning(s) while rendering\n", s_warnings);
            } else {
                result = 0;
            }
            app.quit();
        });
    });
    // A capture that never completes must not hang a test.
    QTimer::singleShot(parser.value(settleOption).toInt() + 20000, &app, [&]() {
        std::fprintf(stderr, "qmlshot: the capture did not complete\n");
        app.exit(1);
    });
    app.exec();
    return result;
}
