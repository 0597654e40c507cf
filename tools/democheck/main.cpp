// democheck: answers the demo's questions about what the console and the
// tray icon show, read through the desktop's accessibility service as a
// screen reader reads them (see ShownChecks for the questions).
//
//   democheck ANSWERS-DIR
//
// It starts a private session bus and prints what the programs it reads need
// in their environment, one NAME=VALUE a line, then "ready". Then it reads
// questions from its standard input, one a line, fields separated by tabs:
//
//   NAME  SECONDS  CHECK  ARGUMENT...
//
// and asks the program again every few hundred milliseconds until the check
// holds or SECONDS have passed (0: once). The answer goes to ANSWERS-DIR/NAME,
// which appears whole: "ok" or "failed", a tab, and what shows. It ends when
// its standard input closes.
#include "AccessibleTree.h"
#include "ShownChecks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

struct Question
{
    QString name;
    QDeadlineTimer deadline;
    QString check;
    QStringList arguments;
    QString application;
};

// A pause between two looks, so the programs read are not kept busy
// answering.
constexpr int kLookEveryMs = 300;

bool answer(const QString &dir, const QString &name, bool shown, const QString &text)
{
    QSaveFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((QLatin1String(shown ? "ok\t" : "failed\t") + text + QLatin1Char('\n')).toUtf8());
    return file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || !QDir(args.at(1)).exists()) {
        std::fprintf(stderr, "usage: democheck ANSWERS-DIR\n");
        return 2;
    }
    const QString answers = args.at(1);
    AccessibleTree tree;
    if (!tree.start()) {
        std::fprintf(stderr, "democheck: no session bus\n");
        return 1;
    }
    const QProcessEnvironment environment = tree.environment(QProcessEnvironment());
    for (const QString &name : environment.keys())
        std::printf("%s=%s\n", qPrintable(name), qPrintable(environment.value(name)));
    std::printf("ready\n");
    std::fflush(stdout);

    QList<Question> open;
    QByteArray input;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        // One walk of each program a round, shared by its questions.
        QHash<QString, QList<AccessibleTree::Node>> nodes;
        for (auto it = open.begin(); it != open.end();) {
            if (!nodes.contains(it->application))
                nodes.insert(it->application, tree.nodes(it->application));
            const ShownChecks::Verdict verdict =
                ShownChecks::evaluate(it->check, it->arguments, nodes.value(it->application));
            if (verdict.shown || it->deadline.hasExpired()) {
                answer(answers, it->name, verdict.shown, verdict.text);
                it = open.erase(it);
            } else {
                ++it;
            }
        }
        if (!open.isEmpty())
            look.start(kLookEveryMs);
    });
    QSocketNotifier reader(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&reader, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            app.quit();
            return;
        }
        input.append(buffer, int(got));
        for (int end = input.indexOf('\n'); end >= 0; end = input.indexOf('\n')) {
            const QStringList fields = QString::fromUtf8(input.left(end)).split(QLatin1Char('\t'));
            input.remove(0, end + 1);
            bool number = false;
            const int seconds = fields.value(1).toInt(&number);
            Question question{fields.first(), QDeadlineTimer(qint64(seconds) * 1000),
                              fields.value(2), fields.mid(3), QString()};
            question.application = ShownChecks::application(question.check, question.arguments);
            if (fields.first().isEmpty() || fields.first().contains(QLatin1Char('/')))
                continue;
            if (!number || seconds < 0 || question.application.isEmpty()) {
                answer(answers, question.name, false,
                       QStringLiteral("not a question: ") + fields.mid(1).join(QLatin1Char(' ')));
                continue;
            }
            open.append(question);
        }
        if (!open.isEmpty() && !look.isActive())
            look.start(0);
    });
    return app.exec();
}
