/*
 * Checks text before it becomes a command-line argument, and hides user names and secrets before
 * text reaches a log. Both checks share the option test and differ only in blanks, which a user
 * name may contain. Masking works on copies, so the real arguments stay as they are.
 */
#include "TerminalArguments.h"

#include <algorithm>

namespace {
const QString kMask = QStringLiteral("***");

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
}

bool isOptionFree(const QString &text)
{
    return !text.isEmpty() && !text.startsWith(QLatin1Char('-'));
}
} // namespace

bool isSafeHostArgument(const QString &text)
{
    return isOptionFree(text) && std::none_of(text.begin(), text.end(),
                                              [](QChar c) { return c.isSpace() || isControl(c); });
}

bool isSafeUserName(const QString &text)
{
    return isOptionFree(text) && std::none_of(text.begin(), text.end(), isControl);
}

QStringList maskedArguments(const QStringList &arguments)
{
    QStringList masked = arguments;
    // The bound leaves a trailing "-l" alone; {"-l", "bob", "host"} becomes {"-l", "***", "host"}.
    for (int i = 0; i + 1 < masked.size(); ++i) {
        if (masked.at(i) == QLatin1String("-l"))
            masked[i + 1] = kMask;
    }
    return masked;
}

QString maskSecrets(QString text, QStringList secrets)
{
    // Longer secrets first, so one that contains another is masked whole.
    std::sort(secrets.begin(), secrets.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &secret : secrets) {
        // Replacing an empty text would insert the mask around every character.
        if (!secret.isEmpty())
            text.replace(secret, kMask);
    }
    return text;
}
